// The social network's tracker: starts its SDK, and reports the app's activation at every start.
#pragma once
#include "analytics/IAnalysis.h"

class FBWrapper : public IAnalysis {
 public:
  void Init() override;

  static void FB_InitCallback();
  static void FB_OnHideGame(bool isGameShown);
};
