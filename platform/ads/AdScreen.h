// What the stand-in ad networks put on the screen, above everything the game draws:
// - a full-screen card for an interstitial (network, unit, a count-down, then the close button) or a
//   rewarded video (a progress bar over the video's length, then "reward granted"; the close button is
//   there from the start, and closing before the end gives no reward);
// - a strip at the bottom for a banner, as tall as the network reports.
// The buttons are ordinary interface buttons: "AdClose" closes a card, "AdOpen" is the advertiser's
// link on a card, "AdBanner" is a tap on the banner. Input under a card reaches nothing else.
//
// While a full-screen card shows, the game is as on a phone whose app is covered by the ad's own
// screen: the application counts as paused (source "ad") and game time stands still (time scale 0,
// given back when the card closes); real time, the main loop and the SDK events go on. The card's
// count-down runs on real time, and waits while something else pauses the game (the window out of focus).
#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class StandInAd;

class AdScreen {
 public:
  static constexpr const char* kPauseSource = "ad";

  static void ShowFullScreen(const std::shared_ptr<StandInAd>& ad);
  static void ShowBanner(const std::shared_ptr<StandInAd>& ad);
  static void HideBanner(const StandInAd* ad);
  static bool FullScreenShowing();
  static bool IsShowing(const StandInAd* ad);
  // The showing full-screen ad's seconds left (count-down or video), 0 when done or none.
  static double SecondsLeft();

  // {"kind", "network", "unit", "secondsLeft"} of the card, and the banner strip; null when nothing shows.
  static nlohmann::json Describe();
  static nlohmann::json DescribeBanner();

  // Advances the card (the screen's component does this every frame with the real step).
  static void Advance(double realSeconds);
  // Presses of the card's buttons.
  static void Close();
  static void Open();
  static void TapBanner();

  // Tests: forgets the cards (their objects go with the scene).
  static void Reset();
};
