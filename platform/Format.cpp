/*
 * Builds texts from numbered placeholders and turns floating-point numbers into their shortest
 * exact form. Arguments arrive already converted to text, so FormatList only scans the format
 * string once and copies pieces to the output. Inserted text is not scanned again, so braces
 * inside an argument stay as they are. Every float and double, as an argument or through ToString,
 * goes through ShortestFloat.
 */
#include "platform/Format.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <set>

#include "platform/Log.h"

namespace {

template <typename F>
std::string ShortestFloat(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buffer[128];
  // Shortest digits that read back as the same value; plain decimals for everyday magnitudes
  // ("100000", not "1e+05"), exponents only for the very large and very small.
  F magnitude = std::fabs(v);
  // Zero is named separately because it lies below the 1e-5 limit. So 0.00001 stays plain, while
  // 1e15 is written "1e+15".
  bool plain = magnitude == 0 || (magnitude >= F(1e-5) && magnitude < F(1e15));
  auto result = plain ? std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed)
                      : std::to_chars(buffer, buffer + sizeof buffer, v);
  // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
  return std::string(buffer, result.ptr);
}

// A wrong format string is usually rendered every frame: report each one once.
void ReportMissingArgument(std::string_view format, std::string_view placeholder, size_t argCount) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> reported;
  {
    std::lock_guard lock(mutex);
    // Keyed by the format string alone: with two placeholders lacking arguments, only the first is
    // named. Beyond 1000 remembered strings, new ones are logged each time.
    if (reported.count(format)) return;
    if (reported.size() < 1000) reported.emplace(format);
  }
  Log::Error("Format: placeholder " + std::string(placeholder) + " has no argument (" +
             std::to_string(argCount) + " given) in \"" + std::string(format) + "\"");
}

}  // namespace

FormatArg::FormatArg(float v) : m_text(ShortestFloat(v)) {}
FormatArg::FormatArg(double v) : m_text(ShortestFloat(v)) {}

std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16);
  const FormatArg* argv = args.begin();
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '{') {
      // "{{0}}" therefore comes out as "{0}": the pair is consumed before the digits could be read
      // as a placeholder.
      if (i + 1 < format.size() && format[i + 1] == '{') {
        out += '{';
        i += 2;
        continue;
      }
      // {N}: digits only; anything else is kept as plain text.
      size_t j = i + 1;
      size_t index = 0;
      bool overflow = false;
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
        index = index * 10 + size_t(format[j] - '0');
        // The flag stays set, so a long run of digits whose index wraps round to a small number
        // still cannot pick an argument.
        if (index > 1000000) overflow = true;
        ++j;
      }
      // "{}" and "{x}" fail this test: only the brace is copied, and scanning goes on at the next
      // character.
      if (j > i + 1 && j < format.size() && format[j] == '}') {
        std::string_view placeholder = format.substr(i, j + 1 - i);
        if (!overflow && index < args.size()) {
          out += argv[index].Text();
        } else {
          ReportMissingArgument(format, placeholder, args.size());
          out += placeholder;
        }
        i = j + 1;
        continue;
      }
      out += c;
      ++i;
      continue;
    }
    if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
      out += '}';
      i += 2;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

std::string ToString(int v) { return std::to_string(v); }
std::string ToString(float v) { return ShortestFloat(v); }
std::string ToString(double v) { return ShortestFloat(v); }
