// One ad object of a stand-in network: a banner view, an interstitial or a rewarded video for one unit.
// It loads after the network's configured time (or fails with its message), and shows itself on the
// screen (AdScreen). Its events are delivered on the main loop through the SdkDispatcher; each handler
// is optional. A destroyed ad raises nothing more.
#pragma once
#include <functional>
#include <memory>
#include <string>

enum class StandInAdKind { Banner, Interstitial, Rewarded };

class StandInAd : public std::enable_shared_from_this<StandInAd> {
 public:
  // `network` is one of AdNetworks' names; `label` is what the card names ("admob", "fb ad" ...).
  static std::shared_ptr<StandInAd> Create(const std::string& network, StandInAdKind kind, const std::string& unit);

  const std::string& Network() const { return m_network; }
  const std::string& Unit() const { return m_unit; }
  StandInAdKind Kind() const { return m_kind; }

  // Starts a load (ignored while one runs or when loaded).
  void Load();
  bool IsLoaded() const { return m_loaded; }
  bool IsLoading() const { return m_loading; }
  // Full-screen ads: opens the card (false when not loaded or another full-screen ad shows); the ad is
  // used up. Banners: shows the loaded strip at the bottom.
  bool Show();
  void Hide();  // banners
  bool IsShowing() const;
  void Destroy();
  bool Destroyed() const { return m_destroyed; }

  // Banner size, from the network's settings.
  float HeightInPixels() const;
  float WidthInPixels() const;

  std::function<void()> OnLoaded;
  std::function<void(const std::string& message)> OnFailedToLoad;
  std::function<void()> OnOpening;
  std::function<void()> OnImpression;
  std::function<void()> OnClicked;
  std::function<void()> OnLeavingApplication;
  std::function<void()> OnVideoComplete;  // a rewarded video ran to its end
  std::function<void(double amount, const std::string& type)> OnRewardEarned;
  std::function<void()> OnClosed;  // full-screen: closed; rewardEarned tells whether it ran to the end

  bool RewardEarned() const { return m_rewardEarned; }

  // Raised by the card (AdScreen).
  void CardClicked();
  void CardFinished();  // a rewarded video reached its end
  void CardClosed();

 private:
  StandInAd(std::string network, StandInAdKind kind, std::string unit);
  // Posts `handler` (read when it runs) to the main loop.
  void Raise(std::function<void()> StandInAd::*handler, double seconds = 0);

  std::string m_network;
  StandInAdKind m_kind;
  std::string m_unit;
  bool m_loaded = false;
  bool m_loading = false;
  bool m_destroyed = false;
  bool m_rewardEarned = false;
};
