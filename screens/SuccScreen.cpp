#include "screens/SuccScreen.h"

#include <algorithm>
#include <cmath>

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "data/Game.h"
#include "data/User.h"
#include "economy/HeldCoins.h"
#include "framework/RandomTools.h"
#include "gameplay/GamePlay.h"
#include "platform/Format.h"
#include "platform/PrefStore.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

DOUSE_COMPONENT(SuccScreen) {
  t.Field("SuccText", &SuccScreen::SuccText);
  t.Field("RankText", &SuccScreen::RankText);
  // Colours have no list kind of their own; they travel as a JSON list of colours.
  t.template Property<nlohmann::json>(
      "RankColors",
      [](const SuccScreen& s) {
        nlohmann::json a = nlohmann::json::array();
        for (const Color& c : s.RankColors) a.push_back(FieldJson::FromColor(c));
        return a;
      },
      [](SuccScreen& s, nlohmann::json j) {
        s.RankColors.clear();
        for (auto& c : j) s.RankColors.push_back(FieldJson::ToColor(c));
      });
  t.Field("SuccTexts", &SuccScreen::SuccTexts);
  t.Field("Emoji", &SuccScreen::Emoji);
  t.Field("EmojiSprites", &SuccScreen::EmojiSprites);
  t.Field("Anim", &SuccScreen::Anim);
  t.Field("TouchMask", &SuccScreen::TouchMask);
  t.Field("BtnContinue1", &SuccScreen::BtnContinue1);
  t.Field("BtnTryAgain", &SuccScreen::BtnTryAgain);
  t.Field("BtnContinue2", &SuccScreen::BtnContinue2);
  t.Field("StarRoot", &SuccScreen::StarRoot);
  t.Field("Stars", &SuccScreen::Stars);
  t.Field("Coin", &SuccScreen::Coin);
  t.Field("CoinText", &SuccScreen::CoinText);
  t.Operation("ClickNextLevel", &SuccScreen::ClickNextLevel);
  t.Operation("OnClickTryAgain", &SuccScreen::OnClickTryAgain);
}

namespace {
constexpr float kStarsDelay = 0.11f;
constexpr float kStarInterval = 0.36f;

struct Band {
  int low, high;  // percentages, both ends included
};
constexpr Band kBands[] = {{90, 100}, {75, 89}, {50, 74}, {15, 49}};
}  // namespace

int SuccScreen::RankBand(float seconds) {
  if (seconds < 10) return 0;
  if (seconds < 20) return 1;
  if (seconds < 40) return 2;
  return 3;
}

void SuccScreen::Awake() {
  UISingletonScreen<SuccScreen>::Awake();
  // Filled as it is made: the screen is drawn in the frame that opens it, before it first starts, and
  // that frame already shows the won level and its rating.
  Fill();
  m_coins = std::make_shared<HeldCoins>();
  if (GamePlay* game = GamePlay::Instance(); game && game->CoinsGet > 0) m_coins->Credit(game->CoinsGet);
}

void SuccScreen::OnDestroy() {
  UISingletonScreen<SuccScreen>::OnDestroy();
  if (m_coins) m_coins->ShowAll();
}

void SuccScreen::Start() {
  // The stars come in as the screen opens.
  StartRoutine(StarSequence());
}

void SuccScreen::Fill() {
  GamePlay* game = GamePlay::Instance();
  GAWrapper* wrapper = GAWrapper::Instance();
  bool groupA = wrapper && wrapper->ABLevel.A();
  if (Emoji && !EmojiSprites.empty()) Emoji->SetSprite(RandomTools::PickRandomOne(EmojiSprites));
  int level = game ? game->CurrentLevel() : Game::User().LevelNum() - 1;
  if (SuccText) SuccText->SetText(Format("Level {0}", level));
  if (!groupA) return;
  if (SuccText && !SuccTexts.empty()) SuccText->SetText(RandomTools::PickRandomOne(SuccTexts));
  int band = RankBand(game ? game->GameUsedTime : 0.0f);
  int percent = Random::Range(kBands[band].low, kBands[band].high + 1);
  if (!RankText) return;
  RankText->SetText(Format("{0}%", percent));
  // A template with fewer colours than bands keeps the label's own colour.
  if (size_t(band) < RankColors.size()) RankText->Color = RankColors[size_t(band)];
}

void SuccScreen::ClickNextLevel() {
  GamePlay* game = GamePlay::Instance();
  const int level = game ? game->CurrentLevel() : 0;
  // One way on per screen: a second press before the level changes (a double tap, or the other button)
  // would start a second ad or a second change of level.
  if (m_chosen) return;
  m_chosen = true;
  Ads* ads = Ads::Instance();
  if (!ads || !ads->CanPlayInterstitial(level)) {
    NextLevel();
    return;
  }
  // The callback holds no pointer to the screen: it only reads what outlives it.
  ads->ShowInterstitial([level](bool isReqSucc, bool, Advertiser) {
    if (isReqSucc) {
      if (Ads* a = Ads::Instance()) a->PlayedInterstitialAds(level);
      if (GAWrapper* ga = GAWrapper::Instance()) ga->PE_SuccessPageInterstitialOnClickNext(level);
    }
    MoveOn();
  });
}

void SuccScreen::MoveOn() {
  // The level's coins were stored as the screen opened; they show as it goes with the next level.
  if (GamePlay* game = GamePlay::Instance()) game->NextLevel();
}

void SuccScreen::NextLevel() { MoveOn(); }

void SuccScreen::OnClickTryAgain() {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  const int level = game->CurrentLevel();
  if (m_chosen) return;
  m_chosen = true;
  std::shared_ptr<HeldCoins> coins = m_coins;
  Ads* ads = Ads::Instance();
  if (ads && ads->CanPlayInterstitial(level)) {
    ads->ShowInterstitial([level, coins](bool isReqSucc, bool, Advertiser) {
      if (isReqSucc)
        if (Ads* a = Ads::Instance()) a->PlayedInterstitialAds(level);
      Replay(level, coins);
    });
    return;
  }
  Replay(level, coins);
}

void SuccScreen::Replay(int level, const std::shared_ptr<HeldCoins>& coins) {
  GamePlay* game = GamePlay::Instance();
  if (!game) return;
  {
    // The win advanced the stored level past the won one; storing the won level again replays it (also
    // where the advance stopped at the last level number). Its coins come back out: they are collected
    // again in the replay. Both in one commit.
    PrefStore::Batch together;
    Game::User().SetLevelNum(level);
    if (coins) coins->TakeBack();
  }
  game->Restart();
}

void SuccScreen::LayoutStars(int n) {
  // The template's places, left to right; n shown stars stand side by side, one place apart, centred on
  // the middle, each sized and raised as the template's places are where it stands.
  int m = int(Stars.size());
  if (n <= 0 || n >= m) return;
  struct Place {
    Vec2 position, size;
  };
  std::vector<Place> places;
  for (auto& star : Stars) {
    RectTransform* rt = star ? RectTransform::Of(star->Object()) : nullptr;
    if (!rt) return;
    places.push_back({rt->AnchoredPosition, rt->SizeDelta});
  }
  for (int i = 0; i < n; i++) {
    float f = float(m - 1) / 2 + float(i) - float(n - 1) / 2;
    int lo = std::clamp(int(std::floor(f)), 0, m - 1), hi = std::min(lo + 1, m - 1);
    float t = f - float(lo);
    RectTransform* rt = RectTransform::Of(Stars[size_t(i)]->Object());
    rt->AnchoredPosition = Vec2::Lerp(places[size_t(lo)].position, places[size_t(hi)].position, t);
    rt->SizeDelta = Vec2::Lerp(places[size_t(lo)].size, places[size_t(hi)].size, t);
  }
}

Routine SuccScreen::StarSequence() {
  co_await WaitSeconds(kStarsDelay);
  GamePlay* game = GamePlay::Instance();
  int n = game ? game->FinishCount : 0;
  LayoutStars(n);
  if (StarRoot) StarRoot->SetActive(true);
  for (int i = 0; i < int(Stars.size()) && i < n; i++) {
    if (Stars[size_t(i)]) Stars[size_t(i)]->Object()->SetActive(true);
    co_await WaitSeconds(kStarInterval);
  }
  if (Anim) Anim->Play("Succ2");
}
