// Makes the adapter of one network (the mediator creates them at its start). Tests may put their own
// maker in place.
#pragma once
#include <functional>
#include <memory>

#include "ads/AdBase.h"

class AdsAdapters {
 public:
  using Maker = std::function<std::unique_ptr<AdBase>(Advertiser)>;
  static std::unique_ptr<AdBase> Create(Advertiser kind);
  // An empty maker brings back the real adapters.
  static void SetMaker(Maker maker);
};
