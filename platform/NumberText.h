// Reading numbers out of texts the way stored and remote values are written: surrounding white space
// and one leading sign are allowed, nothing else.
#pragma once
#include <string_view>

class NumberText {
 public:
  static bool IsBlank(std::string_view s);
  static std::string_view Trim(std::string_view s);
  // A decimal 32-bit integer; false for letters, an empty text or a value beyond 32 bits.
  static bool TryParseInt32(std::string_view s, int& out);
  // A decimal float ("1.5", "-2", "3e2"); false for anything else.
  static bool TryParseFloat(std::string_view s, float& out);
};
