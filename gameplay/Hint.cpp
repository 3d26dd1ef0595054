/*
 * Restarts a hint's stroke and tells when its follower has reached the end of the path.
 */
#include "gameplay/Hint.h"

#include <algorithm>

#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/PathFollower.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldText.h"

DOUSE_COMPONENT(Hint) {
  t.Field("Num", &Hint::Num);
  t.Field("Trail", &Hint::Trail);
  t.Field("Follower", &Hint::Follower);
  t.Field("NumText", &Hint::NumText);
}

bool Hint::IsEnd() const {
  // Without a follower there is no stroke to wait for, so the hint counts as ended.
  if (!Follower) return true;
  return std::clamp(Follower->PositionFraction, 0.0f, 1.0f) >= 1.0f;
}

void Hint::Show() {
  Object()->SetActive(true);
  if (Trail) Trail->Clear();
  if (Follower) {
    Follower->Reset();
    Follower->Playing = true;
  }
  // Cleared again after the follower's reset, so no earlier trail joins the new stroke.
  if (Trail) Trail->Clear();
}

void Hint::Update() {
  // The follower may turn the hint; the number stays upright.
  if (NumText) NumText->Object()->SetRotation(0);
}
