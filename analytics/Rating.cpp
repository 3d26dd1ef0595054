/*
 * Builds the store address from the application identifier at each call. Until Install runs,
 * RateEvent has no link to this page from here.
 */
#include "analytics/Rating.h"

#include "framework/GameEvents.h"
#include "platform/device/DeviceInfo.h"

namespace {
constexpr const char* kStoreDetails = "https://play.google.com/store/apps/details?id=";
}  // namespace

std::string Rating::StoreAddress() { return kStoreDetails + DeviceInfo::ApplicationIdentifier(); }

void Rating::OpenStorePage() { DeviceInfo::OpenUrl(StoreAddress()); }

void Rating::Install() { RateEvent::OpenStorePage = [] { OpenStorePage(); }; }
