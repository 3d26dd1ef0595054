/*
 * Sums in 64 bits and clamps back to int, so the addition itself cannot overflow.
 */
#include "economy/CoinBalance.h"

#include <algorithm>
#include <cstdint>

#include "data/Game.h"
#include "data/User.h"

int CoinBalance::Sum(int a, int b) {
  const int64_t sum = int64_t(a) + int64_t(b);
  return int(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
}

int CoinBalance::Add(int n) {
  if (n <= 0) return 0;
  User& user = Game::User();
  const int balance = user.Coins.Value();
  const int after = Sum(balance, n);
  // With 2147483600 stored, adding 100 returns 47; a full balance returns 0 and writes nothing.
  if (after == balance) return 0;
  user.Coins.SetValue(after);
  return after - balance;
}
