/*
 * Stops game time on start with both a zero scale and a named hold, and undoes both on
 * destruction, which a click brings about.
 */
#include "screens/PausedScreen.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(PausedScreen) {}

namespace {
constexpr const char* kPauseHold = "PausedScreen";
}  // namespace

void PausedScreen::Start() {
  Time::SetTimeScale(0);
  Time::Hold(kPauseHold);
  m_holdsTime = true;
}

void PausedScreen::OnDestroy() {
  UISingletonScreen<PausedScreen>::OnDestroy();
  // Without a Start there is no hold to give back.
  if (m_holdsTime) Time::Release(kPauseHold);
  m_holdsTime = false;
  Time::SetTimeScale(1);
}

void PausedScreen::OnPointerClick(const PointerEventData&) { SceneObject::Destroy(Object()); }
