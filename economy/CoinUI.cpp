#include "economy/CoinUI.h"

#include <algorithm>

#include "data/Game.h"
#include "data/User.h"
#include "economy/HeldCoins.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animation.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

DOUSE_COMPONENT(CoinUI) {
  t.Field("Icon", &CoinUI::Icon);
  t.Field("Num", &CoinUI::Num);
  t.Field("CoinNum", &CoinUI::CoinNum);
  t.Operation("PlayIconAnim", &CoinUI::PlayIconAnim);
  t.Operation("PlayNumAnim", &CoinUI::PlayNumAnim);
  t.Operation("StopIconAnim", &CoinUI::StopIconAnim);
  t.Operation("StopNumAnim", &CoinUI::StopNumAnim);
}

namespace {
void PlayFromStart(Animation* a) {
  if (!a) return;
  a->SetEnabled(true);
  a->Stop();
  a->Play();
}

void StopAtStart(Animation* a) {
  if (!a) return;
  a->Stop();
  a->MoveToNormalizedTime(0);
  a->SetEnabled(false);
  a->Stop();
}
}  // namespace

float CoinUI::TextWidth(const std::string& text) {
  // Characters, not bytes: a count is plain digits and a minus sign.
  int length = int(text.size());
  return float(std::max(0, length - 1) * 23 + 160);
}

void CoinUI::Awake() {
  User& user = Game::User();
  SetNum(HeldCoins::Shown());
  user.Coins.onChanged.Add(Delegate<int>(this, &CoinUI::OnBalance));
  m_subscribed = true;
  StopIconAnim();
}

void CoinUI::OnEnable() { SetNum(HeldCoins::Shown()); }

void CoinUI::OnBalance(int balance) { SetNum(balance - HeldCoins::Total()); }

void CoinUI::OnDestroy() {
  if (m_subscribed) Game::User().Coins.onChanged.Remove(Delegate<int>(this, &CoinUI::OnBalance));
  m_subscribed = false;
}

void CoinUI::SetNum(int num) {
  if (!CoinNum) return;
  std::string text = std::to_string(num);
  CoinNum->SetText(text);
  RectTransform* rt = RectTransform::Of(CoinNum->Object());
  if (!rt) return;
  RectTransform* root = RectTransform::Of(Object());
  if (!m_measured && root) {
    // The counter's own width as its template made it, and what it keeps beyond the number's right
    // edge: a longer number widens the counter as much as its text box grows, so the number stays on it.
    m_measured = true;
    if (rt->AnchorMin.x == 0 && rt->AnchorMax.x == 0) {
      m_baseWidth = root->SizeDelta.x;
      m_margin = root->SizeDelta.x - NumberRight(*rt, rt->SizeDelta.x);
    }
  }
  rt->SetSizeDeltaX(TextWidth(text));
  if (root && m_baseWidth >= 0)
    root->SetSizeDeltaX(std::max(m_baseWidth, NumberRight(*rt, rt->SizeDelta.x) + m_margin));
}

float CoinUI::NumberRight(const RectTransform& num, float width) {
  // The number's box is anchored at the counter's left edge: its right edge is its place plus the part
  // of its width right of its pivot.
  return num.AnchoredPosition.x + (1 - num.Pivot.x) * width;
}

void CoinUI::PlayIconAnim() { PlayFromStart(Icon.Get()); }
void CoinUI::PlayNumAnim() { PlayFromStart(Num.Get()); }
void CoinUI::StopIconAnim() { StopAtStart(Icon.Get()); }
void CoinUI::StopNumAnim() { StopAtStart(Num.Get()); }
