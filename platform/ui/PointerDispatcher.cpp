/*
 * Tracks one press from down to up and sends the resulting events to handlers found by raycast and
 * a walk up the ancestors. Down picks the press and drag targets separately, so a list can scroll
 * under a button that took the press. Move decides when the press becomes a drag, and Up closes
 * both and may click. Events must arrive in order, since each delta is measured from m_last.
 */
#include "platform/ui/PointerDispatcher.h"

#include "platform/Component.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiTree.h"

namespace {
bool Takes(PointerHandler* h, unsigned kinds) {
  // A cross-cast: the handler must also be a Component for its enabled state to be known,
  // otherwise it takes nothing.
  auto* c = dynamic_cast<Component*>(h);
  return c && c->IsActiveAndEnabled() && (h->HandledPointerEvents() & kinds);
}

SceneObject* HitObject(Vec2 p) {
  UiGraphic* g = UiTree::Raycast(p);
  return g ? g->Object() : nullptr;
}
}  // namespace

SceneObject* PointerDispatcher::FindHandler(SceneObject* from, unsigned kinds) {
  for (SceneObject* o = from; o; o = o->Parent())
    for (PointerHandler* h : o->GetComponents<PointerHandler>())
      if (Takes(h, kinds)) return o;
  return nullptr;
}

void PointerDispatcher::Send(SceneObject* target, unsigned kind, const PointerEventData& e) {
  if (!target) return;
  for (PointerHandler* h : target->GetComponents<PointerHandler>()) {
    if (!Takes(h, kind)) continue;
    switch (kind) {
      case PointerHandler::kDown: h->OnPointerDown(e); break;
      case PointerHandler::kUp: h->OnPointerUp(e); break;
      case PointerHandler::kClick: h->OnPointerClick(e); break;
      case PointerHandler::kBeginDrag: h->OnBeginDrag(e); break;
      case PointerHandler::kDrag: h->OnDrag(e); break;
      case PointerHandler::kEndDrag: h->OnEndDrag(e); break;
      default: break;
    }
  }
}

void PointerDispatcher::Process(const std::vector<PointerEvent>& events) {
  for (const PointerEvent& e : events) {
    switch (e.phase) {
      case PointerPhase::Down: Down(e); break;
      case PointerPhase::Move: Move(e); break;
      case PointerPhase::Up: Up(e); break;
    }
  }
}

PointerEventData PointerDispatcher::Data(const PointerEvent& e) {
  // The delta must be taken before m_last moves on, so call this once per event; a second call
  // would give a zero delta.
  PointerEventData d{e.position, e.position - m_last, m_pressPosition, e.fingers};
  m_last = e.position;
  return d;
}

void PointerDispatcher::Down(const PointerEvent& e) {
  // A down while one is held means the up was lost (a window losing focus): end that press first.
  if (m_down) Up({PointerPhase::Up, m_last, e.fingers});
  m_down = true;
  m_dragging = false;
  m_pressPosition = m_last = e.position;
  PointerEventData d = Data(e);
  SceneObject* hit = HitObject(e.position);
  // An object that takes only clicks also becomes the press target; Send then skips its missing
  // down handler.
  SceneObject* press = FindHandler(hit, PointerHandler::kDown | PointerHandler::kClick);
  m_press = press;
  m_drag = FindHandler(hit, PointerHandler::kBeginDrag | PointerHandler::kDrag | PointerHandler::kEndDrag);
  m_eligibleForClick = press != nullptr;
  Send(press, PointerHandler::kDown, d);
}

void PointerDispatcher::Move(const PointerEvent& e) {
  if (!m_down) return;  // hovering means nothing on a touch screen
  PointerEventData d = Data(e);
  SceneObject* drag = m_drag.Get();
  // The threshold is inclusive: from (100, 100), reaching (106, 108) is exactly 10 pixels and
  // starts the drag.
  if (drag && !m_dragging && Vec2::Distance(e.position, m_pressPosition) >= PointerHandler::kDragThreshold) {
    m_dragging = true;
    // A drag is never a tap, not even on the object that takes both (the touch surface, a blocker).
    m_eligibleForClick = false;
    Send(drag, PointerHandler::kBeginDrag, d);
    // Dragging something else (a list under its buttons) lets go of the press.
    if (SceneObject* press = m_press.Get(); press && press != drag) {
      Send(press, PointerHandler::kUp, d);
      m_press.Reset();
    }
  }
  // The move that starts a drag sends both the begin and this first drag, with the same data.
  if (m_dragging) Send(drag, PointerHandler::kDrag, d);
}

void PointerDispatcher::Up(const PointerEvent& e) {
  if (!m_down) return;
  // Running the last stretch through Move lets a release far from the press start a drag and
  // cancel the click. The Data call below then reports a zero delta.
  if (e.position != m_last) Move({PointerPhase::Move, e.position, e.fingers});
  PointerEventData d = Data(e);
  m_down = false;
  if (SceneObject* press = m_press.Get()) {
    Send(press, PointerHandler::kUp, d);
    // A click needs the release to resolve to the very object pressed, so sliding off onto another
    // button clicks neither.
    SceneObject* over = FindHandler(HitObject(e.position), PointerHandler::kClick);
    if (m_eligibleForClick && over == press) Send(press, PointerHandler::kClick, d);
  }
  if (m_dragging) Send(m_drag.Get(), PointerHandler::kEndDrag, d);
  m_dragging = false;
  m_press.Reset();
  m_drag.Reset();
}
