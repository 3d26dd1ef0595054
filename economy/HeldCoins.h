// Coins a popup has won for the player but not shown arriving yet. They are added to the stored balance
// the moment they are won, so a run killed while the popup is open keeps them; the coin counters leave
// them out until the popup shows them (a coin landing, or the popup moving on), so the count-up on the
// screen is the same as if they were added then.
#pragma once

class HeldCoins {
 public:
  HeldCoins() = default;
  HeldCoins(const HeldCoins&) = delete;
  HeldCoins& operator=(const HeldCoins&) = delete;
  ~HeldCoins();  // whatever is still held shows

  // Adds `n` to the balance at once (stored) and keeps it off the counters. A balance that would pass the
  // largest integer stops there; only what was added is held.
  void Credit(int n);
  // Lets up to `n` of the held coins show on the counters.
  void Show(int n);
  void ShowAll() { Show(m_amount); }
  // Takes the held coins back out of the balance (a won level played again instead).
  void TakeBack();
  int Amount() const { return m_amount; }

  // Coins held by every popup: the counters show the balance less this.
  static int Total() { return s_total; }
  // The balance as the counters show it.
  static int Shown();

 private:
  int m_amount = 0;
  static inline int s_total = 0;
};
