/*
 * Parses whole texts into numbers: both parsers trim first, reject leftovers and write their
 * result only on success, so a caller's default survives a failure.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <cstdint>

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

bool NumberText::IsBlank(std::string_view s) {
  for (char c : s)
    if (!IsSpace(c)) return false;
  return true;
}

std::string_view NumberText::Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool NumberText::TryParseInt32(std::string_view s, int& out) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Checked per digit so that long inputs cannot overflow v. The limit is 2147483648, one above
    // INT32_MAX, because "-2147483648" is valid; the range check after the sign rejects the
    // positive form.
    if (v > int64_t(INT32_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  out = int(v);
  return true;
}

bool NumberText::TryParseFloat(std::string_view s, float& out) {
  s = Trim(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Parsing must end at the text's end, or "1.5x" would pass as 1.5.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  out = v;
  return true;
}
