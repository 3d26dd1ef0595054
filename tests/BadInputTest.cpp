// Hostile input given to the game binary itself: each case once crashed, hung or lost what was saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <thread>

#include "RunProgram.h"
#include "ScratchDir.h"
#include "platform/PrefStore.h"
#include "platform/TerminationSignal.h"

namespace {

// Runs douse headless on a script in a data folder of the scratch dir.
int RunGame(const ScratchDir& dir, const std::string& script, std::string& err) {
  ProgramRun run = RunDouse({"--headless", "--data-dir", dir.File("data"), "--script", dir.Write("s.txt", script)});
  err = run.err;
  return run.code;
}

TEST(BadInput, ServiceDocumentsThatCannotBeReadAreSkipped) {
  struct Case {
    const char* what;
    std::function<void(const ScratchDir&)> make;
    const char* says;
  } cases[] = {
      // A number beyond a double was an uncaught exception: exit 134 at every start.
      {"number beyond a double",
       [](const ScratchDir& d) { d.Write("data/services.json", R"({"analytics":{"ready":true,"values":{"a":1e400}}})"); },
       "services.json:1:42: number overflow parsing '1e400'"},
      // A pipe blocked the start for ever.
      {"a pipe", [](const ScratchDir& d) { mkfifo(d.File("data/services.json").c_str(), 0600); },
       "services.json: not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::filesystem::create_directories(dir.File("data"));
    c.make(dir);
    std::string err;
    EXPECT_EQ(RunGame(dir, "frames 2\n", err), 0) << err;
    // Once: the analytics stand-in reads the same file for its own values, and said it again.
    const size_t first = err.find(c.says);
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find(c.says, first + 1), std::string::npos) << "logged twice:\n" << err;
  }
}

TEST(BadInput, APointerFarOffTheScreenDoesNotFreezeTheGame) {
  ScratchDir dir;
  std::string err;
  // The dig walk stepped 0.3 units at a time to a point past float precision, and never got there.
  EXPECT_EQ(RunGame(dir, "frames 2\ndown 500 900\nmove 1e9 1e9\nmove -1e30 5\nup 1e9 1e9\nframes 2\n", err), 0) << err;
}

TEST(BadInput, ATerminationSignalEndsTheRun) {
  ScratchDir dir;
  dir.Write("s.txt", "wait 100000\n");
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::string data = dir.File("data"), script = dir.File("s.txt");
    execl(DOUSE_BINARY, DOUSE_BINARY, "--headless", "--data-dir", data.c_str(), "--script", script.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // Signalled once it is playing (its log says so), it stops within the grace time.
  for (int i = 0; i < 200 && !std::filesystem::exists(dir.File("data/douse.log")); i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::kill(pid, SIGTERM);
  int status = 0;
  auto start = std::chrono::steady_clock::now();
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
      ::kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "still running 20 s after SIGTERM";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(WIFEXITED(status)) << status;
}

TEST(BadInput, ATerminationSignalEndsEvenAStuckFrame) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    TerminationSignal::Install();
    ::raise(SIGTERM);
    volatile int spin = 0;
    for (;;) spin = spin + 1;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

TEST(BadInput, AStoreThatCannotBeOpenedIsShownToThePlayer) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.File("data/prefs.sqlite3"));  // a folder in the store's place
  std::string err;
  EXPECT_EQ(RunGame(dir, "frames 3\nexpect StoreNotice != \"\"\n", err), 0) << err;  // on the screen
  EXPECT_NE(err.find("progress will not be saved this time"), std::string::npos) << err;  // and on stderr
}

TEST(BadInput, AStoredLevelNumberOfTheWrongKindIsTheFirstLevel) {
  ScratchDir dir;
  PrefStore::Open(dir.File("data"));
  PrefStore::SetInt("Coins", 5);
  PrefStore::Close();
  PrefStore::OpenInMemory();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("data/prefs.sqlite3").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES('LevelNum', 'int', 'abc')", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  std::string err;
  // 'abc' was read as 0, which put the player on the last level of the table.
  EXPECT_EQ(RunGame(dir, "frames 3\nexpect CurrentLevel == 1\n", err), 0) << err;
  EXPECT_NE(err.find("LevelNum is stored as kind int, value 'abc'"), std::string::npos) << err;
}

}  // namespace
