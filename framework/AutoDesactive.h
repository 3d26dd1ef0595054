// A short-lived effect that goes away by itself: after Delay seconds it returns to its pool (or is
// destroyed when it has none), or it is destroyed by a clip event or when it is hidden.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/anim/AnimationEventReceiver.h"

class FxPool;

class AutoDesactive : public Component, public AnimationEventReceiver {
 public:
  float Delay = 1;
  bool IgnoreTimeScale = false;  // wait in real time
  bool DismissByAnimEvent = false;
  bool DismissWhenInvisible = false;
  bool UsePool = true;
  Ref<FxPool> Pool;  // set by the pool that made it

  // Starts the self-dismiss sequence, for an effect that no pool made.
  void Init();
  // Starts the self-dismiss sequence (the pool calls it at every hand-out).
  void StartDismiss();
  void Desactive();
  // Called by clip events.
  void OnAnimationPlayFinished(int animId);
  void OnAnimationPlayFinished2(const std::string& animId);

  // Clip events named "OnAnimationPlayFinished" or "OnAnimationPlayFinished2".
  void OnAnimationEvent(const std::string& name) override;

  void OnDisable() override;

 private:
  Routine SelfDismiss();
};
