/*
 * Compares rendered strings with the literal text they must give, then checks how a placeholder
 * without an argument is handled. The second test reads the captured log, so it clears the log
 * before formatting and ends the quiet mode after counting.
 */
#include "platform/Format.h"

#include <gtest/gtest.h>

#include "platform/Log.h"

TEST(Format, RendersPlaceholdersAndValues) {
  struct Case {
    std::string actual, expected;
  };
  const std::string name = "house";
  // In "{{{0}}}" the outer doubled braces become single ones around the placeholder, so 5 gives
  // {5}. A float prints at its own precision: 0.1f is 0.1, not the longer digits of the double it
  // widens to.
  const Case cases[] = {
      {Format("Level/{0}_LevelRef_{1}", "a", 3), "Level/a_LevelRef_3"},
      {Format("{0}_{1}", name, 7), "house_7"},
      {Format("{1}{0}{1}", "a", "b"), "bab"},
      {Format("{0} {1} {2} {3}", 1.5f, 3.0f, 0.1f, 0.1), "1.5 3 0.1 0.1"},
      {Format("{0} {1}", -2.25, 100000.0f), "-2.25 100000"},
      {Format("{0}/{1}", true, false), "True/False"},
      {Format("{0}{1}", -12, 4000000000u), "-124000000000"},
      {Format("{{0}} {{{0}}} }}{{", 5), "{0} {5} }{"},
      {Format("{0 {x} {} a}b {", 1), "{0 {x} {} a}b {"},
      {Format("关卡 {0}：{1}", "森林", 2), "关卡 森林：2"},
      {Format("no placeholders"), "no placeholders"},
      {ToString(-42), "-42"},
      {ToString(2.5f), "2.5"},
      {ToString(3.0f), "3"},
      {ToString(0.3f), "0.3"},
      {ToString(1e-7f), "1e-07"},
      {ToString(0.0001f), "0.0001"},
      {ToString(123456.7f), "123456.7"},
      {ToString(1e20), "1e+20"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, MissingArgumentIsKeptAndLoggedOnce) {
  Log::SetQuiet(true);
  Log::ClearCaptured();
  // Each format string is reported once per process: a fresh one per run.
  static int run = 0;
  const std::string suffix = " #" + std::to_string(run++);
  // Two values are passed, so {2} has no argument and must stay in the text as written.
  const std::string format = "{0} has {2} of {1}" + suffix;
  EXPECT_EQ(Format(format, "box", 3), "box has {2} of 3" + suffix);
  EXPECT_EQ(Format(format, "box", 4), "box has {2} of 4" + suffix);
  int errors = 0;
  for (const auto& [level, line] : Log::Captured()) {
    // The search is for the unrendered format, which both calls share although their results
    // differ.
    if (level == LogLevel::Error && line.find(format) != std::string::npos) ++errors;
  }
  EXPECT_EQ(errors, 1);
  Log::SetQuiet(false);
}
