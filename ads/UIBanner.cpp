/*
 * Keeps one banner strip alive across scenes and sizes it. Resize requests pass through a routine
 * that waits a frame, then UpdateSize reads Ads::BannerHeight, the margins and the device scale.
 */
#include "ads/UIBanner.h"

#include <cmath>
#include <exception>

#include "ads/Ads.h"
#include "framework/ComponentSingleton.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/TypeRegistry.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/NetworkSdk.h"
#include "platform/ui/RectTransform.h"

DOUSE_COMPONENT(UIBanner) {
  t.Field("BannerCanvas", &UIBanner::BannerCanvas);
  t.Field("Banner", &UIBanner::Banner);
}

UIBanner* UIBanner::Instance() { return ComponentSingleton<UIBanner>::Instance(); }

void UIBanner::Awake() {
  // A duplicate destroys its own canvas and never sets m_owner, so its OnDestroy leaves the live
  // instance registered.
  if (Instance() && Instance() != this) {
    if (SceneObject* c = BannerCanvas.Get()) SceneObject::Destroy(c);
    return;
  }
  ComponentSingleton<UIBanner>::TakeOver(this);
  m_owner = true;
  if (SceneObject* c = BannerCanvas.Get()) c->SetSurvivesSceneLoad(true);
}

void UIBanner::OnDestroy() {
  if (m_owner) ComponentSingleton<UIBanner>::Release(this);
}

void UIBanner::Show() {
  if (RectTransform* b = Banner.Get()) b->Object()->SetActive(true);
}

void UIBanner::Hide() {
  if (RectTransform* b = Banner.Get()) b->Object()->SetActive(false);
}

float UIBanner::GetDeviceScale() {
  try {
    return NetworkSdk::DeviceScale(AdNetworks::kGoogle);
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return 1;
  }
}

void UIBanner::ResetSize(int) {
  const float s = GetDeviceScale();
  // A scale near zero counts as 1 here and in UpdateSize, so the strip never collapses.
  Ads::BannerHeight = std::fabs(s) < 0.0001f ? 35.0f : 35.0f * s;
  ResetSize();
}

void UIBanner::ResetSize() {
  RectTransform* b = Banner.Get();
  if (!b || !b->Object()->ActiveInHierarchy()) return;
  // Repeated requests within a frame replace the waiting routine, leaving one resize.
  if (m_sizing) StopRoutine(m_sizing);
  m_sizing = StartRoutine(SizeLater());
}

Routine UIBanner::SizeLater() {
  co_await NextFrame();
  m_sizing = {};
  UpdateSize();
}

void UIBanner::UpdateSize() {
  RectTransform* b = Banner.Get();
  if (!b) return;
  const float s = GetDeviceScale();
  const float k = std::fabs(s) < 0.0001f ? 1.0f : s;
  // BannerHeight is already scaled, so only the margins are multiplied: scale 2, height 70 and
  // margins 5 and 5 give 90, centred at 45.
  const float h = Ads::BannerHeight + k * (Ads::BannerTopMargin + Ads::BannerBottomMargin);
  b->SizeDelta = {b->SizeDelta.x, h};
  b->AnchoredPosition = {0, h / 2};
}
