// Stand-in for the social network's app SDK: initialising it and reporting the app's activation. Each
// activation is a line of kind "social" in analytics.jsonl. services.json may give it an app id and make
// its start fail:  "social": {"appId": "12345", "initFails": true}.
#pragma once
#include <functional>
#include <string>

class SocialSdk {
 public:
  static bool IsInitialized();
  // Starts the SDK; onInit is called once it has tried (on the main loop), onHideGame when the SDK's
  // own screens hide or show the game.
  static void Init(std::function<void()> onInit, std::function<void(bool isGameShown)> onHideGame);
  static void ActivateApp();
  static std::string AppId();

  static void ResetForTests();
};
