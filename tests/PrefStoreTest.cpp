#include "platform/PrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

#include "ScratchDir.h"
#include "framework/IntListAttrValue.h"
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
  EXPECT_EQ(PrefStore::GetString("k", "d"), "d");
  EXPECT_EQ(PrefStore::GetInt("k"), 3);
  PrefStore::SetString("k", "x3");
  EXPECT_EQ(PrefStore::GetInt("k", -1), -1);
  EXPECT_EQ(PrefStore::GetString("k"), "x3");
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

// A data folder that cannot be written keeps its lock file of an earlier run: the game still starts
// there (and reads the store read-only) and a second one is still refused; the lock could not be opened
// for writing, so no game started at all. Root writes anywhere, so the instances run as nobody. Such a
// folder without a lock file cannot be locked: the refusal names that it cannot be written, not a
// missing file.
TEST(InstanceLock, AFolderThatCannotBeWrittenIsStillLocked) {
  TempDataDir data, bare;
  {
    InstanceLock earlier;
    ASSERT_TRUE(earlier.Acquire(data.Dir())) << earlier.Error();
  }
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(data.Dir(), readOnly);
  fs::permissions(bare.Dir(), readOnly);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    InstanceLock first, second, none;
    if (!first.Acquire(data.Dir())) _exit(4);
    if (second.Acquire(data.Dir()) || !second.HeldElsewhere()) _exit(5);
    _exit(!none.Acquire(bare.Dir()) && none.Error().find(std::strerror(EACCES)) != std::string::npos ? 0 : 6);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  fs::permissions(data.Dir(), fs::perms::owner_all);
  fs::permissions(bare.Dir(), fs::perms::owner_all);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "4: the first was refused, 5: the second was let in, 6: a folder without a lock file was not "
         "refused for what it is";
}

namespace {
// Writes rows into the store file behind PrefStore's back, as another program (or a damaged disk) could.
void WriteRawRows(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

int Warnings() {
  int n = 0;
  for (const auto& [level, line] : Log::Captured()) n += level == LogLevel::Warning;
  return n;
}
}  // namespace

TEST(PrefStore, ValuesOfTheWrongKindReadAsAbsentWithOneWarning) {
  struct Case {
    const char* row;     // kind, value as SQL
    const char* read;    // which getter
    const char* quoted;  // what the warning keeps of the row
  } cases[] = {
      {"'int', 'abc'", "int", "value 'abc'"},             // was 0: level 15 for a player on level 1
      {"'int', 99999999999", "int", "value 99999999999"},  // was 1215752191
      {"'int', 7.9", "int", "value 7.9"},                  // was 7
      {"'string', 'lots'", "int", "kind string"},
      {"'float', 'x'", "float", "value 'x'"},
      {"'float', 1e300", "float", "value 1000000"},       // beyond a float
      {"'string', 5", "string", "value 5"},
      {"'string', x'00ff'", "string", "a blob of 2 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    TempDataDir data;
    PrefStore::Open(data.Dir());
    PrefStore::Close();
    WriteRawRows(data.File(), std::string("INSERT INTO prefs VALUES('LevelNum', ") + c.row + ")");
    PrefStore::Open(data.Dir());
    Log::ClearCaptured();
    if (std::string(c.read) == "int") {
      EXPECT_EQ(PrefStore::GetInt("LevelNum", 1), 1);
    } else if (std::string(c.read) == "float") {
      EXPECT_EQ(PrefStore::GetFloat("LevelNum", 1.5f), 1.5f);
    } else if (std::string(c.read) == "string") {
      EXPECT_EQ(PrefStore::GetString("LevelNum", "d"), "d");
    }
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(Log::CapturedContains(LogLevel::Warning, "LevelNum is stored as "));
    EXPECT_TRUE(Log::CapturedContains(LogLevel::Warning, c.quoted)) << Log::Captured().front().second;
  }
}

// A number is the player's number whatever kind another program stored it with.
TEST(PrefStore, ANumberStoredAsTextOrAnotherKindReadsAsTheNumber) {
  const struct {
    const char* row;
    int asInt;      // what GetInt reads, 99 for absent
    float asFloat;  // what GetFloat reads, 99 for absent
  } cases[] = {
      {"'string', '12'", 12, 12},        {"'string', ' -3 '", -3, -3}, {"'int', '15'", 15, 15},
      {"'float', 4.0", 4, 4},            {"'int', 6", 6, 6},           {"'string', '2.5'", 99, 2.5f},
      {"'string', '12abc'", 99, 99},     {"'string', ''", 99, 99},     {"'string', '99999999999'", 99, 99999999999.0f},
      {"'string', '0x10'", 99, 99},      {"'string', 'nan'", 99, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    TempDataDir data;
    PrefStore::Open(data.Dir());
    PrefStore::Close();
    WriteRawRows(data.File(), std::string("INSERT INTO prefs VALUES('Coins', ") + c.row + ")");
    PrefStore::Open(data.Dir());
    EXPECT_EQ(PrefStore::GetInt("Coins", 99), c.asInt);
    EXPECT_EQ(PrefStore::GetFloat("Coins", 99), c.asFloat);
  }
}

namespace {
// The rows kept aside in a store file: key, kind and value as text.
std::vector<std::string> AsideRows(const std::string& file) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, quote(value) FROM prefs_aside ORDER BY rowid", -1, &st, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < 3; i++) row += std::string(i ? " " : "") + reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      rows.push_back(row);
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}
}  // namespace

// A row no read can use is not lost when its owner writes its default over it: the row is kept in
// prefs_aside first, in the same commit, and only once; a read alone writes nothing.
TEST(PrefStore, AnUnreadableRowIsKeptAsideBeforeItIsReplaced) {
  TempDataDir data;
  PrefStore::Open(data.Dir());
  PrefStore::Close();
  WriteRawRows(data.File(),
               "INSERT INTO prefs VALUES('Coins', 'int', 'lots'), ('UserName', 'string', 42), ('Keys', 'int', 'x')");
  for (int run = 0; run < 2; run++) {
    PrefStore::Open(data.Dir());
    EXPECT_EQ(PrefStore::GetInt("Coins", 0), 0);
    EXPECT_EQ(PrefStore::GetString("UserName", ""), "");
    EXPECT_EQ(PrefStore::GetInt("Keys", 0), 0);
    PrefStore::Close();
  }
  EXPECT_TRUE(AsideRows(data.File()).empty()) << "reads alone keep the rows as they are";

  PrefStore::Open(data.Dir());
  EXPECT_EQ(PrefStore::GetInt("Coins", 0), 0);
  EXPECT_EQ(PrefStore::GetString("UserName", ""), "");
  Log::ClearCaptured();
  PrefStore::SetInt("Coins", 0);
  PrefStore::SetString("UserName", "");
  PrefStore::SetInt("Coins", 5);  // replaced again: kept once
  EXPECT_TRUE(Log::CapturedContains(LogLevel::Warning, "kept the unreadable row of Coins"));
  PrefStore::Close();
  const std::vector<std::string> kept{"Coins int 'lots'", "UserName string 42"};
  EXPECT_EQ(AsideRows(data.File()), kept);

  PrefStore::Open(data.Dir());
  EXPECT_EQ(PrefStore::GetInt("Coins"), 5);
  EXPECT_EQ(PrefStore::GetInt("Keys", 0), 0);
  PrefStore::DeleteAll();  // clearing the store leaves what was kept aside
  PrefStore::Close();
  EXPECT_EQ(AsideRows(data.File()), kept);

  // A list read only in part is normalised, and its stored text kept.
  PrefStore::Open(data.Dir());
  PrefStore::SetString("UnlockedSkin", "3|x|5");
  IntListAttrValue owned("UnlockedSkin", "");
  owned.Init();
  EXPECT_EQ(PrefStore::GetString("UnlockedSkin"), "3|0|5");
  PrefStore::Close();
  EXPECT_EQ(AsideRows(data.File()).back(), "UnlockedSkin string '3|x|5'");
}

TEST(PrefStore, AStoreThatCannotBeOpenedKeepsValuesInMemoryAndSaysSo) {
  const std::pair<const char*, std::function<void(const TempDataDir&)>> cases[] = {
      {"a folder", [](const TempDataDir& d) { fs::create_directory(d.File()); }},
      {"a link to /dev/null", [](const TempDataDir& d) { fs::create_symlink("/dev/null", d.File()); }},
      {"a dangling link", [](const TempDataDir& d) { fs::create_symlink(d.Dir() + "/no/such/folder/x", d.File()); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    TempDataDir data;
    make(data);
    PrefStore::Open(data.Dir());
    EXPECT_TRUE(PrefStore::SavesLost());
    EXPECT_NE(PrefStore::Notice().find("will not be saved"), std::string::npos);
    EXPECT_TRUE(Log::CapturedContains(LogLevel::Error, "progress will not be saved this time"));
    PrefStore::SetInt("Coins", 5);
    EXPECT_EQ(PrefStore::GetInt("Coins"), 5);
    PrefStore::Close();
    EXPECT_FALSE(fs::is_regular_file(data.File()));  // nothing was written through it
  }
}

TEST(PrefStore, AStoreThatCannotBeWrittenIsReadReadOnly) {
  // In a folder that cannot be written, switching to the write-ahead log needed a write, so the saved
  // coins were not even read; a read-only file in a folder that can be written was taken for a store
  // that saves, whose every write then failed unseen; and a folder whose name holds '#', '?' or '%' was
  // read as another file (the store is then opened by a URI). Root writes anywhere, so the reader runs
  // as nobody.
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms readOnlyFolder = readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  const struct {
    const char* name;
    bool folderReadOnly;
    const char* folder;  // the data folder in the scratch folder
  } cases[] = {{"file and folder read-only", true, "data"},
               {"the file read-only", false, "data"},
               {"file and folder read-only, a folder name to escape", true, "saves #2?%41"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDataDir scratch;
    const std::string dir = scratch.Dir() + "/" + c.folder, file = dir + "/prefs.sqlite3";
    PrefStore::Open(dir);
    PrefStore::SetInt("Coins", 123);
    PrefStore::Close();
    fs::permissions(file, readOnly);
    fs::permissions(scratch.Dir(), readOnlyFolder);
    fs::permissions(dir, c.folderReadOnly ? readOnlyFolder : fs::perms::all);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
      PrefStore::Open(dir);
      int got[3] = {PrefStore::GetInt("Coins", -1), PrefStore::SavesLost() ? 1 : 0, 0};
      PrefStore::SetInt("Coins", 7);
      got[2] = PrefStore::GetInt("Coins", -1);
      PrefStore::Close();
      _exit(write(report[1], got, sizeof got) == sizeof got ? 0 : 4);
    }
    close(report[1]);
    int got[3] = {};
    ssize_t n = read(report[0], got, sizeof got);
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fs::permissions(scratch.Dir(), fs::perms::owner_all);
    fs::permissions(dir, fs::perms::owner_all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(n, ssize_t(sizeof got)) << "the reader ended with " << status;
    EXPECT_EQ(got[0], 123);
    EXPECT_EQ(got[1], 1) << "the player is told that progress is not saved";
    EXPECT_EQ(got[2], 7);  // kept in memory for the run
    PrefStore::Open(dir);
    EXPECT_EQ(PrefStore::GetInt("Coins"), 123);
  }
}

// A store that another process holds the write lock of opens and reads as usual, with nothing to write
// before the first set: the table of rows kept aside is made with the first row kept there. The sets
// wait for the lock and are saved once it is free.
TEST(PrefStore, AStoreAnotherProcessHoldsOpensAndSavesOnceItIsFree) {
  TempDataDir data;
  PrefStore::Open(data.Dir());
  PrefStore::SetInt("Coins", 40);
  PrefStore::Close();
  WriteRawRows(data.File(), "DROP TABLE IF EXISTS prefs_aside; INSERT INTO prefs VALUES('Keys', 'int', 'x')");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(data.File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  PrefStore::Open(data.Dir());
  EXPECT_FALSE(PrefStore::SavesLost());
  EXPECT_EQ(PrefStore::GetInt("Coins"), 40);
  EXPECT_EQ(PrefStore::GetInt("Keys", 0), 0);
  PrefStore::SetInt("Keys", 2);
  PrefStore::SetInt("Coins", 41);
  EXPECT_GT(PrefStore::PendingWrites(), 0u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  for (int i = 0; i < 200 && PrefStore::PendingWrites() > 0; i++) usleep(20000);
  EXPECT_EQ(PrefStore::PendingWrites(), 0u);
  PrefStore::Close();
  EXPECT_EQ(AsideRows(data.File()), std::vector<std::string>{"Keys int 'x'"});
  PrefStore::Open(data.Dir());
  EXPECT_EQ(PrefStore::GetInt("Coins"), 41);
  EXPECT_EQ(PrefStore::GetInt("Keys"), 2);
}

TEST(PrefStore, AWriteBlockedByAnotherProcessWaitsAndIsSavedLater) {
  TempDataDir data;
  PrefStore::Open(data.Dir());
  PrefStore::SetInt("Coins", 1);
  // Another connection holds the write lock, as a second program on the file would.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(data.File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int i = 2; i <= 30; i++) PrefStore::SetInt("Coins", i);  // a coin counted up, piece by piece
  PrefStore::SetString("Name", "x");
  EXPECT_EQ(PrefStore::PendingWrites(), 2u);  // one per key, in order, nothing waited for or dropped
  EXPECT_EQ(PrefStore::GetInt("Coins"), 30);
  int errors = 0;
  for (const auto& [level, line] : Log::Captured()) errors += level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  for (int i = 0; i < 200 && PrefStore::PendingWrites() > 0; i++) usleep(20000);
  EXPECT_EQ(PrefStore::PendingWrites(), 0u);
  PrefStore::Close();
  PrefStore::Open(data.Dir());
  EXPECT_EQ(PrefStore::GetInt("Coins"), 30);
  EXPECT_EQ(PrefStore::GetString("Name"), "x");
}
