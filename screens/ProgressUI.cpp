/*
 * Fills the result panel from the game controller. RefreshResultUI reads the level and progress
 * once, passes them to the two setters, and then picks one of two closing lines. Labels and the
 * bar may be left unset, and those are skipped.
 */
#include "screens/ProgressUI.h"

#include <cmath>

#include "gameplay/GamePlay.h"
#include "platform/Format.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

DOUSE_COMPONENT(ProgressUI) {
  t.Field("CurrLevelNum1", &ProgressUI::CurrLevelNum1);
  t.Field("CurrLevelNum2", &ProgressUI::CurrLevelNum2);
  t.Field("NextLevelNum1", &ProgressUI::NextLevelNum1);
  t.Field("NextLevelNum2", &ProgressUI::NextLevelNum2);
  t.Field("ProgressBar", &ProgressUI::ProgressBar);
  t.Field("ProgressBarRange", &ProgressUI::ProgressBarRange);
  t.Field("CompletedText", &ProgressUI::CompletedText);
  t.Field("CleardText", &ProgressUI::CleardText);
}

namespace {
void Show(const Ref<UiText>& label, bool shown) {
  if (label) label->Object()->SetActive(shown);
}
void Write(const Ref<UiText>& label, const std::string& text) {
  if (label) label->SetText(text);
}
}  // namespace

void ProgressUI::SetLevel(int lv) {
  // Widened before adding one, so the largest int, 2147483647, gives 2147483648 instead of
  // overflowing.
  std::string current = std::to_string(lv), next = std::to_string(int64_t(lv) + 1);
  Write(CurrLevelNum1, current);
  Write(CurrLevelNum2, current);
  Write(NextLevelNum1, next);
  Write(NextLevelNum2, next);
}

void ProgressUI::SetProgresss(float p) {
  // Progress is clamped first and then mapped onto the range: with a range of 0.2 to 1, progress
  // 0.25 fills 0.4, and progress 1.5 fills 1.
  if (ProgressBar) ProgressBar->FillAmount = Mathf::Lerp(ProgressBarRange.x, ProgressBarRange.y, Mathf::Clamp01(p));
}

void ProgressUI::RefreshResultUI(bool succ) {
  GamePlay* game = GamePlay::Instance();
  // With no game controller the panel falls back to level 1 and progress 0.
  int level = game ? game->CurrentLevel() : 1;
  float progress = game ? game->Progress() : 0;
  SetLevel(level);
  SetProgresss(progress);
  if (succ) {
    Show(CleardText, true);
    Write(CleardText, Format("Level {0} cleared!", level));
    Show(CompletedText, false);
  } else {
    Show(CleardText, false);
    Show(CompletedText, true);
    // Cut toward zero: 99.9% reads 99, never a finished 100.
    Write(CompletedText, Format("{0}% completed", int(std::trunc(double(progress) * 100.0))));
  }
}
