// The game binary plays its shipped levels headless by their own hints.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "data/AttrName.h"

namespace {

// Runs the game headless on a script, with the player put in an A/B group (0 A, 1 B, 2 C) beforehand.
int Play(const std::string& script, int group, std::string& err) {
  ScratchDir dir;
  PrefStore::Open(dir.File("data"));
  PrefStore::SetInt(AttrName::ABLevel, group);
  PrefStore::Close();
  PrefStore::OpenInMemory();
  dir.Write("s.txt", script);
  std::string cmd = std::string(DOUSE_BINARY) + " --headless --seed 1 --data-dir " + dir.File("data") + " --script " +
                    dir.File("s.txt") + " 2>" + dir.File("err.txt") + " >/dev/null";
  int rc = std::system(cmd.c_str());
  std::ifstream e(dir.File("err.txt"));
  err.assign(std::istreambuf_iterator<char>(e), {});
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(LevelPlayTest, TheFirstLevelIsWonByItsHintAndTheLevelNumberAdvances) {
  std::string err;
  int rc = Play(
      "frames 2\n"
      "expect level == \"level_1\"\n"
      "expect LevelNum == 1\n"
      "expect GameState == \"Gaming\"\n"
      "hint\n"
      "wait 8\n"
      "expect FinishNum == 1\n"
      "expect FinishCount == 1\n"
      "expect GameState == \"Result\"\n"
      "expect LevelNum == 2\n",
      1, err);
  EXPECT_EQ(rc, 0) << err;
}

// Each shipped level ships only if its own hint solves it, in both art sets.
TEST(LevelPlayTest, EveryShippedLevelIsWonByItsHintsInEveryGroup) {
  std::string script = "frames 2\n";
  for (int level = 1; level <= 6; level++) {
    script += "expect LevelID == " + std::to_string(level) + "\n";
    script += "hint\nwait 8\n";
    script += "expect GameState == \"Result\"\n";
    script += "expect LevelNum == " + std::to_string(level + 1) + "\n";
    script += "down 540 960\nup 540 960\nframes 3\n";  // the popup goes on to the next level
  }
  const char* letters[] = {"A", "B", "C"};
  for (int group = 0; group < 3; group++) {
    std::string err;
    EXPECT_EQ(Play("expect Group == \"" + std::string(letters[group]) + "\"\n" + script, group, err), 0)
        << "group " << letters[group] << ": " << err;
  }
}

}  // namespace
