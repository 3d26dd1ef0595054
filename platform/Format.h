// Numbered-placeholder formatting for the game's texts: Format("Level/{0}_LevelRef_{1}", "a", 3).
// "{{" and "}}" are literal braces. A placeholder without an argument is left in the text as is and
// logged once per format string.
#pragma once
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

// One argument, already turned into its text.
class FormatArg {
 public:
  FormatArg(const std::string& text) : m_text(text) {}
  FormatArg(std::string_view text) : m_text(text) {}
  FormatArg(const char* text) : m_text(text ? text : "") {}
  FormatArg(char c) : m_text(1, c) {}
  FormatArg(bool b) : m_text(b ? "True" : "False") {}
  FormatArg(float v);
  FormatArg(double v);
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FormatArg(T v) : m_text(std::to_string(v)) {}

  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

std::string FormatList(std::string_view format, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatList(format, {FormatArg(args)...});
}

std::string ToString(int v);
template <std::integral T>
  requires(!std::same_as<T, int> && !std::same_as<T, bool>)
std::string ToString(T v) {
  return std::to_string(v);
}
// The shortest text that reads back as the same value: 1.5 -> "1.5", 3.0 -> "3", 0.1f -> "0.1".
std::string ToString(float v);
std::string ToString(double v);
