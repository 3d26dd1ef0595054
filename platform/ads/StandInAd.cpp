/*
 * Models one ad as a few flags that follow it through load, show and destroy, with drawing left to
 * AdScreen. Load, Show and the Card methods post the handlers through SdkDispatcher, so a handler
 * does not run inside the method that caused it. Each posted call holds only a weak reference and
 * checks m_destroyed, so dropping or destroying the ad silences what is still queued.
 */
#include "platform/ads/StandInAd.h"

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdScreen.h"
#include "platform/ads/SdkDispatcher.h"

std::shared_ptr<StandInAd> StandInAd::Create(const std::string& network, StandInAdKind kind, const std::string& unit) {
  return std::shared_ptr<StandInAd>(new StandInAd(network, kind, unit));
}

StandInAd::StandInAd(std::string network, StandInAdKind kind, std::string unit)
    : m_network(std::move(network)), m_kind(kind), m_unit(std::move(unit)) {}

namespace {
const AdKindSettings& KindSettings(const AdNetworkSettings& s, StandInAdKind k) {
  switch (k) {
    case StandInAdKind::Banner: return s.banner;
    case StandInAdKind::Interstitial: return s.interstitial;
    case StandInAdKind::Rewarded: return s.rewarded;
  }
  return s.banner;
}
}  // namespace

// Takes a pointer to member rather than the handler itself, so a handler assigned after the post
// but before the call is the one that runs.
void StandInAd::Raise(std::function<void()> StandInAd::*handler, double seconds) {
  std::weak_ptr<StandInAd> weak = shared_from_this();
  SdkDispatcher::Post(seconds, [weak, handler] {
    auto self = weak.lock();
    if (!self || self->m_destroyed) return;
    if (auto& h = (*self).*handler) {
      auto copy = h;  // a handler may replace itself
      copy();
    }
  });
}

void StandInAd::Load() {
  if (m_destroyed || m_loading || m_loaded) return;
  m_loading = true;
  const AdKindSettings& k = KindSettings(AdNetworks::Get(m_network), m_kind);
  std::weak_ptr<StandInAd> weak = shared_from_this();
  // Outcome and message are copied when the load starts, so later settings changes do not affect a
  // load under way.
  const bool fill = k.fill;
  const std::string message = k.failMessage;
  SdkDispatcher::Post(k.loadSeconds, [weak, fill, message] {
    auto self = weak.lock();
    if (!self || self->m_destroyed) return;
    self->m_loading = false;
    if (fill) {
      self->m_loaded = true;
      if (auto h = self->OnLoaded) h();
    } else if (auto h = self->OnFailedToLoad) {
      h(message);
    }
  });
}

bool StandInAd::Show() {
  if (m_destroyed || !m_loaded) return false;
  if (m_kind == StandInAdKind::Banner) {
    AdScreen::ShowBanner(shared_from_this());
    Raise(&StandInAd::OnImpression);
    return true;
  }
  if (AdScreen::FullScreenShowing()) return false;
  // A further Show needs a new Load first; a banner keeps its flag and can be shown again.
  m_loaded = false;  // a full-screen ad shows once
  m_rewardEarned = false;
  AdScreen::ShowFullScreen(shared_from_this());
  Raise(&StandInAd::OnOpening);
  Raise(&StandInAd::OnImpression);
  return true;
}

void StandInAd::Hide() {
  if (m_kind == StandInAdKind::Banner) AdScreen::HideBanner(this);
}

bool StandInAd::IsShowing() const { return AdScreen::IsShowing(this); }

void StandInAd::Destroy() {
  if (m_destroyed) return;
  if (m_kind == StandInAdKind::Banner) AdScreen::HideBanner(this);
  // Once the flag is set, a load still queued returns without touching m_loaded or calling a
  // handler.
  m_destroyed = true;
  m_loaded = false;
}

float StandInAd::HeightInPixels() const { return float(AdNetworks::Get(m_network).bannerHeightPx); }
float StandInAd::WidthInPixels() const { return float(AdNetworks::Get(m_network).bannerWidthPx); }

void StandInAd::CardClicked() {
  Raise(&StandInAd::OnClicked);
  Raise(&StandInAd::OnLeavingApplication);
}

void StandInAd::CardFinished() {
  // Set at once rather than in the posted call, so it is already true when a later OnClosed
  // handler reads RewardEarned.
  m_rewardEarned = true;
  Raise(&StandInAd::OnVideoComplete);
  std::weak_ptr<StandInAd> weak = shared_from_this();
  SdkDispatcher::Post(0, [weak] {
    auto self = weak.lock();
    if (!self || self->m_destroyed) return;
    if (auto h = self->OnRewardEarned) h(1, "reward");
  });
}

void StandInAd::CardClosed() { Raise(&StandInAd::OnClosed); }
