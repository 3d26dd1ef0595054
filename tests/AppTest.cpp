/*
 * Runs the program with chosen command lines against a scratch data folder and checks its exit
 * codes: 0 for a normal run or help, 2 for bad arguments, 3 when the folder's lock is already
 * held.
 */
#include <string>

#include <gtest/gtest.h>

#include "RunProgram.h"
#include "ScratchDir.h"
#include "platform/InstanceLock.h"

namespace {
int RunDouseWith(const std::vector<std::string>& args) { return RunDouse(args).code; }
}  // namespace

TEST(App, SecondInstanceOnTheSameDataFolderIsRefused) {
  ScratchDir dir;
  InstanceLock held;
  ASSERT_TRUE(held.Acquire(dir.Dir()));
  EXPECT_EQ(RunDouseWith({"--headless", "--frames", "1", "--data-dir", dir.Dir()}), 3);
  // The same command line must succeed once the lock is released, which shows that the lock alone
  // caused the 3.
  held.Release();
  EXPECT_EQ(RunDouseWith({"--headless", "--frames", "1", "--data-dir", dir.Dir()}), 0);
}

TEST(App, FlagsAreChecked) {
  ScratchDir dir;
  struct Case { std::vector<std::string> args; int code; };
  const Case cases[] = {
      {{"--help"}, 0},
      {{"--headless", "--frames", "-1", "--data-dir", dir.Dir()}, 2},
      {{"--headless", "--seed", "12x", "--data-dir", dir.Dir()}, 2},
      {{"--headless", "--data-dir"}, 2},
      {{"--headless", "--frames", "2", "--seed", "7", "--data-dir", dir.Dir()}, 0},
      {{"--headless", "--script", dir.File("missing.txt"), "--data-dir", dir.Dir()}, 2},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(RunDouseWith(c.args), c.code) << line;
  }
}
