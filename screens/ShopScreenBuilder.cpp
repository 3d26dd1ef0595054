// The shop: a showroom with the selected car, two pages of nine car tiles that slide, the page dots and
// arrows, and one buy button per page with its price.
#include <memory>
#include <string>

#include "economy/CarSkinItemUI.h"
#include "economy/CoinUI.h"
#include "economy/ShopScreen.h"
#include "platform/Prefab.h"
#include "platform/SceneObject.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Clip.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchMask.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "screens/PopupParts.h"
#include "screens/EconomyScreens.h"
#include "screens/PanelCloser.h"

using namespace PopupParts;

namespace {
constexpr float kTile = 224;
constexpr float kGap = 22;
constexpr float kPageMargin = 1080;  // a page apart is off the screen

// The unlock effect: a golden burst that swells and fades over the won tile.
std::shared_ptr<const AnimatorController> UnlockController() {
  auto play = std::make_shared<Clip>("ShopTileUnlock", 0.8f);
  play->Key("", "scale", 0, 0.4f, KeyInterp::EaseInOut).Key("", "scale", 0.35f, 1.5f).Key("", "scale", 0.8f, 1.7f);
  play->Key("", "alpha", 0, 1).Key("", "alpha", 0.3f, 1).Key("", "alpha", 0.8f, 0);
  play->Key("", "rotation", 0, 0).Key("", "rotation", 0.8f, 60);
  auto c = std::make_shared<AnimatorController>();
  c->Name = "ShopTileUnlockAnim";
  c->State("Play", Keep(play));
  return Keep(c);
}

// The shop opens with the panel springing up.
std::shared_ptr<const AnimatorController> ShopOpenController() {
  auto c = std::make_shared<AnimatorController>();
  c->Name = "ShopScreenAnim";
  c->State("Open", PopupOpenClip("ShopScreenOpen"));
  return Keep(c);
}

void MakeTile(SceneObject* page, int index) {
  int row = (index - 1) / 3, col = (index - 1) % 3;
  Vec2 at{(float(col) - 1) * (kTile + kGap), (1 - float(row)) * (kTile + kGap)};
  RectTransform* rt = Box("Item" + std::to_string(index), page, {0.5f, 0.5f}, at, {kTile, kTile});
  Picture(rt, "shop_tile");
  rt->Object()->AddComponent<Button>();
  auto* tile = rt->Object()->AddComponent<CarSkinItemUI>();
  tile->UnlockSprite = "car_icon_locked";
  UiImage* icon = Picture(Box("Icon", rt->Object(), {0.5f, 0.5f}, {0, 0}, {kTile - 40, kTile - 40}), "car_icon_locked");
  icon->RaycastTarget = false;
  tile->Icon = icon;
  RectTransform* select = FullScreen("BgSelect", rt->Object());
  Picture(select, "shop_tile_select")->RaycastTarget = false;
  select->Object()->SetActive(false);
  tile->BgSelect = select->Object();
  RectTransform* glow = Box("BgRandoming", rt->Object(), {0.5f, 0.5f}, {0, 0}, {kTile + 36, kTile + 36});
  Picture(glow, "shop_tile_glow")->RaycastTarget = false;
  glow->Object()->SetActive(false);
  tile->BgRandoming = glow->Object();
  RectTransform* burst = Box("Unlock", rt->Object(), {0.5f, 0.5f}, {0, 0}, {kTile, kTile});
  UiImage* star = Picture(burst, "fx_glow");
  star->Color = kGold;
  star->RaycastTarget = false;
  tile->Anim = AnimatorOn(burst->Object(), UnlockController());
  Bind(rt->Object()->GetComponent<Button>(), "OnClick");
}

// A page arrow: the skip glyph, turned round for the previous page.
Button* Arrow(const std::string& name, SceneObject* parent, float x, bool back) {
  Button* b = MakeButton(name, parent, {0.5f, 0.5f}, {x, -150}, {96, 150}, "ui_button_blue");
  UiImage* glyph = Icon(b->Object(), "ui_icon_skip", 64, {0, 0});
  if (back) glyph->Object()->SetLocalRotation(180);
  Bind(b, back ? "OnClickLastPage" : "OnClickNextPage");
  return b;
}
}  // namespace

SceneObject* EconomyScreens::ShopScreenTemplate() {
  std::unique_ptr<SceneObject> holder;
  SceneObject* root = Root("ShopScreen", holder);
  Backdrop(root);
  root->AddComponent<PanelCloser>();
  auto* shop = root->AddComponent<ShopScreen>();

  RectTransform* panel = Box("Panel", root, {0.5f, 0.5f}, {0, -20}, {1000, 1640});
  Picture(panel, "ui_panel", UiImageType::Sliced);
  SceneObject* p = panel->Object();
  // The title stands in the room between the balance (top left, widening with its number) and the close
  // button, so a long balance does not run into it.
  Label(Box("Title", p, {0.5f, 1}, {115, -40}, {550, 100}), "Garage", 84, kInk);
  Button* close = MakeButton("Close", p, {1, 1}, {24, 24}, {124, 124}, "ui_button_orange");
  Icon(close->Object(), "ui_icon_close", 66);
  Bind(close, "ClosePanel");

  // The balance, top left of the panel.
  CoinUI* coins = BuildCoinCounter(p);
  if (RectTransform* rt = RectTransform::Of(coins->Object())) {
    rt->AnchorAt({0, 1});
    rt->AnchoredPosition = {40, -44};
    rt->SizeDelta = {280, 96};
  }
  coins->Object()->SetActive(true);

  // The showroom: the camera's x pans the car out and the next one in.
  RectTransform* view = Box("CarView", p, {0.5f, 1}, {0, -170}, {900, 400});
  Picture(view, "ui_panel_dark", UiImageType::Sliced);
  RectTransform* floor = Box("Floor", view->Object(), {0.5f, 0}, {0, 40}, {760, 40});
  UiImage* shadow = Picture(floor, "ui_circle");
  shadow->Color = Color(0, 0, 0, 0.35f);
  shadow->PreserveAspect = false;
  RectTransform* camera = Box("Camera", view->Object(), {0.5f, 0.5f}, {0, 0}, {10, 10});
  RectTransform* carRoot = Box("CarRoot", view->Object(), {0.5f, 0.5f}, {0, 10}, {560, 336});
  carRoot->Object()->AddComponent<CanvasGroup>();
  shop->Camera = camera->Object();
  shop->CarRoot = carRoot->Object();
  shop->CamX1 = -700;
  shop->CamX2 = 0;
  shop->CamX3 = 700;

  // The pages: the first is built here, the shop copies it for the second.
  RectTransform* pageRoot = Box("PageRoot", p, {0.5f, 0.5f}, {0, -150}, {760, 760});
  RectTransform* page = Box("Page1", pageRoot->Object(), {0.5f, 0.5f}, {0, 0}, {760, 760});
  for (int i = 1; i <= 9; i++) MakeTile(page->Object(), i);
  shop->PageRoot = pageRoot->Object();
  shop->PagePrefab = page->Object();
  shop->PageMargin = kPageMargin;

  shop->BtnLastPage = Arrow("BtnLastPage", p, -440, true)->Object();
  shop->BtnNextPage = Arrow("BtnNextPage", p, 440, false)->Object();
  for (int i = 0; i < 2; i++) {
    RectTransform* dot = Box("Point" + std::to_string(i + 1), p, {0.5f, 0}, {float(i) * 50 - 25, 250}, {30, 30});
    shop->PagePoints.push_back(Picture(dot, "ui_circle"));
  }
  shop->PointOnColor = kInk;
  shop->PointOffColor = Color(kInk.r, kInk.g, kInk.b, 0.25f);

  // One buy button per page: a random car of the page for the price shown.
  for (int i = 0; i < 2; i++) {
    Button* buy = MakeButton(i == 0 ? "BtnBuy100" : "BtnBuy1000", p, {0.5f, 0}, {0, 70}, {560, 150}, "ui_button_green");
    RectTransform* caption = Box("Caption", buy->Object(), {0.5f, 1}, {0, -14}, {500, 54});
    Label(caption, "Random car", 44, Color::White());
    Icon(buy->Object(), "coin", 62, {-70, -26});
    RectTransform* cost = Box("Cost", buy->Object(), {0.5f, 0.5f}, {72, -26}, {200, 66});
    UiText* costText = Label(cost, "100", 60, Color::White());
    costText->HAlign = UiHAlign::Left;
    Bind(buy, i == 0 ? "OnClick100Buy" : "OnClick1000Buy");
    shop->BtnBuys.push_back(buy);
    shop->BtnBuyCostTexts.push_back(costText);
  }
  shop->Page1Costs = {100, 150, 200, 300, 400, 500, 650, 800, 1000};
  shop->Page2Costs = {1000, 1200, 1400, 1600, 1800, 2000, 2500, 3000, 3500};

  // Over everything while pages slide and the roulette runs.
  RectTransform* mask = FullScreen("TouchMask", root);
  mask->Object()->AddComponent<TouchMask>();
  mask->Object()->SetActive(false);
  shop->TouchMask = mask->Object();

  AnimatorOn(root, ShopOpenController());
  return Prefab::Keep(std::move(holder));
}
