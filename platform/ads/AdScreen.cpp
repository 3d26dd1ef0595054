/*
 * Builds the full-screen ad card and the banner strip from ordinary interface objects and runs the
 * card's clock, all on one static AdScreenState. ShowFullScreen builds and stores the card and
 * pauses the game; a driver component on the card's canvas then calls Advance from its Update.
 * Close tears the card down, lifts the pause and tells the ad. Button handlers capture nothing and
 * find the current ad in the shared state. The banner has a canvas of its own below the card and
 * needs no clock.
 */
#include "platform/ads/AdScreen.h"

#include <cmath>

#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/SdkDispatcher.h"
#include "platform/ads/StandInAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchMask.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace {
constexpr int kSortingOrder = 30000;  // above every canvas of the game
constexpr int kBannerSortingOrder = 29000;  // a full-screen card covers the banner

// Drives the card with the real step: game time stands still while it shows, the card's own does not.
class AdScreenDriver : public Component {
 public:
  // Needs the unscaled step: with game time standing still, the scaled one would never move the
  // count-down.
  void Update() override { AdScreen::Advance(double(Time::UnscaledDeltaTime())); }
};

// The showing ad with its clock and the interface parts that UpdateCard refreshes. It holds a
// share of the ad, which keeps the ad alive while the card is up.
struct Card {
  std::shared_ptr<StandInAd> ad;
  double total = 0;    // count-down or video length
  double elapsed = 0;
  bool done = false;   // count-down over or video finished
  Ref<SceneObject> root;
  Ref<SceneObject> close;
  Ref<UiText> status;
  Ref<UiImage> bar;
};

// Meaningful together: card has an ad while cardShown is true, and the functions here test that
// flag before they touch card.ad.
struct AdScreenState {
  Ref<SceneObject> canvas;
  Ref<SceneObject> bannerCanvas;
  Card card;
  bool cardShown = false;
  std::shared_ptr<StandInAd> banner;
  Ref<SceneObject> bannerStrip;
};
AdScreenState& TheAdScreen() {
  static AdScreenState s;
  return s;
}

// Anchor, position and size are all relative to the parent; the caller adds the visible component
// to the returned box's object.
RectTransform* PanelBox(const std::string& name, SceneObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->AnchorAt(anchor);
  rt->AnchoredPosition = pos;
  rt->SizeDelta = size;
  return rt;
}

UiText* Text(SceneObject* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, float font,
             Color color) {
  auto* t = PanelBox(name, parent, {0.5f, 0.5f}, pos, size)->Object()->AddComponent<UiText>();
  t->Text = text;
  t->FontSize = font;
  t->Color = color;
  t->BestFit = true;
  // Best fit may shrink a long text to 40 percent of its size: the 110 of "Advertisement" can go
  // down to 44.
  t->MinFontSize = font * 0.4f;
  return t;
}

Button* MakeButton(SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   const std::string& sprite, const std::string& caption) {
  RectTransform* rt = PanelBox(name, parent, anchor, pos, size);
  auto* img = rt->Object()->AddComponent<UiImage>();
  img->SpriteName = sprite;
  img->Type = UiImageType::Sliced;
  auto* b = rt->Object()->AddComponent<Button>();
  RectTransform* label = RectTransform::Create("Label", rt->Object());
  label->Stretch();
  auto* t = label->Object()->AddComponent<UiText>();
  t->Text = caption;
  // The caption scales with the button: a height of 130 gives a font size of 58.5.
  t->FontSize = size.y * 0.45f;
  t->BestFit = true;
  t->Color = Color::White();
  return b;
}

// Made when first needed and reused by later cards. It is marked to survive a scene load, so a
// card stays up if the game changes scenes beneath it. The driver sits on the canvas rather than
// on a card, so one driver serves them all.
SceneObject* CardCanvas() {
  AdScreenState& s = TheAdScreen();
  if (!s.canvas) {
    ::Canvas* c = ::Canvas::Create("AdScreen", nullptr, kSortingOrder);
    c->Object()->SetSurvivesSceneLoad(true);
    c->Object()->AddComponent<AdScreenDriver>();
    s.canvas = c->Object();
  }
  return s.canvas.Get();
}

SceneObject* BannerCanvas() {
  AdScreenState& s = TheAdScreen();
  if (!s.bannerCanvas) {
    ::Canvas* c = ::Canvas::Create("AdBannerScreen", nullptr, kBannerSortingOrder);
    c->Object()->SetSurvivesSceneLoad(true);
    s.bannerCanvas = c->Object();
  }
  return s.bannerCanvas.Get();
}

// An unknown network is shown under its own key.
std::string NetworkLabel(const std::string& network) {
  if (network == AdNetworks::kGoogle) return "Google mobile ads";
  if (network == AdNetworks::kFacebook) return "Audience network";
  if (network == AdNetworks::kVendor) return "Engine vendor ads";
  return network;
}

// Brings bar, status text and close button in line with the clock. Seconds are rounded up, so the
// text doesn't reach 0 while time remains: a rewarded video of 5 s at 1.2 s has 3.8 s left, shows
// "Reward in 4 s" and fills the bar to 0.24.
void UpdateCard() {
  Card& c = TheAdScreen().card;
  if (!TheAdScreen().cardShown) return;
  const bool rewarded = c.ad->Kind() == StandInAdKind::Rewarded;
  double left = std::max(0.0, c.total - c.elapsed);
  // A total of 0 would divide by zero, so it counts as a full bar.
  if (UiImage* bar = c.bar.Get()) bar->FillAmount = c.total > 0 ? float(std::min(1.0, c.elapsed / c.total)) : 1.0f;
  if (UiText* status = c.status.Get()) {
    if (rewarded) status->Text = c.done ? "Reward granted" : Format("Reward in {0} s", int(std::ceil(left)));
    else status->Text = c.done ? "" : Format("Close in {0} s", int(std::ceil(left)));
  }
  // A rewarded video can be closed at any moment; an interstitial once its count-down is over.
  if (SceneObject* close = c.close.Get()) close->SetActive(rewarded || c.done);
}

// Undoes the two calls at the end of ShowFullScreen; keep both places in step.
void EndPause() {
  Application::SetPaused(false, AdScreen::kPauseSource);
  SdkDispatcher::SetHeld(false);
}
}  // namespace

DOUSE_COMPONENT(AdScreenDriver) {}

void AdScreen::ShowFullScreen(const std::shared_ptr<StandInAd>& ad) {
  AdScreenState& s = TheAdScreen();
  // One card at a time: a request made while another card shows is dropped, and the ad gets no
  // call.
  if (s.cardShown) return;
  const AdNetworkSettings& net = AdNetworks::Get(ad->Network());
  const bool rewarded = ad->Kind() == StandInAdKind::Rewarded;
  Card c;
  c.ad = ad;
  c.total = rewarded ? net.rewardedSeconds : net.closeAfterSeconds;
  c.done = c.total <= 0;

  RectTransform* root = RectTransform::Create(rewarded ? "RewardedVideoAd" : "InterstitialAd", CardCanvas());
  root->Stretch();
  // Stretched over the whole canvas, this takes the touches that would otherwise reach what lies
  // beneath.
  root->Object()->AddComponent<TouchMask>()->Color = Color::Hex(0x101820, 0.97f);
  c.root = root->Object();
  SceneObject* r = root->Object();
  auto* panel = PanelBox("Panel", r, {0.5f, 0.5f}, {0, 60}, {900, 1100})->Object()->AddComponent<UiImage>();
  panel->SpriteName = "ui_panel";
  panel->Type = UiImageType::Sliced;
  panel->Color = Color::Hex(0xf4f0e6);
  Text(r, "Kind", {0, 520}, {820, 110}, rewarded ? "Rewarded video" : "Interstitial", 84, Color::Hex(0x2a2a3a));
  Text(r, "Network", {0, 400}, {820, 80}, NetworkLabel(ad->Network()), 56, Color::Hex(0x3a6ea5));
  Text(r, "Unit", {0, 320}, {820, 60}, ad->Unit().empty() ? "(no unit)" : ad->Unit(), 38, Color::Hex(0x6a6a7a));
  Text(r, "Body", {0, 90}, {780, 300}, "Advertisement", 110, Color::Hex(0xc8c2b4));
  auto* track = PanelBox("Track", r, {0.5f, 0.5f}, {0, -160}, {760, 44})->Object()->AddComponent<UiImage>();
  track->Color = Color::Hex(0xd6d0c2);
  auto* bar = PanelBox("Bar", track->Object(), {0.5f, 0.5f}, {0, 0}, {760, 44})->Object()->AddComponent<UiImage>();
  bar->Color = rewarded ? Color::Hex(0x5cc84a) : Color::Hex(0x48a4ec);
  bar->Type = UiImageType::Filled;
  bar->FillAmount = 0;
  c.bar = bar;
  c.status = Text(r, "Status", {0, -250}, {760, 80}, "", 52, Color::Hex(0x2a2a3a));
  Button* open = MakeButton(r, "AdOpen", {0.5f, 0.5f}, {0, -380}, {520, 130}, "ui_button_orange", "Learn more");
  open->OnClick.Add("AdOpen", [] { AdScreen::Open(); });
  Button* close = MakeButton(r, "AdClose", {1, 1}, {-110, -110}, {140, 140}, "ui_button_grey", "X");
  close->OnClick.Add("AdClose", [] { AdScreen::Close(); });
  c.close = close->Object();

  // Stored before UpdateCard runs, because that reads the shared state and not the local card.
  s.card = c;
  s.cardShown = true;
  UpdateCard();
  Log::Info(std::string("ad shows: ") + (rewarded ? "rewarded video" : "interstitial") + " of " + ad->Network() +
            ", unit " + ad->Unit());
  // Covered by the ad's own screen, as on a phone: the game counts as paused, and game time stands still.
  Application::SetPaused(true, kPauseSource);
  SdkDispatcher::SetHeld(true);
}

void AdScreen::Advance(double realSeconds) {
  AdScreenState& s = TheAdScreen();
  // Stopping at done also means CardFinished is called at most once per card.
  if (!s.cardShown || s.card.done) return;
  // Out of sight (the window lost its focus, the phone sent the game away) the ad waits, as a video
  // stops when its app goes to the background: its count-down goes on when the game is back.
  if (Application::IsPausedBesides(kPauseSource)) return;
  s.card.elapsed += realSeconds;
  // With a total of 5, an elapsed 4.99 plus a step of 0.02 gives 5.01 and ends the video.
  if (s.card.elapsed >= s.card.total) {
    s.card.done = true;
    if (s.card.ad->Kind() == StandInAdKind::Rewarded) s.card.ad->CardFinished();
  }
  // UpdateCard tests cardShown itself, so it does nothing if CardFinished has closed the card.
  UpdateCard();
}

void AdScreen::Close() {
  AdScreenState& s = TheAdScreen();
  if (!s.cardShown) return;
  // Clearing the card below drops its share of the ad; this copy keeps the ad alive until
  // CardClosed has returned.
  std::shared_ptr<StandInAd> ad = s.card.ad;
  if (SceneObject* root = s.card.root.Get()) SceneObject::Destroy(root);
  s.cardShown = false;
  EndPause();
  s.card = Card{};
  Log::Info("ad closed: " + ad->Network() + ", unit " + ad->Unit());
  // Comes last on purpose: the card is gone and the pause lifted, so the ad's handler may show the
  // next card, which ShowFullScreen would refuse while cardShown is true.
  ad->CardClosed();
}

void AdScreen::Open() {
  // The card stays up; following the link does not close it.
  if (TheAdScreen().cardShown) TheAdScreen().card.ad->CardClicked();
}

void AdScreen::ShowBanner(const std::shared_ptr<StandInAd>& ad) {
  AdScreenState& s = TheAdScreen();
  // Asking again for the banner already on screen changes nothing; another ad replaces the strip.
  if (s.banner == ad && s.bannerStrip) return;
  if (s.bannerStrip) SceneObject::Destroy(s.bannerStrip.Get());
  s.banner = ad;
  const float h = ad->HeightInPixels();
  RectTransform* strip = RectTransform::Create("AdBanner", BannerCanvas());
  // Anchored to both bottom corners, so a width delta of 0 means the full width of the canvas, and
  // the bottom pivot lets the strip grow upwards by h.
  strip->SetAnchors({0, 0}, {1, 0});
  strip->Pivot = {0.5f, 0};
  strip->AnchoredPosition = {0, 0};
  strip->SizeDelta = {0, h};
  auto* img = strip->Object()->AddComponent<UiImage>();
  img->Color = Color::Hex(0x24303c);
  auto* b = strip->Object()->AddComponent<Button>();
  b->OnClick.Add("AdBanner", [] { AdScreen::TapBanner(); });
  RectTransform* label = RectTransform::Create("Label", strip->Object());
  label->Stretch();
  auto* t = label->Object()->AddComponent<UiText>();
  t->Text = "Ad · " + NetworkLabel(ad->Network()) + " · " + ad->Unit();
  // A strip of 150 gives min(48, 60) = 48, one of 100 gives 40.
  t->FontSize = std::min(48.0f, h * 0.4f);
  t->BestFit = true;
  t->Color = Color::Hex(0xf4f0e6);
  s.bannerStrip = strip->Object();
}

void AdScreen::HideBanner(const StandInAd* ad) {
  AdScreenState& s = TheAdScreen();
  // Only the ad that owns the strip can take it down, so a late call from a replaced banner leaves
  // its successor alone.
  if (!ad || s.banner.get() != ad) return;
  if (SceneObject* strip = s.bannerStrip.Get()) SceneObject::Destroy(strip);
  s.bannerStrip = nullptr;
  s.banner.reset();
}

void AdScreen::TapBanner() {
  if (TheAdScreen().banner) TheAdScreen().banner->CardClicked();
}

bool AdScreen::FullScreenShowing() { return TheAdScreen().cardShown; }

// A banner counts as showing only while its strip exists, not merely because it was the last one
// set.
bool AdScreen::IsShowing(const StandInAd* ad) {
  const AdScreenState& s = TheAdScreen();
  return (s.cardShown && s.card.ad.get() == ad) || (s.banner.get() == ad && s.bannerStrip);
}

double AdScreen::SecondsLeft() {
  const AdScreenState& s = TheAdScreen();
  // The last step usually overshoots the total, so the difference is held at 0 or above.
  return s.cardShown ? std::max(0.0, s.card.total - s.card.elapsed) : 0.0;
}

nlohmann::json AdScreen::Describe() {
  const AdScreenState& s = TheAdScreen();
  if (!s.cardShown) return nullptr;
  // "secondsLeft" is the unrounded value, unlike the card's text, and "closable" follows the same
  // rule as the close button in UpdateCard.
  return {{"kind", s.card.ad->Kind() == StandInAdKind::Rewarded ? "rewarded" : "interstitial"},
          {"network", s.card.ad->Network()},
          {"unit", s.card.ad->Unit()},
          {"secondsLeft", SecondsLeft()},
          {"closable", s.card.ad->Kind() == StandInAdKind::Rewarded || s.card.done}};
}

nlohmann::json AdScreen::DescribeBanner() {
  const AdScreenState& s = TheAdScreen();
  if (!s.banner || !s.bannerStrip) return nullptr;
  return {{"network", s.banner->Network()}, {"unit", s.banner->Unit()}, {"heightPx", s.banner->HeightInPixels()}};
}

void AdScreen::Reset() {
  AdScreenState& s = TheAdScreen();
  // The pause is set solely by a showing card, so there is nothing to lift without one.
  if (s.cardShown) Application::SetPaused(false, kPauseSource);
  SdkDispatcher::SetHeld(false);
  s = AdScreenState{};
}
