// Random picks from lists, drawn from a generator of this class's own (not the engine's shared one). It
// is seeded on first use with the millisecond part of the clock (or the --seed override).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

class RandomTools {
 public:
  // Uniform in 0 .. maxExclusive - 1; 0 when maxExclusive <= 1.
  static int Next(int maxExclusive);
  // Uniform in minInclusive .. maxExclusive - 1; minInclusive when the range is empty.
  static int Next(int minInclusive, int maxExclusive);
  static void Seed(int seed);

  static int PickRandomIndex(int count) { return Next(count); }

  // One element, uniformly. The list must not be empty (throws std::out_of_range).
  template <class T>
  static const T& PickRandomOne(const std::vector<T>& values) {
    RequireElements(values.size());
    return values[size_t(PickRandomIndex(int(values.size())))];
  }
  template <class T, size_t N>
  static const T& PickRandomOne(const std::array<T, N>& values) {
    RequireElements(N);
    return values[size_t(PickRandomIndex(int(N)))];
  }
  // Weighted: r uniform in 1 .. sum of weights, then WeightedIndex; the index is capped at the last value.
  template <class T>
  static const T& PickRandomOne(const std::vector<T>& values, const std::vector<int>& weights) {
    RequireElements(values.size());
    int sum = 0;
    for (int w : weights) sum += w;
    int i = sum >= 1 ? WeightedIndex(weights, Next(1, sum + 1)) : 0;
    return values[std::min(size_t(i), values.size() - 1)];
  }
  // The walk of a weighted pick for a drawn r: the first index whose weight is >= r, taking each
  // passed weight off r; 0 when none is.
  static int WeightedIndex(const std::vector<int>& weights, int r);

  // Distinct elements by a partial shuffle of the indices, at most n - 1 of them (n = count of values).
  template <class T>
  static std::vector<T> PickRandom(const std::vector<T>& values, int num_values) {
    const int n = int(values.size());
    std::vector<int> indices(size_t(std::max(n, 0)));
    for (int i = 0; i < n; i++) indices[size_t(i)] = i;
    std::vector<T> out;
    for (int i = 0; i < std::min(num_values, n - 1); i++) {
      std::swap(indices[size_t(i)], indices[size_t(Next(i, n))]);
      out.push_back(values[size_t(indices[size_t(i)])]);
    }
    return out;
  }
  template <class T, size_t N>
  static std::vector<T> PickRandom(const std::array<T, N>& values, int num_values) {
    return PickRandom(std::vector<T>(values.begin(), values.end()), num_values);
  }

 private:
  static void RequireElements(size_t n) {
    if (n == 0) throw std::out_of_range("RandomTools: a pick from an empty list");
  }
  static uint32_t NextUInt();
};
