// Equality of ranges by their Min alone, within 0.0001; the hash is that of Min. Serves as both the
// hasher and the equality of an unordered container.
#pragma once
#include <cmath>
#include <functional>

#include "framework/FloatRange.h"

struct FloatRangeCompare {
  static bool Equals(const FloatRange& a, const FloatRange& b) { return std::fabs(a.Min - b.Min) < 0.0001f; }
  static size_t GetHashCode(const FloatRange& r) { return std::hash<float>()(r.Min); }
  bool operator()(const FloatRange& a, const FloatRange& b) const { return Equals(a, b); }
  size_t operator()(const FloatRange& r) const { return GetHashCode(r); }
};
