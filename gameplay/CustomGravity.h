// Gravity of its own for one body: the engine's gravity is switched off for it, and every physics step
// adds a fixed acceleration, whatever the body's mass.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Rigidbody2D;

class CustomGravity : public Component {
 public:
  Ref<Rigidbody2D> Rigidbody;
  float gravityScale = 1.0f;
  float globalGravity = -9.81f;

  void Start() override;
  void FixedUpdate() override;
};
