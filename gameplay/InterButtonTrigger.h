// The trigger area beside a level button: water entering it pushes the button (its parent).
#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"

class Animator;

enum class InterButtonType : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

class InterButtonTrigger : public Component {
 public:
  InterButtonType ibt = InterButtonType::Up;
  Ref<Animator> anim;
  int m_WaterLayer = 4;

  void OnTriggerEnter(Collider* other) override;
};
