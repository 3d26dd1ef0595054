/*
 * Produces short, bounded quotations of JSON values and plain text. Append writes compact JSON
 * into one shared string and stops descending once the depth or the length budget is spent; Text
 * then makes the exact cut and adds the dots.
 */
#include "platform/Quote.h"

namespace {
using nlohmann::json;

// The length of text cut to at most n bytes without splitting a UTF-8 character.
size_t CharBoundary(const std::string& text, size_t n) {
  // Also keeps the index below in bounds. Past here text[n] is the first byte dropped; while it is
  // a continuation byte the cut moves back, so "é" (two bytes) cut at 1 gives 0.
  if (n >= text.size()) return text.size();
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

void Append(const json& v, int depth, size_t limit, std::string& out) {
  if (out.size() > limit) return;
  switch (v.type()) {
    case json::value_t::object: {
      // With a depth of 2, [[[1]]] comes out as [[[...]]].
      if (depth <= 0) {
        out += v.empty() ? "{}" : "{...}";
        return;
      }
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end() && out.size() <= limit; ++it) {
        if (!first) out += ',';
        first = false;
        Append(json(it.key().substr(0, CharBoundary(it.key(), limit))), depth - 1, limit, out);
        out += ':';
        Append(it.value(), depth - 1, limit, out);
      }
      out += '}';
      return;
    }
    case json::value_t::array: {
      if (depth <= 0) {
        out += v.empty() ? "[]" : "[...]";
        return;
      }
      out += '[';
      bool first = true;
      for (auto it = v.begin(); it != v.end() && out.size() <= limit; ++it) {
        if (!first) out += ',';
        first = false;
        Append(*it, depth - 1, limit, out);
      }
      out += ']';
      return;
    }
    case json::value_t::string: {
      const std::string& s = v.get_ref<const std::string&>();
      // Cutting before the dump keeps a huge string from being escaped in full. The replace
      // handler substitutes invalid UTF-8, where the default one would throw.
      out += json(s.substr(0, CharBoundary(s, limit + 1))).dump(-1, ' ', false, json::error_handler_t::replace);
      return;
    }
    default:
      out += v.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}
}  // namespace

std::string Quote::Json(const nlohmann::json& value, size_t maxChars) {
  std::string out;
  Append(value, kMaxDepth, maxChars, out);
  return Text(out, maxChars);
}

std::string Quote::Text(const std::string& text, size_t maxChars) {
  if (text.size() <= maxChars) return text;
  // Room for the dots is taken from the limit: 61 ASCII bytes at a limit of 60 become 57 plus
  // "...".
  return text.substr(0, CharBoundary(text, maxChars > 3 ? maxChars - 3 : 0)) + "...";
}
