#include "screens/PausedScreen.h"

#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(PausedScreen) {}

void PausedScreen::Start() { Time::SetTimeScale(0); }

void PausedScreen::OnDestroy() {
  UISingletonScreen<PausedScreen>::OnDestroy();
  Time::SetTimeScale(1);
}

void PausedScreen::OnPointerClick(const PointerEventData&) { SceneObject::Destroy(Object()); }
