// Adding coins. A balance, or a total of coins on its way to one, stops at the largest number the store
// keeps (a 32-bit integer) instead of wrapping round to a negative: every place that adds coins goes
// through here.
#pragma once
#include <climits>

namespace CoinBalance {
constexpr int kMax = INT_MAX;

// a + b, stopping at the ends of the integers instead of wrapping.
int Sum(int a, int b);
// Adds `n` (> 0) coins to the player's stored balance, stopping at kMax; returns how many were added.
int Add(int n);
}  // namespace CoinBalance
