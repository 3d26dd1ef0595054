/*
 * Starts the trackers from the one instance that wins the claim; a duplicate returns before Init,
 * so nothing starts twice. The inited flag is set only after each tracker's Init has returned, and
 * the rating link is installed last.
 */
#include "analytics/Analysis.h"

#include "analytics/FBWrapper.h"
#include "analytics/Rating.h"
#include "data/Game.h"
#include "framework/ComponentSingleton.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(Analysis) {}

Analysis* Analysis::Instance() { return ComponentSingleton<Analysis>::Instance(); }

void Analysis::Awake() {
  if (!ComponentSingleton<Analysis>::Claim(this, true)) return;
  Init();
}

void Analysis::OnDestroy() { ComponentSingleton<Analysis>::Release(this); }

void Analysis::Init() {
  list.push_back(std::make_unique<FBWrapper>());
  for (auto& tracker : list) tracker->Init();
  Game::SetIsAnalysisInited(true);
  // The rating link: the "Rate" event opens the store page.
  Rating::Install();
}
