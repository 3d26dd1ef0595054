// The button of a water tower: the tower's pipe pours while the player holds a finger on the button's
// collider and stops when the finger lifts; another press starts it again. A press that the interface
// takes for itself (a popup over the tower, a button) does not reach it.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class PipeSpawnerSettings;
class WaterPipe;

class WaterTowerSpawnButton : public Component {
 public:
  Ref<::WaterPipe> WaterPipe;
  Ref<PipeSpawnerSettings> tower;

  void Update() override;
  void OnMouseDown();
  void OnMouseUp();
  bool IsHeld() const { return m_held; }
  // Whether a reference-screen point lies on this button's collider.
  bool Hits(Vec2 screen) const;

 private:
  bool m_held = false;
};
