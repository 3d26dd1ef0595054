#include "platform/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

#include "ScratchDir.h"
#include "platform/InstanceLock.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// A scratch data dir; the store is closed and the log made quiet for the test's lifetime.
class TempDataDir {
 public:
  TempDataDir() : m_dir(m_scratch.Dir()) {
    PrefStore::Close();
    Log::SetQuiet(true);
    Log::ClearCaptured();
  }
  ~TempDataDir() {
    PrefStore::Close();
    Log::SetQuiet(false);
  }
  const std::string& Dir() const { return m_dir; }
  std::string File() const { return m_dir + "/prefs.sqlite3"; }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  ScratchDir m_scratch;
  std::string m_dir;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Kills and reaps a forked child however the test leaves.
class Child {
 public:
  explicit Child(pid_t pid) : m_pid(pid) {}
  ~Child() {
    if (m_pid > 0) Kill();
  }
  int Kill() {
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
    return status;
  }

 private:
  pid_t m_pid;
};

const std::string kNastyKey = "a'; DROP TABLE prefs;--";

}  // namespace

TEST(PrefStore, EveryKindRoundTripsAndSurvivesReopen) {
  TempDataDir data;
  const std::pair<std::string, int> ints[] = {{"zero", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {kNastyKey, -7}};
  const std::pair<std::string, float> floats[] = {
      {"half", 0.5f}, {"tiny", 1e-30f}, {"big", std::numeric_limits<float>::max()},
      {"neg", -3.25f}, {"inf", std::numeric_limits<float>::infinity()}, {"third", 1.0f / 3.0f}};
  const std::pair<std::string, std::string> strings[] = {
      {"empty", ""},
      {"关卡", "森林 ✓ ñ"},
      {"quote\"key;", kNastyKey},
      {"nul", std::string("a\0b", 3)},
      {"long", std::string(10000, 'x')}};

  PrefStore::Open(data.Dir());
  ASSERT_EQ(PrefStore::Path(), data.File());
  for (const auto& [k, v] : ints) PrefStore::SetInt(k, v);
  for (const auto& [k, v] : floats) PrefStore::SetFloat(k, v);
  for (const auto& [k, v] : strings) PrefStore::SetString(k, v);

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "while open" : "after reopening");
    for (const auto& [k, v] : ints) EXPECT_EQ(PrefStore::GetInt(k, 99), v) << k;
    for (const auto& [k, v] : floats) EXPECT_EQ(PrefStore::GetFloat(k, 99), v) << k;
    for (const auto& [k, v] : strings) EXPECT_EQ(PrefStore::GetString(k, "def"), v) << k;
    EXPECT_EQ(PrefStore::Keys().size(), std::size(ints) + std::size(floats) + std::size(strings));
    PrefStore::Close();
    PrefStore::Open(data.Dir());
  }
  EXPECT_TRUE(Log::Captured().empty()) << Log::Captured().front().second;
}

TEST(PrefStore, KindsAreSeparateAndSetsReplace) {
  TempDataDir data;
  PrefStore::OpenInMemory();
  EXPECT_EQ(PrefStore::GetInt("absent", 5), 5);
  EXPECT_EQ(PrefStore::GetFloat("absent", 1.5f), 1.5f);
  EXPECT_EQ(PrefStore::GetString("absent", "d"), "d");
  EXPECT_FALSE(PrefStore::HasKey("absent"));

  PrefStore::SetFloat("k", 2.5f);
  EXPECT_EQ(PrefStore::GetInt("k", 7), 7);
  EXPECT_EQ(PrefStore::GetString("k", "d"), "d");
  EXPECT_EQ(PrefStore::GetFloat("k"), 2.5f);

  PrefStore::SetInt("k", 3);
  EXPECT_EQ(PrefStore::GetFloat("k", -1), -1);
  EXPECT_EQ(PrefStore::GetInt("k"), 3);
  PrefStore::SetString("k", "3");
  EXPECT_EQ(PrefStore::GetInt("k", -1), -1);
  EXPECT_EQ(PrefStore::GetString("k"), "3");
  EXPECT_EQ(PrefStore::Keys(), std::vector<std::string>{"k"});
}

TEST(PrefStore, DeleteKeyDeleteAllAndSortedKeys) {
  TempDataDir data;
  PrefStore::OpenInMemory();
  for (const char* k : {"b", "a", "c", "B"}) PrefStore::SetInt(k, 1);
  EXPECT_EQ(PrefStore::Keys(), (std::vector<std::string>{"B", "a", "b", "c"}));
  PrefStore::DeleteKey("a");
  PrefStore::DeleteKey("never there");
  EXPECT_FALSE(PrefStore::HasKey("a"));
  EXPECT_TRUE(PrefStore::HasKey("b"));
  PrefStore::DeleteAll();
  EXPECT_TRUE(PrefStore::Keys().empty());
  PrefStore::SetInt("after", 2);
  EXPECT_EQ(PrefStore::GetInt("after"), 2);
}

TEST(PrefStore, BeforeOpenKeepsValuesInMemoryAndWarnsOnce) {
  TempDataDir data;
  EXPECT_FALSE(PrefStore::IsOpen());
  EXPECT_EQ(PrefStore::GetInt("x", 4), 4);
  PrefStore::SetInt("x", 3);
  PrefStore::SetString("y", "z");
  EXPECT_EQ(PrefStore::GetInt("x", 4), 3);
  int warnings = 0;
  for (const auto& [level, line] : Log::Captured()) warnings += level == LogLevel::Warning;
  EXPECT_EQ(warnings, 1);
  PrefStore::Open(data.Dir());
  EXPECT_FALSE(PrefStore::HasKey("x"));  // nothing was written to disk
}

TEST(PrefStore, UnreadableStoreIsMovedAside) {
  // A valid database whose prefs table is not ours: same-length edit of the schema text in the file.
  auto wrongSchema = [](const TempDataDir& data) {
    PrefStore::Open(data.Dir());
    PrefStore::SetInt("old", 1);
    PrefStore::Close();
    std::string bytes = ReadFile(data.File());
    size_t at = bytes.find("value NOT NULL");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 5, "worth");
    WriteFile(data.File(), bytes);
  };
  auto garbage = [](const TempDataDir& data) {
    std::string bytes;
    for (int i = 0; i < 600; ++i) bytes += "not a database ";
    WriteFile(data.File(), bytes);
  };
  const std::pair<const char*, std::function<void(const TempDataDir&)>> cases[] = {
      {"garbage bytes", garbage}, {"wrong schema", wrongSchema}};

  for (const auto& [name, spoil] : cases) {
    SCOPED_TRACE(name);
    TempDataDir data;
    spoil(data);
    const std::string spoiled = ReadFile(data.File());
    Log::ClearCaptured();

    PrefStore::Open(data.Dir());
    const std::vector<std::string> entries = data.Entries();
    std::string aside;
    for (const std::string& e : entries) {
      if (std::regex_match(e, std::regex(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6})"))) aside = e;
    }
    ASSERT_FALSE(aside.empty()) << ::testing::PrintToString(entries);
    EXPECT_EQ(ReadFile(data.Dir() + "/" + aside), spoiled);
    EXPECT_TRUE(Log::CapturedContains(LogLevel::Warning, data.File()));
    EXPECT_TRUE(Log::CapturedContains(LogLevel::Warning, data.Dir() + "/" + aside));

    EXPECT_EQ(PrefStore::Path(), data.File());
    EXPECT_TRUE(PrefStore::Keys().empty());
    PrefStore::SetInt("fresh", 2);
    PrefStore::Close();
    Log::ClearCaptured();
    PrefStore::Open(data.Dir());
    EXPECT_EQ(PrefStore::GetInt("fresh"), 2);
    EXPECT_TRUE(Log::Captured().empty());
  }
}

TEST(PrefStore, KilledWriterLosesNothingItHadSet) {
  TempDataDir data;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(pipeFds[0]);
    PrefStore::Open(data.Dir());
    for (int i = 0; i < 1000000; ++i) {
      PrefStore::SetInt("k" + std::to_string(i), i);
      PrefStore::SetString("s" + std::to_string(i), std::string(100, char('a' + i % 26)));
      int done = i + 1;
      if (write(pipeFds[1], &done, sizeof done) != sizeof done) break;
    }
    _exit(0);
  }
  Child child(pid);
  close(pipeFds[1]);
  int reported = 0, value = 0;
  while (reported < 300 && read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
  int status = child.Kill();
  // Everything reported before the kill landed counts too.
  while (read(pipeFds[0], &value, sizeof value) == sizeof value) reported = value;
  close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own after " << reported << " sets";
  ASSERT_GE(reported, 300);

  PrefStore::Open(data.Dir());
  EXPECT_TRUE(Log::Captured().empty()) << Log::Captured().front().second;
  for (int i = 0; i < reported; ++i) {
    ASSERT_EQ(PrefStore::GetInt("k" + std::to_string(i), -1), i);
    ASSERT_EQ(PrefStore::GetString("s" + std::to_string(i)), std::string(100, char('a' + i % 26)));
  }
}

TEST(InstanceLock, SecondInstanceIsRefusedUntilTheFirstDies) {
  TempDataDir data;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    InstanceLock lock;
    char ok = lock.Acquire(data.Dir()) ? 1 : 0;
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    for (;;) pause();  // holds the lock until killed
  }
  Child child(pid);
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, 1);

  InstanceLock second;
  EXPECT_FALSE(second.Acquire(data.Dir()));
  EXPECT_TRUE(second.HeldElsewhere());
  child.Kill();  // the OS drops a dead process's lock
  EXPECT_TRUE(second.Acquire(data.Dir())) << second.Error();
  InstanceLock third;
  EXPECT_FALSE(third.Acquire(data.Dir()));
  second.Release();
  EXPECT_TRUE(third.Acquire(data.Dir()));
}
