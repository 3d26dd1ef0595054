/*
 * Keeps a popup's video and "no thanks" buttons in step with ad readiness and the wanted
 * visibility.
 */
#include "economy/RewardButtons.h"

#include "ads/Ads.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"

void RewardButtons::UpdateVideoButton(Button* get, AdPlacement placement) {
  if (!get) return;
  Ads* ads = Ads::Instance();
  // With no Ads instance the button counts as not ready.
  bool ready = ads && ads->IsRewardedVideoReady(placement);
  if (get->Interactable != ready) get->SetInteractable(ready);
}

void RewardButtons::SetNoThankVisible(SceneObject* noThank, bool visible) {
  if (!noThank) return;
  if (UiImage* image = noThank->GetComponent<UiImage>()) image->SetEnabled(visible);
  Button* button = noThank->GetComponent<Button>();
  // A target graphic on noThank itself is not deactivated below, so that object stays active.
  UiGraphic* target = button ? button->TargetGraphic.Get() : nullptr;
  // The button's label is its target graphic; hiding it also takes the button out of reach.
  if (target && target->Object() != noThank) target->Object()->SetActive(visible);
  if (button) button->SetEnabled(visible);
}
