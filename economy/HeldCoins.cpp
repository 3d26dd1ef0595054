/*
 * Moves won coins between a popup's m_amount and the shared s_total, which change together. Both
 * are updated before the balance is written or refreshed, because counters subtract s_total when
 * notified.
 */
#include "economy/HeldCoins.h"

#include <algorithm>

#include "data/Game.h"
#include "data/User.h"
#include "economy/CoinBalance.h"

HeldCoins::~HeldCoins() { ShowAll(); }

void HeldCoins::Credit(int n) {
  if (n <= 0) return;
  User& user = Game::User();
  const int balance = user.Coins.Value();
  const int after = CoinBalance::Sum(balance, n);
  const int added = after - balance;
  if (added == 0) return;
  // Held before the write, so the counters hear the new balance with these coins still left out.
  m_amount += added;
  s_total += added;
  user.Coins.SetValue(after);
}

void HeldCoins::Show(int n) {
  // With 30 held, Show(50) releases 30 and a negative n releases nothing.
  const int shown = std::clamp(n, 0, m_amount);
  if (shown == 0) return;
  m_amount -= shown;
  s_total -= shown;
  Game::User().Coins.Refresh();
}

void HeldCoins::TakeBack() {
  if (m_amount == 0) return;
  const int amount = m_amount;
  m_amount = 0;
  s_total -= amount;
  User& user = Game::User();
  // Some may be spent already: balance 20 less 30 gives 0.
  user.Coins.SetValue(std::max(0, user.Coins.Value() - amount));
}

int HeldCoins::Shown() { return Game::User().Coins.Value() - s_total; }
