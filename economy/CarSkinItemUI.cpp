/*
 * Draws one catalogue row and reports clicks. Setup binds the row and resets the tile; afterwards
 * the owner drives it through the setters. Selection and highlight have no fields of their own:
 * the active state of BgSelect and BgRandoming is the state, so without those objects IsSelected
 * and IsRandoming report false.
 */
#include "economy/CarSkinItemUI.h"

#include "data/Game.h"
#include "economy/SkinManager.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/UiImage.h"

DOUSE_COMPONENT(CarSkinItemUI) {
  t.Field("Icon", &CarSkinItemUI::Icon);
  t.Field("UnlockSprite", &CarSkinItemUI::UnlockSprite);
  t.Field("BgSelect", &CarSkinItemUI::BgSelect);
  t.Field("BgRandoming", &CarSkinItemUI::BgRandoming);
  t.Field("Anim", &CarSkinItemUI::Anim);
  t.Operation("OnClick", &CarSkinItemUI::OnClick);
}

void CarSkinItemUI::Awake() {
  if (Anim) Anim->Object()->SetActive(false);
}

void CarSkinItemUI::Setup(CarSkinInfo* data) {
  Data = data;
  RefreshIcon();
  // A null row clears the selection, but RefreshIcon then returns early and the previous picture
  // stays.
  SetSelect(data && data->SkinId == Game::SkinManager().CurrentSkinId.Value());
  SetRandoming(false);
}

void CarSkinItemUI::RefreshIcon() {
  if (!Icon || !Data) return;
  // IsUnlock is read at the time of the call, so a tile needs another RefreshIcon after its row is
  // unlocked.
  Icon->SetSprite(Data->IsUnlock ? Data->GetIconprite() : UnlockSprite);
}

void CarSkinItemUI::SetSelect(bool on) {
  if (BgSelect) BgSelect->SetActive(on);
}

void CarSkinItemUI::SetRandoming(bool on) {
  if (BgRandoming) BgRandoming->SetActive(on);
}

bool CarSkinItemUI::IsSelected() const { return BgSelect && BgSelect->ActiveSelf(); }
bool CarSkinItemUI::IsRandoming() const { return BgRandoming && BgRandoming->ActiveSelf(); }

void CarSkinItemUI::PlayunlockAnim() {
  if (!Anim) return;
  // Awake hid the effect's object, so it is shown before its state is played from the beginning.
  Anim->Object()->SetActive(true);
  Anim->Play("Play", 0, 0);
}

void CarSkinItemUI::OnClick() {
  if (onClick) onClick(this);
}
