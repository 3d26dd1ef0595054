#pragma once
#include <string>

struct FloatRange {
  float Min = 0;
  float Max = 0;

  float Midlle() const { return (Min + Max) / 2; }
  float Distance() const { return Max - Min; }
  // Where x lies between Min (0) and Max (1); not clamped.
  float Percent(float x) const { return (x - Min) / (Max - Min); }

  // "1.5-3": the text split at every "-", the first two pieces read as Min and Max. A negative number
  // breaks the split ("-1-2" has an empty first piece). Throws std::invalid_argument when the first two
  // pieces are not numbers.
  static FloatRange Parse(const std::string& s);
};
