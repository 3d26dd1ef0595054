// A mixin for components that take the named events of the clips playing on their object:
//   class CoinFly : public Component, public AnimationEventReceiver {
//     void OnAnimationEvent(const std::string& name) override { if (name == "OnCoinFlyEnd") ... }
//   };
#pragma once
#include <string>

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& name) = 0;
};
