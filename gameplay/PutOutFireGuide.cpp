/*
 * Leads the player through a power with one marker that moves from step to step. StartGuide makes
 * the marker, unless Guide is already set, and places it over the button; Guide2 moves it to a
 * house that still burns, or clears it when none is left; Finish records completion in HasDoGuide
 * and removes it. Guide2 creates no marker itself, so it shows something only while Guide is set.
 */
#include "gameplay/PutOutFireGuide.h"

#include "data/AttrName.h"
#include "gameplay/GamePlay.h"
#include "gameplay/LayerPrefab.h"
#include "gameplay/OnFireFinish.h"
#include "gameplay/PutOutFireButton.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

DOUSE_COMPONENT(PutOutFireGuide) {
  t.Field("PutOutFireButton", &PutOutFireGuide::PutOutFireButton);
  t.Field("GuidePrefab", &PutOutFireGuide::GuidePrefab);
  t.Field("Guide", &PutOutFireGuide::Guide);
  t.Field("IsGuiding", &PutOutFireGuide::IsGuiding);
}

PutOutFireGuide::PutOutFireGuide() : HasDoGuide(AttrName::HasDoGuide, false) {}

void PutOutFireGuide::Awake() { HasDoGuide.Init(); }

void PutOutFireGuide::StartGuide() {
  IsGuiding = true;
  if (!Guide && GuidePrefab) {
    SceneObject* marker = Prefab::Instantiate(*GuidePrefab, Object());
    Guide = RectTransform::Of(marker);
  }
  // IsGuiding is already true here, so the guide counts as running even when the marker can't be
  // placed.
  if (!Guide || !PutOutFireButton || !PutOutFireButton->Button) return;
  RectTransform* button = RectTransform::Of(PutOutFireButton->Button.Get());
  RectTransform* parent = RectTransform::Of(Object());
  Vec2 local;
  // The button's centre goes through screen space to become a point local to this object; if that
  // fails, the marker keeps its position.
  if (button && parent && parent->ScreenPointToLocalPoint(button->ScreenCenter(), local)) {
    Guide->AnchorAt({0.5f, 0.5f});
    Guide->AnchoredPosition = local;
  }
}

void PutOutFireGuide::Guide2() {
  GamePlay* game = GamePlay::Instance();
  OnFireFinish* target = nullptr;
  // The loop doesn't stop at a match, so the last burning house in the list wins.
  if (game && game->Level)
    for (OnFireFinish* house : game->Level->Object()->GetComponentsInChildren<OnFireFinish>())
      if (!house->IsFirPutOut()) target = house;
  if (!target) {
    Clear();
    return;
  }
  if (!Guide) return;
  Vec3 p = target->Object()->Position();
  Guide->AnchorAt({0.5f, 0.5f});
  Guide->AnchoredPosition = PutOutFireButton::ScreenToPanel(Object(), {p.x, p.y});
}

void PutOutFireGuide::Finish() {
  HasDoGuide.SetValue(true);
  IsGuiding = false;
  Clear();
}

void PutOutFireGuide::Clear() {
  IsGuiding = false;
  if (Guide) SceneObject::Destroy(Guide->Object());
  // Dropping the reference makes the next StartGuide build a new marker.
  Guide = nullptr;
}

void PutOutFireGuide::CancelGuide() {
  HasDoGuide.SetValue(true);
  IsGuiding = false;
}
