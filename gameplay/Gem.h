// A collectible gem of a bonus level: water touching it collects it once for its coins.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

class Animator;
class ParticleSystem;

class Gem : public Component {
 public:
  int Coins = 10;
  Ref<Animator> Anim;                        // the gem's look; state "Get" when collected
  std::vector<Ref<ParticleSystem>> GetFxs;   // collection effects; one of them plays

  void Start() override;
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerStay(Collider* other) override;
  void PlayIdleAnim() {}
  void Got(SceneObject* other);
  bool IsGot() const { return m_got; }

 private:
  bool m_got = false;
};
