/*
 * Turns pointer events into cut segments. A press opens a stroke and stamps a single point, a drag
 * stamps from m_last to the new position once the two are far enough apart, and the release stamps
 * what remains. m_stroking decides whether drag and release do anything, and m_last hands the end
 * of one segment to the start of the next. Stamp itself needs no stroke.
 */
#include "platform/terrain/DragStamp.h"

#include "platform/Input.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/terrain/DestructibleSprite.h"
#include "platform/ui/UiModule.h"

DOUSE_COMPONENT(DragStamp) {
  t.Field("stampRadius", &DragStamp::StampRadius);
  t.Field("spacing", &DragStamp::Spacing);
  t.Field("hardness", &DragStamp::Hardness);
  t.Field("readInputDirectly", &DragStamp::ReadInputDirectly);
  t.Operation("Clear", &DragStamp::Clear);
}

Vec2 DragStamp::ToWorld(Vec2 screen) const {
  if (Camera* cam = Camera::Main()) return cam->ScreenToWorldPoint(screen);
  return Camera::ScreenToWorld(screen, {0, 0}, 9.6f);
}

void DragStamp::Clear() {
  m_stroking = false;
}

// Dropping the stroke here keeps a later enable with the pointer still held from cutting a long
// segment out of the old m_last.
void DragStamp::OnDisable() { Clear(); }

void DragStamp::Update() {
  if (!ReadInputDirectly) return;
  for (const PointerEvent& e : Input::FrameEvents()) {
    switch (e.phase) {
      case PointerPhase::Down: OnPointerDown(e.position); break;
      case PointerPhase::Move: OnPointerDrag(e.position); break;
      case PointerPhase::Up: OnPointerUp(e.position); break;
    }
    if (!IsActiveAndEnabled()) break;  // a hook turned us off
  }
}

void DragStamp::OnPointerDown(Vec2 screen) {
  if (!IsActiveAndEnabled()) return;
  // Cleared before the early returns, so a refused press also makes the drags and release after it
  // do nothing.
  m_stroking = false;
  if (Blocked && Blocked()) return;
  // Reading the pointer ourselves, presses on buttons belong to the interface.
  if (ReadInputDirectly && UiModule::Installed() && UiModule::IsPointerOverUi(screen)) return;
  m_stroking = true;
  m_last = ToWorld(screen);
  Stamp(m_last, m_last);
}

void DragStamp::OnPointerDrag(Vec2 screen) {
  if (!m_stroking || !IsActiveAndEnabled()) return;
  const Vec2 p = ToWorld(screen);
  // A short move leaves m_last alone, so slow travel adds up: with Spacing 0.15, two moves of 0.1
  // the same way cut once, over 0.2.
  if (Vec2::Distance(p, m_last) < Spacing) return;
  const Vec2 from = m_last;
  m_last = p;
  Stamp(from, p);
}

void DragStamp::OnPointerUp(Vec2 screen) {
  if (m_stroking && IsActiveAndEnabled()) {
    const Vec2 p = ToWorld(screen);
    if (Vec2::Distance(p, m_last) > 1e-4f) Stamp(m_last, p);
  }
  Clear();
}

void DragStamp::Stamp(Vec2 from, Vec2 to) {
  m_stamps++;
  if (BeforeStamp) BeforeStamp(Vec3(from, 0), Vec3(to, 0));
  // The hook may add or remove ground: walk a copy.
  std::vector<DestructibleSprite*> all = DestructibleSprite::All();
  for (DestructibleSprite* s : all)
    if (!s->Indestructible) s->Cut(from, to, StampRadius, Hardness);
}
