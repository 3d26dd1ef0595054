#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/InstanceLock.h"

namespace {
struct TempDir {
  std::string path;
  TempDir() {
    char d[] = "/tmp/douse-app-XXXXXX";
    path = mkdtemp(d);
  }
  ~TempDir() { std::system(("rm -rf " + path).c_str()); }
};

int RunDouseWith(const std::string& args) {
  int rc = std::system((std::string(DOUSE_BINARY) + " " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
}  // namespace

TEST(App, SecondInstanceOnTheSameDataFolderIsRefused) {
  TempDir dir;
  InstanceLock held;
  ASSERT_TRUE(held.Acquire(dir.path));
  EXPECT_EQ(RunDouseWith("--headless --frames 1 --data-dir " + dir.path), 3);
  held.Release();
  EXPECT_EQ(RunDouseWith("--headless --frames 1 --data-dir " + dir.path), 0);
}

TEST(App, FlagsAreChecked) {
  TempDir dir;
  struct Case { std::string args; int code; };
  const Case cases[] = {
      {"--help", 0},
      {"--headless --frames -1 --data-dir " + dir.path, 2},
      {"--headless --seed 12x --data-dir " + dir.path, 2},
      {"--headless --data-dir", 2},
      {"--headless --frames 2 --seed 7 --data-dir " + dir.path, 0},
      {"--headless --script " + dir.path + "/missing.txt --data-dir " + dir.path, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(RunDouseWith(c.args), c.code) << c.args;
}
