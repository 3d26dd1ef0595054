// Shows a held piece as pressed: while Spawner pours (a Hold tower pours exactly while it is held), Look
// sinks by Sink and darkens to Tint and Handle turns by HandleAngle degrees; both go back when it stops.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class SceneObject;
class WaterSpawner;

class PressedLook : public Component {
 public:
  Ref<WaterSpawner> Spawner;
  Ref<SceneObject> Look;    // carries a SpriteRenderer
  Ref<SceneObject> Handle;  // may be empty
  float Sink = 0.06f;
  float HandleAngle = -40.0f;
  ::Color Tint = ::Color(0.82f, 0.82f, 0.86f, 1);

  bool Pressed() const { return m_pressed; }

  void Start() override;
  void Update() override;

 private:
  void Show(bool pressed);
  bool m_pressed = false;
  Vec3 m_lookAt{};
  float m_handleAngle = 0;
};
