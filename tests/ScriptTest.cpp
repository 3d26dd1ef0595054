/*
 * Checks the script language at two levels: the parser, lookup and comparison called directly,
 * then the game binary run as a child process on a script file. A parse failure carries code 2 and
 * a message that starts with the script's name and line. The child's exit code tells the outcomes
 * apart: 0 for a script that passed, 1 for an expectation that did not hold, 2 for a script or an
 * argument it could not use.
 */
#include <string>

#include <gtest/gtest.h>

#include "RunProgram.h"
#include "ScratchDir.h"
#include "platform/ScriptRunner.h"

namespace {
// Runs the game binary headless on a script; returns the exit code and collects stderr.
int RunScript(const std::string& script, std::string& err, const std::vector<std::string>& extra = {}) {
  ScratchDir dir;
  std::vector<std::string> args{"--headless", "--data-dir", dir.File("data"), "--script", dir.Write("s.txt", script)};
  // Extras go last, so a test can add a second --script, which is the one the program then reads.
  args.insert(args.end(), extra.begin(), extra.end());
  ProgramRun run = RunDouse(args);
  err = run.err;
  return run.code;
}
}  // namespace

TEST(Script, ParseErrorsNameTheLine) {
  struct Case { const char* text; const char* expected; };
  const Case cases[] = {
      {"wait 1\njump 3\n", "s:2: unknown verb \"jump\""},
      {"# c\n\ndown 10\n", "s:3: down takes 2 argument(s), got 1"},
      {"frames x\n", "s:1: frames: \"x\" is not a number"},
      {"expect a ~ 1\n", "s:1: expect: unknown comparison"},
      {"expect a == \"open\n", "s:1: a quote is not closed"},
      {"wait -1\n", "s:1: wait: \"-1\" is not a number from 0 to 35791394"},
      // Numbers beyond a double, or beyond what the verb can count, are refused before any conversion.
      {"wait 1e309\n", "s:1: wait: \"1e309\" is not a number from 0 to 35791394"},
      {"wait 35791395\n", "s:1: wait: \"35791395\" is not a number from 0"},
      {"frames 2147483648\n", "s:1: frames: \"2147483648\" is not a number from 0 to 2147483647"},
      {"down 1e39 5\n", "s:1: down: \"1e39\" is not a number"},
      {"level 1e309\n", "s:1: level: expects a level number: \"1e309\" is not a number from 1 to 2147483647"},
      {"level 0\n", "s:1: level: expects a level number"},
      {"waitwin 1e309\n", "s:1: waitwin: expects a number of seconds: \"1e309\""},
      {"waitwin 1e-400\n", "s:1: waitwin: expects a number of seconds: \"1e-400\""},
      {"expect a == 1e400\n", "s:1: expect: \"1e400\" is not a number"},
  };
  for (const Case& c : cases) {
    try {
      ScriptRunner::Parse(c.text, "s");
      // Reached only when Parse accepts the text, which fails the case.
      ADD_FAILURE() << c.text;
    } catch (const ScriptFailure& f) {
      EXPECT_EQ(f.code, 2);
      EXPECT_NE(f.message.find(c.expected), std::string::npos) << f.message;
    }
  }
}

TEST(Script, AnErrorQuotesAHugeWordCut) {
  const std::string verb(1 << 20, 'v');
  try {
    ScriptRunner::Parse("wait 1\n" + verb + " 1\n", "s");
    ADD_FAILURE() << "a 1 MB verb was taken";
  } catch (const ScriptFailure& f) {
    // rfind from position 0 can match only at the start, so this is a prefix test; the failure
    // output is cut to keep a megabyte out of the log.
    EXPECT_EQ(f.message.rfind("s:2: unknown verb \"vvv", 0), 0u) << f.message.substr(0, 80);
    EXPECT_LT(f.message.size(), 120u);
  }
}

TEST(Script, LookupAndCompare) {
  auto dump = nlohmann::json::parse(R"({"houses": [{"out": true, "water": 12}], "GameState": "Gaming"})");
  // Dots separate the steps of a path, and a number picks an array element; an index past the end
  // gives an empty result instead of throwing.
  EXPECT_EQ(*ScriptRunner::Lookup(dump, "houses.0.water"), 12);
  EXPECT_FALSE(ScriptRunner::Lookup(dump, "houses.1.water"));
  EXPECT_TRUE(ScriptRunner::Compare(12, ">=", 12.0));
  EXPECT_TRUE(ScriptRunner::Compare(true, "==", true));
  // Values of different types compare as unequal, not as an error.
  EXPECT_FALSE(ScriptRunner::Compare("Gaming", "==", 1));
  EXPECT_TRUE(ScriptRunner::Compare("Gaming", "!=", "Hall"));
}

TEST(Script, BinaryRunsAndReportsFailures) {
  std::string err;
  // 25 s at 60 frames a second is frame 1500. The last expectation could not hold, so exit code 0
  // also shows that quit ends the script before it.
  EXPECT_EQ(RunScript("wait 25\nexpect time >= 25\nexpect frame == 1500\nquit\nexpect time < 0\n", err), 0) << err;
  EXPECT_EQ(RunScript("frames 3\nexpect frame == 4\n", err), 1);
  EXPECT_NE(err.find("s.txt:2: expect frame == 4"), std::string::npos) << err;
  EXPECT_NE(err.find("actual 3"), std::string::npos) << err;
  EXPECT_EQ(RunScript("bogus\n", err), 2);
  EXPECT_EQ(RunScript("level 1e309\n", err), 2) << err;  // was an uncaught out_of_range
  EXPECT_NE(err.find("s.txt:1: level: expects a level number"), std::string::npos) << err;
  EXPECT_EQ(RunScript("", err, {"--script", "/"}), 2) << err;  // a folder is no (empty) script
  EXPECT_NE(err.find("/: cannot read the script"), std::string::npos) << err;
  EXPECT_EQ(RunScript("", err, {"--frames", "x"}), 2);
  EXPECT_EQ(RunScript("", err, {"--frobnicate"}), 2);
}
