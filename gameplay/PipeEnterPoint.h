// A pipe entrance: every water particle touching it is carried to the next of its exits in turn, on its
// first contact and on every physics step it still touches.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class PipeExitPoint;
class SceneObject;

class PipeEnterPoint : public Component {
 public:
  bool tapAndHoldShoot = false;
  Ref<SceneObject> particlePosition;
  std::vector<Ref<PipeExitPoint>> exitPipes;
  int m_WaterLayer = 4;

  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionStay(const Collision& c) override;
  void Exit(SceneObject* water);
  int LastExitIdx() const { return m_lastExitIdx; }

 private:
  int m_lastExitIdx = 0;
};
