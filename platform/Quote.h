// What an error line quotes of a bad value: cut by nesting depth and by length, so a hostile file can
// neither overflow the stack through the message nor fill the log with one line.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace Quote {
constexpr size_t kMaxChars = 60;
constexpr int kMaxDepth = 2;

// The value as compact JSON; containers deeper than kMaxDepth show as [...] or {...}, and anything past
// maxChars is cut with "...". Never recurses deeper than kMaxDepth and never copies more than it shows.
std::string Json(const nlohmann::json& value, size_t maxChars = kMaxChars);

// A text cut to at most maxChars bytes (whole UTF-8 characters), ending in "..." when it was longer.
std::string Text(const std::string& text, size_t maxChars = kMaxChars);
}  // namespace Quote
