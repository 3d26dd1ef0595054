/*
 * Keeps banner requests going for the component that holds the singleton claim. Require passes the
 * mediator a callback, and Callback picks the next step: a failure schedules another Require, an
 * EngineAd success schedules a refresh that hides the banner and asks again, and success from
 * another network schedules nothing.
 */
#include "ads/BannerAd.h"

#include "ads/Ads.h"
#include "analytics/GAWrapper.h"
#include "framework/ComponentSingleton.h"
#include "platform/Ref.h"
#include "platform/TypeRegistry.h"

DOUSE_COMPONENT(BannerAd) { t.Operation("Require", &BannerAd::Require); }

BannerAd* BannerAd::Instance() { return ComponentSingleton<BannerAd>::Instance(); }

void BannerAd::Awake() { m_owner = ComponentSingleton<BannerAd>::Claim(this, true); }

void BannerAd::OnDestroy() {
  if (m_owner) ComponentSingleton<BannerAd>::Release(this);
}

void BannerAd::OnEnable() {
  // A component without the claim makes no timed request, and enabling the owner again does not
  // schedule a second start.
  if (!m_owner || m_enabledOnce) return;
  m_enabledOnce = true;
  // With ads switched off at start, this run shows no banner at all.
  if (GAWrapper::ShowAd()) Invoke("Require", 3, [this] { Require(); });
}

void BannerAd::Require() {
  Ads* ads = Ads::Instance();
  if (!ads) return;
  m_isRequiring = true;
  Ref<BannerAd> self = this;  // the answer may come after this component is gone
  ads->ShowBanner([self](bool succ, bool reward, Advertiser ad) {
    if (BannerAd* b = self.Get()) b->Callback(succ, reward, ad);
  });
}

void BannerAd::Callback(bool succ, bool, Advertiser ad) {
  m_isRequiring = false;
  if (!succ) {
    // Require can also be run as an operation, so a pending one is dropped first to keep a single
    // retry timer.
    CancelInvoke("Require");
    Invoke("Require", 0.5f, [this] { Require(); });
  } else if (ad == Advertiser::EngineAd) {
    Invoke("RefreshEngineBanner", 40, [this] { RefreshEngineBanner(); });
  }
}

void BannerAd::RefreshEngineBanner() {
  if (Ads* ads = Ads::Instance()) ads->HideBanner();
  Invoke("Require", 0.5f, [this] { Require(); });
}
