/*
 * Polls the spawner every Update and touches the objects only when the pressed state flips. Start
 * records the rest pose, and both poses are computed from it, so repeated presses do not add up.
 */
#include "platform/render/PressedLook.h"

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/water/WaterSpawner.h"

DOUSE_COMPONENT(PressedLook) {
  t.Field("Spawner", &PressedLook::Spawner);
  t.Field("Look", &PressedLook::Look);
  t.Field("Handle", &PressedLook::Handle);
  t.Field("sink", &PressedLook::Sink);
  t.Field("handleAngle", &PressedLook::HandleAngle);
  t.Field("tint", &PressedLook::Tint);
}

void PressedLook::Start() {
  if (Look) m_lookAt = Look->LocalPosition();
  if (Handle) m_handleAngle = Handle->LocalRotation();
}

void PressedLook::Update() {
  // An empty Spawner counts as released.
  const bool pressed = Spawner && Spawner->IsSpawning();
  if (pressed != m_pressed) Show(pressed);
}

void PressedLook::Show(bool pressed) {
  m_pressed = pressed;
  if (Look) {
    Look->SetLocalPosition(pressed ? m_lookAt - Vec3{0, Sink, 0} : m_lookAt);
    // Release sets white, not the colour the renderer had before the press.
    if (auto* r = Look->GetComponent<SpriteRenderer>()) r->Color = pressed ? Tint : ::Color::White();
  }
  if (Handle) Handle->SetLocalRotation(pressed ? m_handleAngle + HandleAngle : m_handleAngle);
}
