/*
 * Sells cars by roulette and shows the selected one. Awake fills two pages from consecutive rows
 * of the skin list and opens on the page holding the current skin. A buy button leads to Buy,
 * which draws the whole roulette, stores its result and starts RandomSkinCo to play it; Award then
 * presents the car. SetCurrent, reached from a tap or an award, stores the choice and pans the
 * camera away and back while ShowCar swaps the car. m_randoming and the touch mask mark a roulette
 * or slide under way, during which balance changes do not touch the button.
 */
#include "economy/ShopScreen.h"

#include <algorithm>

#include "analytics/GAWrapper.h"
#include "data/AttrName.h"
#include "data/Game.h"
#include "data/User.h"
#include "device/AudioManager.h"
#include "economy/CarSkinItemUI.h"
#include "economy/HeldCoins.h"
#include "economy/SkinManager.h"
#include "framework/EngineExtension.h"
#include "platform/Format.h"
#include "platform/PrefStore.h"
#include "platform/Prefab.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/anim/Tween.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

DOUSE_COMPONENT(ShopScreen) {
  t.Field("Camera", &ShopScreen::Camera);
  t.Field("CarRoot", &ShopScreen::CarRoot);
  t.Field("CamX1", &ShopScreen::CamX1);
  t.Field("CamX2", &ShopScreen::CamX2);
  t.Field("CamX3", &ShopScreen::CamX3);
  t.Field("CamTime", &ShopScreen::CamTime);
  t.Field("TouchMask", &ShopScreen::TouchMask);
  t.Field("PagePrefab", &ShopScreen::PagePrefab);
  t.Field("PageRoot", &ShopScreen::PageRoot);
  t.Field("BtnLastPage", &ShopScreen::BtnLastPage);
  t.Field("BtnNextPage", &ShopScreen::BtnNextPage);
  t.Field("PointOnColor", &ShopScreen::PointOnColor);
  t.Field("PointOffColor", &ShopScreen::PointOffColor);
  t.Field("PagePoints", &ShopScreen::PagePoints);
  t.Field("BtnBuys", &ShopScreen::BtnBuys);
  t.Field("BtnBuyCostTexts", &ShopScreen::BtnBuyCostTexts);
  t.Field("PageMargin", &ShopScreen::PageMargin);
  t.Field("Page1Costs", &ShopScreen::Page1Costs);
  t.Field("Page2Costs", &ShopScreen::Page2Costs);
  t.Field("RandomTurnCount", &ShopScreen::RandomTurnCount);
  t.Field("RandomIntervalStart", &ShopScreen::RandomIntervalStart);
  t.Field("RandomIntervalEnd", &ShopScreen::RandomIntervalEnd);
  t.Operation("OnClickLastPage", &ShopScreen::OnClickLastPage);
  t.Operation("OnClickNextPage", &ShopScreen::OnClickNextPage);
  t.Operation("OnClick100Buy", &ShopScreen::OnClick100Buy);
  t.Operation("OnClick1000Buy", &ShopScreen::OnClick1000Buy);
  t.Operation("OnClickClose", &ShopScreen::OnClickClose);
}

namespace {
constexpr int kTilesPerPage = 9;
constexpr float kPageSlideTime = 0.2f;

void ShowShopPart(const Ref<SceneObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

void PlaySound(const char* name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(name, 1);
}

// Draws a car template's sprites as interface pictures, so the car shows over the shop's panel.
void ShowInInterface(SceneObject* car) {
  for (SpriteRenderer* sprite : car->GetComponentsInChildren<SpriteRenderer>(true)) {
    SceneObject* o = sprite->Object();
    // Interface pictures are laid out by a RectTransform, so an object without one gets one that
    // stretches over its parent.
    if (!RectTransform::Of(o)) o->AddComponent<RectTransform>()->Stretch();
    auto* image = o->AddComponent<UiImage>();
    image->SpriteName = sprite->SpriteName;
    image->PreserveAspect = true;
    image->RaycastTarget = false;
    // The picture replaces the sprite, which would otherwise be drawn as well.
    sprite->SetEnabled(false);
  }
}
}  // namespace

ShopScreen::ShopScreen()
    : Page1Costs{100, 150, 200, 300, 400, 500, 650, 800, 1000},
      Page2Costs{1000, 1200, 1400, 1600, 1800, 2000, 2500, 3000, 3500},
      Page1BuyCount(AttrName::Page1BuyCount, 0),
      Page2BuyCount(AttrName::Page2BuyCount, 0) {
  // Quick steps at first, slowing towards the end.
  RandomIntervalCurve.Key(0, 0, KeyInterp::EaseInOut).Key(0.6f, 0.25f, KeyInterp::EaseInOut).Key(1, 1);
}

int ShopScreen::PriceOf(int page) const {
  const std::vector<int>& costs = page == 0 ? Page1Costs : Page2Costs;
  int count = page == 0 ? Page1BuyCount.Value() : Page2BuyCount.Value();
  if (costs.empty()) return 0;
  // With the default ladder, page 0 costs 100 after no purchase, 200 after two and 1000 from the
  // eighth on. A shorter ladder repeats its last entry.
  size_t idx = size_t(std::clamp(count, 0, 8));
  return costs[std::min(idx, costs.size() - 1)];
}

void ShopScreen::Awake() {
  // Both counts are initialised before SetPage below, which works out a price from them.
  Page1BuyCount.Init();
  Page2BuyCount.Init();
  ShowShopPart(TouchMask, false);
  m_pages.clear();
  if (PagePrefab) {
    m_pages.push_back(PagePrefab);
    // The second page is a copy of the first, made before either is filled and placed PageMargin
    // to its right.
    SceneObject* copy = Prefab::Instantiate(*PagePrefab, PagePrefab->Parent());
    copy->SetName("Page2");
    if (RectTransform* rt = RectTransform::Of(copy)) rt->AnchoredPosition.x += PageMargin;
    m_pages.push_back(copy);
  }
  m_currPage = 0;
  // Page 0 takes rows 0 to 8 and page 1 rows 9 to 17. InitPage may move m_currPage, so SetPage has
  // to come after both calls.
  if (m_pages.size() == 2) {
    InitPage(0, m_pages[0].Get(), m_list1, 0);
    InitPage(1, m_pages[1].Get(), m_list2, kTilesPerPage);
  }
  SetPage(m_currPage);
  // Opening on the second page needs the same shift that a slide by OnClickNextPage would have
  // made.
  if (m_currPage == 1 && PageRoot)
    if (RectTransform* rt = RectTransform::Of(PageRoot.Get())) rt->AnchoredPosition.x -= PageMargin;
  ShowCar();
  Game::User().Coins.onChanged.Add(Delegate<int>(this, &ShopScreen::OnBalance));
  m_subscribed = true;
}

void ShopScreen::OnDestroy() {
  if (m_subscribed) Game::User().Coins.onChanged.Remove(Delegate<int>(this, &ShopScreen::OnBalance));
  m_subscribed = false;
}

void ShopScreen::OnBalance(int /*balance*/) {
  // Coins that land while the shop is open (or leave it) change what the button offers at once. A slide
  // or a roulette refreshes it as it ends.
  if (m_randoming || (TouchMask && TouchMask->ActiveSelf())) return;
  RefreshBuyBtn();
}

void ShopScreen::LateUpdate() {
  // The camera looks at the car from its x: the car sits at the opposite offset and fades out of the view
  // as the camera pans away from it.
  if (!Camera || !CarRoot) return;
  RectTransform* cam = RectTransform::Of(Camera.Get());
  RectTransform* root = RectTransform::Of(CarRoot.Get());
  if (!cam || !root) return;
  float offset = CamX2 - cam->AnchoredPosition.x;
  root->AnchoredPosition.x = offset;
  // With the default positions the span is 700: a camera at -350 puts the car at 350 with alpha
  // 0.5, and at -700 the alpha is 0. The floor of 1 prevents a division by zero when the three
  // positions coincide.
  float span = std::max(1.0f, std::max(std::abs(CamX1 - CamX2), std::abs(CamX3 - CamX2)));
  if (CanvasGroup* group = CarRoot->GetComponent<CanvasGroup>())
    group->Alpha = std::clamp(1 - std::abs(offset) / span, 0.0f, 1.0f);
}

// The old car goes first, so a current skin without a row or template leaves the stand empty.
void ShopScreen::ShowCar() {
  if (!CarRoot) return;
  for (SceneObject* child : CarRoot->Children()) SceneObject::Destroy(child);
  CarSkinInfo* info = Game::SkinManager().GetCurrSkinInfo();
  SceneObject* templ = info ? info->GetPrefab() : nullptr;
  if (!templ) return;
  ShowInInterface(Prefab::Instantiate(*templ, CarRoot.Get()));
}

void ShopScreen::InitPage(int pageNum, SceneObject* page, std::vector<Ref<CarSkinItemUI>>& list, int startIdx) {
  list.clear();
  SkinManager& skins = Game::SkinManager();
  for (int i = 1; i <= kTilesPerPage; i++) {
    SceneObject* item = page->Find(Format("Item{0}", i));
    CarSkinItemUI* tile = item ? item->GetComponent<CarSkinItemUI>() : nullptr;
    // Items are numbered from 1: Item3 of the second page is row 9 + 3 - 1 = 11. Items without a
    // tile or a row are skipped, so a list can hold fewer than nine tiles.
    size_t row = size_t(startIdx + i - 1);
    if (!tile || row >= skins.SkinList.size()) continue;
    tile->Setup(&skins.SkinList[row]);
    tile->onClick = [this](CarSkinItemUI* t) { OnClickItem(t); };
    list.push_back(tile);
    if (skins.SkinList[row].SkinId == skins.CurrentSkinId.Value()) m_currPage = pageNum;
  }
}

// The arrows, dots and buttons follow `page`, but the tiles and the price follow m_currPage, so
// callers set m_currPage first and pass the same value.
void ShopScreen::SetPage(int page) {
  ShowShopPart(BtnLastPage, page > 0);
  ShowShopPart(BtnNextPage, page <= 0);
  for (size_t i = 0; i < BtnBuys.size(); i++)
    if (BtnBuys[i]) BtnBuys[i]->Object()->SetActive(int(i) == page);
  for (size_t i = 0; i < PagePoints.size(); i++)
    if (PagePoints[i]) PagePoints[i]->Color = int(i) == page ? PointOnColor : PointOffColor;
  int current = Game::SkinManager().CurrentSkinId.Value();
  for (auto& tile : Tiles(m_currPage))
    if (tile) tile->SetSelect(tile->Data && tile->Data->SkinId == current);
  // This comes last because it may hide the button activated above, when the page has nothing left
  // to sell.
  RefreshBuyBtn();
}

void ShopScreen::RefreshBuyBtn() {
  if (m_currPage != 0 && m_currPage != 1) return;
  size_t page = size_t(m_currPage);
  Button* buy = page < BtnBuys.size() ? BtnBuys[page].Get() : nullptr;
  const auto& tiles = Tiles(m_currPage);
  // An empty page also counts as owned, since all_of is true for no elements, and so its button is
  // hidden.
  bool allOwned = std::all_of(tiles.begin(), tiles.end(), [](const Ref<CarSkinItemUI>& t) {
    return !t || !t->Data || t->Data->IsUnlock;
  });
  if (allOwned) {
    if (buy) buy->Object()->SetActive(false);
    return;
  }
  int price = PriceOf(m_currPage);
  if (buy) {
    buy->Object()->SetActive(true);
    // The balance the counters show: coins a popup still holds are not offered before they show.
    buy->SetInteractable(HeldCoins::Shown() >= price);
    EngineExtension::SetInteractableColor(buy);
  }
  if (page < BtnBuyCostTexts.size() && BtnBuyCostTexts[page]) BtnBuyCostTexts[page]->SetText(std::to_string(price));
  // This is the amount Buy will charge, so the price shown and the price paid stay the same.
  m_currBuyCost = price;
}

// The page index changes at once, while the arrows, dots and price wait for OnPageMoveEnd. The
// mask stays up in between, which also makes OnBalance leave the button alone.
void ShopScreen::OnClickLastPage() {
  ShowShopPart(TouchMask, true);
  if (RectTransform* rt = PageRoot ? RectTransform::Of(PageRoot.Get()) : nullptr) {
    Ref<ShopScreen> self = this;
    Tween::AnchoredMove(PageRoot.Get(), rt->AnchoredPosition + Vec2{PageMargin, 0}, kPageSlideTime)
        ->OnComplete([self] {
          if (self) self->OnPageMoveEnd();
        });
  }
  m_currPage = std::clamp(m_currPage - 1, 0, 1);
  PlaySound("page_slide");
}

void ShopScreen::OnClickNextPage() {
  ShowShopPart(TouchMask, true);
  if (RectTransform* rt = PageRoot ? RectTransform::Of(PageRoot.Get()) : nullptr) {
    // The slide can outlast the shop, so its callback tests a Ref instead of using a plain
    // pointer.
    Ref<ShopScreen> self = this;
    Tween::AnchoredMove(PageRoot.Get(), rt->AnchoredPosition - Vec2{PageMargin, 0}, kPageSlideTime)
        ->OnComplete([self] {
          if (self) self->OnPageMoveEnd();
        });
  }
  m_currPage = std::clamp(m_currPage + 1, 0, 1);
  PlaySound("page_slide");
}

void ShopScreen::OnPageMoveEnd() {
  ShowShopPart(TouchMask, false);
  SetPage(m_currPage);
}

void ShopScreen::OnClick100Buy() { Buy(m_list1, Page1BuyCount); }
void ShopScreen::OnClick1000Buy() { Buy(m_list2, Page2BuyCount); }

void ShopScreen::Buy(std::vector<Ref<CarSkinItemUI>>& list, IntAttrValue& count) {
  if (m_randoming) return;
  m_listRandom.clear();
  for (auto& tile : list)
    if (tile && tile->Data && !tile->Data->IsUnlock) m_listRandom.push_back(tile);
  // Nothing left to win on the page: nothing is charged.
  if (m_listRandom.empty()) return;

  // The roulette's steps are drawn now, so the car it lands on is known at the press: the price, the
  // purchase count and the won car are stored in one commit, and a run stopped at any moment after the
  // press has either all three or none.
  m_picks.clear();
  int candidates = int(m_listRandom.size());
  // A single candidate needs its own branch: the loop below redraws until the pick differs from
  // the last one, which could never happen here.
  if (candidates == 1) {
    m_picks.push_back(0);
  } else {
    int previous = -1;
    // The bound is inclusive, so 12 turns give 13 picks. Starting from -1 leaves the first pick
    // free, and later neighbours differ so that each step visibly moves the highlight.
    // RandomTurnCount must be 0 or more, because back() below needs a pick.
    for (int step = 0; step <= RandomTurnCount; step++) {
      int pick;
      do pick = Random::Range(0, candidates);
      while (pick == previous);
      m_picks.push_back(pick);
      previous = pick;
    }
  }
  CarSkinInfo* won = m_listRandom[size_t(m_picks.back())]->Data;
  // Kept for the report in Award, apart from the price on offer, which moves on with the next
  // refresh.
  m_paidCost = m_currBuyCost;
  // Must be set before the coins are written, so that OnBalance, told of the new balance, returns
  // early.
  m_randoming = true;  // the button keeps what it showed until the roulette ends
  {
    PrefStore::Batch batch;
    count.SetValue(count.Value() + 1);
    User& user = Game::User();
    user.Coins.SetValue(user.Coins.Value() - m_paidCost);
    Game::SkinManager().UnlockSkin(won->SkinId);
  }
  ShowShopPart(TouchMask, true);
  StartRoutine(RandomSkinCo(list));
}

// The list is taken by value so that the coroutine frame owns it; the lambda's reference then
// stays valid across each wait.
Routine ShopScreen::RandomSkinCo(std::vector<Ref<CarSkinItemUI>> list) {
  auto highlightOnly = [&list](CarSkinItemUI* lit) {
    for (auto& tile : list)
      if (tile) tile->SetRandoming(tile.Get() == lit);
  };
  if (m_picks.empty()) {
    co_await NextFrame();
  } else if (m_listRandom.size() == 1) {
    CarSkinItemUI* tile = m_listRandom[0].Get();
    highlightOnly(tile);
    co_await WaitSeconds(0.2f);
    if (tile) Award(tile);
    co_await NextFrame();
  } else {
    float turns = float(std::max(1, RandomTurnCount));
    for (size_t step = 0; step < m_picks.size(); step++) {
      // The curve sets the pause between the two intervals: by default a value of 0.25 waits 0.1 +
      // 0.4 * 0.25 = 0.2 seconds. The last of 13 steps evaluates at 13/12, past the final key, and
      // waits the full 0.5.
      float k = RandomIntervalCurve.Evaluate(float(step + 1) / turns);
      co_await WaitSeconds(RandomIntervalStart + (RandomIntervalEnd - RandomIntervalStart) * std::clamp(k, 0.0f, 1.0f));
      highlightOnly(m_listRandom[size_t(m_picks[step])].Get());
      PlaySound("skin_unlock_select");
    }
    // The winning tile stays lit for one more interval before the highlight is cleared and the car
    // awarded.
    co_await WaitSeconds(RandomIntervalEnd);
    highlightOnly(nullptr);
    if (CarSkinItemUI* tile = m_listRandom[size_t(m_picks.back())].Get()) Award(tile);
    co_await NextFrame();
  }
  m_randoming = false;
  // Catches up with balance changes passed over during the roulette and moves to the next price,
  // or hides the button if that was the page's last locked car.
  RefreshBuyBtn();
  ShowShopPart(TouchMask, false);
}

void ShopScreen::Award(CarSkinItemUI* tile) {
  // The car was recorded as owned at the press; here the player sees it won.
  tile->RefreshIcon();
  SetSelect(tile);
  tile->PlayunlockAnim();
  // Called directly because OnClickItem would refuse: the roulette is still running and SetSelect
  // has just made this skin current.
  SetCurrent(tile);
  PlaySound("car_reward_get");
  if (GAWrapper* w = GAWrapper::Instance(); w && tile->Data) w->RE_ShopBuySkin(tile->Data->SkinId, m_paidCost);
}

void ShopScreen::SetSelect(CarSkinItemUI* tile) {
  if (!tile || !tile->Data) return;
  Game::SkinManager().CurrentSkinId.SetValue(tile->Data->SkinId);
  // Just the current page is re-marked; SetPage marks the other one when it comes into view.
  for (auto& t : Tiles(m_currPage))
    if (t) t->SetSelect(t.Get() == tile);
}

// Locked cars, taps during a roulette and the car already selected are ignored, so tapping the
// same car does not restart the camera pan.
void ShopScreen::OnClickItem(CarSkinItemUI* tile) {
  if (!tile || !tile->Data || !tile->Data->IsUnlock) return;
  if (m_randoming) return;
  if (tile->Data->SkinId == Game::SkinManager().CurrentSkinId.Value()) return;
  SetCurrent(tile);
  PlaySound("car_select");
}

void ShopScreen::SetCurrent(CarSkinItemUI* tile) {
  if (!tile || !tile->Data) return;
  Game::SkinManager().CurrentSkinId.SetValue(tile->Data->SkinId);
  SetSelect(tile);
  // An unfinished pan is stopped first, or two sequences would pull the camera at once.
  if (m_changeCarSeq) m_changeCarSeq->Kill();
  m_changeCarSeq = nullptr;
  if (!Camera) {
    ShowCar();
    return;
  }
  SceneObject* cam = Camera.Get();
  RectTransform* camRect = RectTransform::Of(cam);
  // The height is read once and reused, so the pan runs along x alone.
  float y = camRect ? camRect->AnchoredPosition.y : 0;
  Ref<ShopScreen> self = this;
  auto seq = Tween::NewSequence();
  // By default the camera goes from 0 to -700, jumps to 700 and returns to 0, taking 0.2 seconds
  // each way. The swap and the jump happen at the far ends, where LateUpdate has faded the car
  // out.
  seq->Append(Tween::AnchoredMove(cam, {CamX1, y}, CamTime));
  seq->AppendCallback([self] {
    if (self) self->ShowCar();
  });
  seq->AppendCallback([self, y] {
    if (self && self->Camera)
      if (RectTransform* rt = RectTransform::Of(self->Camera.Get())) rt->AnchoredPosition = {self->CamX3, y};
  });
  seq->Append(Tween::AnchoredMove(cam, {CamX2, y}, CamTime));
  seq->OnComplete([self] {
    // Dropping the finished sequence keeps the next SetCurrent from killing it.
    if (self) self->m_changeCarSeq = nullptr;
  });
  seq->SetTarget(cam);
  m_changeCarSeq = seq;
}
