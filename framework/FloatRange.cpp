/*
 * Reads a range from text by cutting at the first two dashes, without checking that Min is below
 * Max.
 */
#include "framework/FloatRange.h"

#include <stdexcept>
#include <string_view>

#include "platform/NumberText.h"

FloatRange FloatRange::Parse(const std::string& s) {
  std::string_view text = s;
  size_t dash = text.find('-');
  if (dash == std::string_view::npos) throw std::invalid_argument("FloatRange: no \"-\" in \"" + s + "\"");
  std::string_view first = text.substr(0, dash);
  std::string_view rest = text.substr(dash + 1);
  // Without a second dash this takes the whole rest; "1.5-3-9" gives 1.5 and 3, and the 9 is
  // ignored.
  std::string_view second = rest.substr(0, rest.find('-'));
  FloatRange r;
  if (!NumberText::TryParseFloat(first, r.Min) || !NumberText::TryParseFloat(second, r.Max))
    throw std::invalid_argument("FloatRange: \"" + s + "\" is not two numbers joined by \"-\"");
  return r;
}
