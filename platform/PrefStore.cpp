#include "platform/PrefStore.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Quote.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), "
    "value NOT NULL)";
// Rows that no read could use are copied here before a set replaces them, so a value of another kind (or
// one its kind cannot hold) is never lost unseen; nothing reads them back.
constexpr const char* kCreateAsideTable =
    "CREATE TABLE prefs_aside(key TEXT NOT NULL, kind TEXT NOT NULL, value, replaced_at TEXT NOT NULL)";
// Opening may wait this long for another process's lock (once, before the first frame); writes never wait.
constexpr int kOpenBusyMs = 500;
// Close waits this long for a lock before it gives pending writes up (logging each).
constexpr int kCloseBusyMs = 2000;
constexpr auto kRetryInterval = std::chrono::milliseconds(250);
// The background checkpoint runs once writes have paused this long.
constexpr auto kCheckpointAfter = std::chrono::milliseconds(500);

enum Statement { kSet, kDelete, kDeleteAll, kBegin, kCommit, kRollback, kAside, kStatementCount };

const char* const kStatementSql[kStatementCount] = {
    ("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    // Once per row: a row kept aside in an earlier run (and not replaced then) is not kept twice.
    ("INSERT INTO prefs_aside(key, kind, value, replaced_at) SELECT ?1, ?2, ?3, ?4 "
     "WHERE NOT EXISTS (SELECT 1 FROM prefs_aside WHERE key = ?1 AND kind = ?2 AND value IS ?3)"),
};

// One row as stored: its kind and the value with SQLite's own type of it.
struct Row {
  std::string kind;  // "int", "float", "string", or whatever a foreign writer put there
  int type = SQLITE_NULL;
  sqlite3_int64 i = 0;
  double d = 0;
  std::string text;  // text and blob values
  bool unread = false;  // a read in this run could not use it: a set keeps it aside before replacing it
};

// The row as a line of the log: kind, SQLite type and the value, quoted cut.
std::string Describe(const Row& r) {
  std::string value;
  switch (r.type) {
    case SQLITE_INTEGER: value = std::to_string(r.i); break;
    case SQLITE_FLOAT: value = std::to_string(r.d); break;
    case SQLITE_TEXT: value = "'" + Quote::Text(r.text, 200) + "'"; break;
    case SQLITE_BLOB: value = "a blob of " + std::to_string(r.text.size()) + " bytes"; break;
    default: value = "null"; break;
  }
  return "kind " + Quote::Text(r.kind, 40) + ", value " + value;
}

enum class Op { Set, Delete, DeleteAll, Aside };
struct Write {
  Op op;
  std::string key;
  Row row;
  std::string when;  // Aside: the local time it was replaced
};

// Writes that a later write of the same key makes pointless.
bool Replaceable(const Write& w, const std::string& key) {
  return (w.op == Op::Set || w.op == Op::Delete) && w.key == key;
}

enum class Mode { Closed, Memory, File, ReadOnly, Unsaved };

struct Store {
  std::mutex mutex;
  Mode mode = Mode::Closed;
  sqlite3* db = nullptr;
  sqlite3_stmt* statements[kStatementCount] = {};
  std::string path;  // the file in use
  std::string file;  // the file Open was given, also when it could not be used
  std::map<std::string, Row> rows;
  std::vector<Write> pending;
  int batchDepth = 0;  // open PrefStore::Batch scopes: their sets wait, then go in one transaction
  bool failing = false;       // the last attempt to write failed; logged once per episode
  bool warnedNotOpen = false;
  bool opened = false;  // by Open or OpenInMemory
  std::chrono::steady_clock::time_point lastWrite;
  int writesSinceCheckpoint = 0;
  // The background writer: retries pending writes and checkpoints.
  std::thread worker;
  std::condition_variable wake;
  bool stop = false;

  ~Store() {
    // A process that ends without Close still lets the writer finish its round.
    if (!worker.joinable()) return;
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    worker.join();
  }
};

Store& ThePrefs() {
  static Store store;
  return store;
}

// Why a file could not be used as a store.
struct OpenFailure {
  bool badFile = false;  // the file's content is at fault: moving it aside helps
  std::string message;
};

bool IsBadFileCode(int code) {
  int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::optional<OpenFailure> Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
  if (rc == SQLITE_OK) return std::nullopt;
  OpenFailure f{IsBadFileCode(sqlite3_extended_errcode(db)), std::string(sql) + ": " + (err ? err : sqlite3_errstr(rc))};
  sqlite3_free(err);
  return f;
}

std::optional<OpenFailure> QuickCheck(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
    return OpenFailure{IsBadFileCode(sqlite3_extended_errcode(db)), sqlite3_errmsg(db)};
  }
  std::optional<OpenFailure> failure;
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    failure = OpenFailure{IsBadFileCode(sqlite3_extended_errcode(db)), sqlite3_errmsg(db)};
  } else {
    const unsigned char* text = sqlite3_column_text(st, 0);
    std::string result = text ? reinterpret_cast<const char*>(text) : "";
    if (result != "ok") failure = OpenFailure{true, "quick_check: " + result};
  }
  sqlite3_finalize(st);
  return failure;
}

std::string ColumnText(sqlite3_stmt* st, int column) {
  const unsigned char* text = sqlite3_column_text(st, column);
  return text ? std::string(reinterpret_cast<const char*>(text), size_t(sqlite3_column_bytes(st, column)))
              : std::string();
}

// Our table exactly, or a new one in an empty database; anything else means the file is not ours.
std::optional<OpenFailure> CheckSchema(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, sql FROM sqlite_master WHERE name = 'prefs'", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    return OpenFailure{IsBadFileCode(sqlite3_extended_errcode(db)), sqlite3_errmsg(db)};
  }
  rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) {
    sqlite3_finalize(st);
    return Exec(db, kCreateTable);
  }
  if (rc != SQLITE_ROW) {
    OpenFailure f{IsBadFileCode(sqlite3_extended_errcode(db)), sqlite3_errmsg(db)};
    sqlite3_finalize(st);
    return f;
  }
  std::string type = ColumnText(st, 0);
  std::string sql = ColumnText(st, 1);
  sqlite3_finalize(st);
  if (type != "table" || sql != kCreateTable) {
    return OpenFailure{true, "the prefs table has another schema: " + sql};
  }
  return std::nullopt;
}

void CloseDb(Store& s) {
  for (sqlite3_stmt*& st : s.statements) {
    sqlite3_finalize(st);
    st = nullptr;
  }
  if (s.db) sqlite3_close_v2(s.db);
  s.db = nullptr;
  s.path.clear();
}

std::optional<OpenFailure> Prepare(Store& s) {
  for (int i = 0; i < kStatementCount; ++i) {
    if (i == kAside) continue;  // with its table (EnsureAsideTable)
    if (sqlite3_prepare_v3(s.db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &s.statements[i], nullptr) !=
        SQLITE_OK) {
      return OpenFailure{false, std::string("cannot prepare ") + kStatementSql[i] + ": " + sqlite3_errmsg(s.db)};
    }
  }
  return std::nullopt;
}

// Reads every row into memory.
std::optional<OpenFailure> LoadRows(sqlite3* db, std::map<std::string, Row>& rows) {
  rows.clear();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
    return OpenFailure{IsBadFileCode(sqlite3_extended_errcode(db)), sqlite3_errmsg(db)};
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Row r;
    r.kind = ColumnText(st, 1);
    r.type = sqlite3_column_type(st, 2);
    if (r.type == SQLITE_INTEGER) r.i = sqlite3_column_int64(st, 2);
    else if (r.type == SQLITE_FLOAT) r.d = sqlite3_column_double(st, 2);
    else if (r.type == SQLITE_TEXT) r.text = ColumnText(st, 2);
    else if (r.type == SQLITE_BLOB)
      r.text.assign(static_cast<const char*>(sqlite3_column_blob(st, 2)), size_t(sqlite3_column_bytes(st, 2)));
    rows[ColumnText(st, 0)] = std::move(r);
  }
  std::optional<OpenFailure> failure;
  if (rc != SQLITE_DONE) failure = OpenFailure{IsBadFileCode(sqlite3_extended_errcode(db)), sqlite3_errmsg(db)};
  sqlite3_finalize(st);
  return failure;
}

std::optional<OpenFailure> TryOpen(Store& s, const std::string& file) {
  // A folder, a device or a pipe in the store's place is no store, and must not be written through.
  std::error_code ec;
  auto status = fs::status(file, ec);
  if (!ec && status.type() != fs::file_type::regular && status.type() != fs::file_type::not_found)
    return OpenFailure{false, "not a regular file"};
  int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    OpenFailure f{IsBadFileCode(rc), s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc)};
    CloseDb(s);
    return f;
  }
  sqlite3_extended_result_codes(s.db, 1);
  sqlite3_busy_timeout(s.db, kOpenBusyMs);
  auto fail = [&](std::optional<OpenFailure> f) {
    CloseDb(s);
    return f;
  };
  // A file this process may not write is opened read-only without a word: no set would ever be saved.
  if (sqlite3_db_readonly(s.db, "main") == 1) return fail(OpenFailure{false, "the file is read-only"});
  // Reads the whole file once: a damaged store is caught here rather than on some later read.
  if (auto f = QuickCheck(s.db)) return fail(f);
  // WAL with NORMAL sync: a commit is in the log (and so survives the process being killed) when the set
  // returns, without an fsync; the log is synced at checkpoints, which the background writer runs.
  for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA wal_autocheckpoint = 0"}) {
    if (auto f = Exec(s.db, sql)) return fail(f);
  }
  if (auto f = CheckSchema(s.db)) return fail(f);
  if (auto f = Prepare(s)) return fail(f);
  if (auto f = LoadRows(s.db, s.rows)) return fail(f);
  sqlite3_busy_timeout(s.db, 0);
  s.path = file;
  return std::nullopt;
}

// Reads the rows of a store that cannot be opened for writing; nothing is ever written to it.
std::optional<OpenFailure> ReadRowsOnly(Store& s, const std::string& file) {
  std::error_code ec;
  if (fs::status(file, ec).type() != fs::file_type::regular) return OpenFailure{false, "not a regular file"};
  std::optional<OpenFailure> failure;
  // A store in a folder that cannot be written has no room for the log's index: read it as it is, named
  // by a URI, in which the path's '%', '?' and '#' are escaped so that they stay part of it.
  std::string uri = "file:";
  for (char ch : file) {
    if (ch == '%' || ch == '?' || ch == '#') {
      const char* hex = "0123456789ABCDEF";
      uri += {'%', hex[static_cast<unsigned char>(ch) >> 4], hex[ch & 0xF]};
    } else {
      uri += ch;
    }
  }
  for (const std::string& name : {file, uri + "?immutable=1"}) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_busy_timeout(db, kOpenBusyMs);
      failure = LoadRows(db, s.rows);
      if (failure && failure->message.find("no such table") != std::string::npos) failure.reset(), s.rows.clear();
    } else {
      failure = OpenFailure{false, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
    }
    sqlite3_close_v2(db);
    if (!failure) return failure;
  }
  s.rows.clear();
  return failure;
}

std::string CorruptName(const std::string& file) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = file + ".corrupt-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int n = 1; fs::exists(name, ec) && n < 1000; ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Moves the store and its write-ahead log aside; a stale log next to a fresh file would be replayed into it.
bool MoveAside(const std::string& file, const std::string& target) {
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    Log::Error("PrefStore: cannot move " + file + " aside to " + target + ": " + ec.message());
    return false;
  }
  std::error_code ignored;
  if (fs::exists(file + "-wal", ignored)) fs::rename(file + "-wal", target + "-wal", ignored);
  fs::remove(file + "-shm", ignored);
  fs::remove(file + "-journal", ignored);
  return true;
}


void BindText(sqlite3_stmt* st, int index, const std::string& text) {
  sqlite3_bind_text(st, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// Runs one statement to its end; the error text, or empty.
std::string Step(Store& s, sqlite3_stmt* st) {
  int rc = sqlite3_step(st);
  std::string error = rc == SQLITE_DONE || rc == SQLITE_ROW ? "" : sqlite3_errmsg(s.db);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return error;
}

void BindValue(sqlite3_stmt* st, int index, const Row& row) {
  if (row.type == SQLITE_INTEGER) sqlite3_bind_int64(st, index, row.i);
  else if (row.type == SQLITE_FLOAT) sqlite3_bind_double(st, index, row.d);
  else if (row.type == SQLITE_BLOB) sqlite3_bind_blob(st, index, row.text.data(), int(row.text.size()), SQLITE_TRANSIENT);
  else BindText(st, index, row.text);
}

// The table of rows kept aside, made with the first row kept there (in its commit), so that opening a
// store writes nothing: another process may hold the write lock then, or the file be read-only. Stores
// of earlier runs have none. The insert is prepared once the table is there.
std::string EnsureAsideTable(Store& s) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(s.db, "SELECT 1 FROM sqlite_master WHERE name = 'prefs_aside'", -1, &st, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(s.db);
  int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc == SQLITE_DONE) {
    if (auto f = Exec(s.db, kCreateAsideTable)) return f->message;
  } else if (rc != SQLITE_ROW) {
    return sqlite3_errmsg(s.db);
  }
  if (!s.statements[kAside] && sqlite3_prepare_v3(s.db, kStatementSql[kAside], -1, SQLITE_PREPARE_PERSISTENT,
                                                  &s.statements[kAside], nullptr) != SQLITE_OK)
    return std::string("cannot prepare ") + kStatementSql[kAside] + ": " + sqlite3_errmsg(s.db);
  return {};
}

std::string Apply(Store& s, const Write& w) {
  sqlite3_stmt* st = nullptr;
  switch (w.op) {
    case Op::Set:
      st = s.statements[kSet];
      BindText(st, 1, w.key);
      sqlite3_bind_text(st, 2, w.row.kind.c_str(), -1, SQLITE_TRANSIENT);
      BindValue(st, 3, w.row);
      break;
    case Op::Aside:
      if (std::string error = EnsureAsideTable(s); !error.empty()) return error;
      st = s.statements[kAside];
      BindText(st, 1, w.key);
      BindText(st, 2, w.row.kind);
      BindValue(st, 3, w.row);
      BindText(st, 4, w.when);
      break;
    case Op::Delete:
      st = s.statements[kDelete];
      BindText(st, 1, w.key);
      break;
    case Op::DeleteAll: st = s.statements[kDeleteAll]; break;
  }
  return Step(s, st);
}

// Writes every pending set to the file, in order and as one transaction, without waiting for a lock.
// Caller holds the mutex.
void Flush(Store& s) {
  if (s.pending.empty() || !s.db) return;
  std::string error;
  if (s.pending.size() == 1) {
    error = Apply(s, s.pending.front());
  } else {
    error = Step(s, s.statements[kBegin]);
    for (size_t i = 0; error.empty() && i < s.pending.size(); i++) error = Apply(s, s.pending[i]);
    if (error.empty()) error = Step(s, s.statements[kCommit]);
    if (!error.empty() && !sqlite3_get_autocommit(s.db)) Step(s, s.statements[kRollback]);
  }
  if (!error.empty()) {
    if (!s.failing)
      Log::Error("PrefStore: cannot write " + s.path + " now (" + error + "); " + std::to_string(s.pending.size()) +
                 " write(s) wait and are retried");
    s.failing = true;
    s.wake.notify_all();
    return;
  }
  if (s.failing) Log::Info("PrefStore: the waiting writes are saved in " + s.path);
  s.failing = false;
  s.writesSinceCheckpoint += int(s.pending.size());
  s.pending.clear();
  s.lastWrite = std::chrono::steady_clock::now();
}

// Retries pending writes and checkpoints once writes pause, on a connection of its own for the latter, so
// the sync of a checkpoint never holds up a set.
void Work(std::string file) {
  Store& s = ThePrefs();
  sqlite3* checkpointer = nullptr;
  if (sqlite3_open_v2(file.c_str(), &checkpointer, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(checkpointer);
    checkpointer = nullptr;
  }
  std::unique_lock lock(s.mutex);
  while (!s.stop) {
    s.wake.wait_for(lock, kRetryInterval);
    if (s.stop) break;
    if (!s.pending.empty() && s.batchDepth == 0) Flush(s);
    bool idle = s.pending.empty() && std::chrono::steady_clock::now() - s.lastWrite >= kCheckpointAfter;
    if (checkpointer && idle && s.writesSinceCheckpoint > 0) {
      s.writesSinceCheckpoint = 0;
      lock.unlock();
      sqlite3_wal_checkpoint_v2(checkpointer, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
  }
  lock.unlock();
  sqlite3_close_v2(checkpointer);
}

void StopWorker(Store& s, std::unique_lock<std::mutex>& lock) {
  if (!s.worker.joinable()) return;
  s.stop = true;
  s.wake.notify_all();
  lock.unlock();
  s.worker.join();
  lock.lock();
  s.stop = false;
}

// Saves what is pending (waiting for a lock this once), then closes. Caller holds the lock.
void CloseStore(Store& s, std::unique_lock<std::mutex>& lock) {
  StopWorker(s, lock);
  if (s.db && !s.pending.empty()) {
    sqlite3_busy_timeout(s.db, kCloseBusyMs);
    Flush(s);
    for (const Write& w : s.pending)
      Log::Error("PrefStore: could not save " +
                 (w.op == Op::DeleteAll ? std::string("the deletion of every key")
                  : w.op == Op::Aside   ? "the unreadable row of " + Quote::Text(w.key, 80) + " (" + Describe(w.row) + ")"
                                        : Quote::Text(w.key, 80) + (w.op == Op::Set ? " = " + Describe(w.row)
                                                                                    : std::string(" (deleted)"))) +
                 " to " + s.path);
  }
  CloseDb(s);
  s.pending.clear();
  s.rows.clear();
  s.failing = false;
  s.writesSinceCheckpoint = 0;
  s.mode = Mode::Closed;
}

// Values before Open live in memory, with one warning. Caller holds the mutex.
void EnsureUsable(Store& s) {
  if (s.mode != Mode::Closed) return;
  if (!s.warnedNotOpen) {
    s.warnedNotOpen = true;
    Log::Warning("PrefStore used before Open: values are kept in memory only");
  }
  s.mode = Mode::Memory;
}

std::string LocalTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  return stamp;
}

void Put(const std::string& key, Row row) {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  EnsureUsable(s);
  auto old = s.rows.find(key);
  const bool keepAside = s.mode == Mode::File && old != s.rows.end() && old->second.unread;
  std::optional<Row> aside;
  if (keepAside) aside = old->second;
  s.rows[key] = row;
  if (s.mode != Mode::File) return;
  // A later write of the key replaces its earlier pending one.
  std::erase_if(s.pending, [&](const Write& w) { return Replaceable(w, key); });
  if (aside) {
    // In the same commit as the set that replaces it.
    Log::Warning("PrefStore: kept the unreadable row of " + Quote::Text(key, 80) + " (" + Describe(*aside) +
                 ") in the table prefs_aside of " + s.path + " before replacing it");
    s.pending.push_back({Op::Aside, key, std::move(*aside), LocalTimeNow()});
  }
  s.pending.push_back({Op::Set, key, std::move(row), {}});
  if (s.batchDepth == 0) Flush(s);
}

// The row of a key, with a warning when it is there but holds nothing `read` can use.
template <typename Read>
bool Lookup(const std::string& key, const char* kind, Read read) {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  EnsureUsable(s);
  auto it = s.rows.find(key);
  if (it == s.rows.end()) return false;
  if (read(it->second)) return true;
  Log::Warning("PrefStore: " + Quote::Text(key, 80) + " is stored as " + Describe(it->second) + ", not a valid " + kind +
               "; its default applies (the row is kept aside if it is replaced)");
  it->second.unread = true;
  return false;
}

}  // namespace

void PrefStore::Open(const std::string& dataDir) {
  Store& s = ThePrefs();
  std::unique_lock lock(s.mutex);
  CloseStore(s, lock);
  std::error_code ec;
  if (!dataDir.empty()) fs::create_directories(dataDir, ec);
  std::string file = (fs::path(dataDir.empty() ? "." : dataDir) / kFileName).string();
  s.file = file;

  auto failure = TryOpen(s, file);
  if (failure && failure->badFile) {
    std::string target = CorruptName(file);
    if (MoveAside(file, target)) {
      Log::Warning("PrefStore: " + file + " cannot be read (" + failure->message + "); moved it to " + target +
                   " and started a fresh store");
      failure = TryOpen(s, file);
    }
  }
  if (!failure) {
    s.opened = true;
    s.mode = Mode::File;
    s.lastWrite = std::chrono::steady_clock::now();
    s.worker = std::thread(Work, file);
    return;
  }
  s.opened = true;
  if (!ReadRowsOnly(s, file)) {
    s.mode = Mode::ReadOnly;
    Log::Error("PrefStore: cannot open " + file + " for writing (" + failure->message +
               "); read it read-only: progress will not be saved this time");
  } else {
    s.mode = Mode::Unsaved;
    Log::Error("PrefStore: cannot open " + file + " (" + failure->message +
               "); values are kept in memory only: progress will not be saved this time");
  }
}

void PrefStore::OpenInMemory() {
  Store& s = ThePrefs();
  std::unique_lock lock(s.mutex);
  CloseStore(s, lock);
  s.file.clear();
  s.mode = Mode::Memory;
  s.opened = true;
}

void PrefStore::Close() {
  Store& s = ThePrefs();
  std::unique_lock lock(s.mutex);
  CloseStore(s, lock);
  s.file.clear();
  s.warnedNotOpen = false;
  s.opened = false;
}

bool PrefStore::IsOpen() {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  return s.opened && s.mode != Mode::Closed;
}

const std::string& PrefStore::Path() { return ThePrefs().path; }

bool PrefStore::SavesLost() {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  return s.mode == Mode::ReadOnly || s.mode == Mode::Unsaved;
}

std::string PrefStore::Notice() {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  if (s.mode != Mode::ReadOnly && s.mode != Mode::Unsaved) return {};
  return "Progress will not be saved this time: the saved game cannot be written.";
}

size_t PrefStore::PendingWrites() {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  return s.pending.size();
}

namespace {
// A decimal number (a fraction or exponent allowed), the white space around it aside.
bool TextNumber(const std::string& text, double& out) {
  std::string_view t = NumberText::Trim(text);
  if (t.empty()) return false;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out, std::chars_format::general);
  return ec == std::errc() && end == t.data() + t.size() && !std::isnan(out);
}
}  // namespace

// A number is read whatever kind its row has: an integer written as a text (by another program, or an
// older one) is still the player's number. Anything else reads as absent.
int PrefStore::GetInt(const std::string& key, int def) {
  int value = def;
  Lookup(key, "int", [&](const Row& r) {
    // A text holds an integer as the game writes numbers into texts: white space around, one sign.
    if (r.type == SQLITE_TEXT) return NumberText::TryParseInt32(r.text, value);
    long long i = 0;
    bool whole = false;
    if (r.type == SQLITE_INTEGER) i = r.i, whole = true;
    else if (r.type == SQLITE_FLOAT && std::isfinite(r.d) && r.d == std::trunc(r.d) && std::fabs(r.d) < 4e9)
      i = static_cast<long long>(r.d), whole = true;
    if (!whole || i < INT_MIN || i > INT_MAX) return false;
    value = int(i);
    return true;
  });
  return value;
}

float PrefStore::GetFloat(const std::string& key, float def) {
  float value = def;
  Lookup(key, "float", [&](const Row& r) {
    double d = NAN;
    if (r.type == SQLITE_FLOAT) d = r.d;
    else if (r.type == SQLITE_INTEGER) d = double(r.i);
    else if (r.type == SQLITE_TEXT && !TextNumber(r.text, d)) d = NAN;
    // Infinities round-trip; finite values beyond a float do not fit one.
    if (std::isnan(d) || (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))) return false;
    value = float(d);
    return true;
  });
  return value;
}

// A text is read from a text row only: a number where a text belongs reads as absent (and is kept aside
// when replaced).
std::string PrefStore::GetString(const std::string& key, const std::string& def) {
  std::string value = def;
  Lookup(key, "string", [&](const Row& r) {
    if (r.type != SQLITE_TEXT) return false;
    value = r.text;
    return true;
  });
  return value;
}

void PrefStore::SetInt(const std::string& key, int v) {
  Row r;
  r.kind = "int";
  r.type = SQLITE_INTEGER;
  r.i = v;
  Put(key, std::move(r));
}

void PrefStore::SetFloat(const std::string& key, float v) {
  if (std::isnan(v)) {
    // SQLite stores NaN as NULL; refusing keeps the previous value instead of losing the key.
    Log::Error("PrefStore: not storing NaN for " + key);
    return;
  }
  Row r;
  r.kind = "float";
  r.type = SQLITE_FLOAT;
  r.d = double(v);
  Put(key, std::move(r));
}

void PrefStore::SetString(const std::string& key, const std::string& v) {
  Row r;
  r.kind = "string";
  r.type = SQLITE_TEXT;
  r.text = v;
  Put(key, std::move(r));
}

void PrefStore::KeepAside(const std::string& key) {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  EnsureUsable(s);
  if (auto it = s.rows.find(key); it != s.rows.end()) it->second.unread = true;
}

bool PrefStore::HasKey(const std::string& key) {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  EnsureUsable(s);
  return s.rows.count(key) > 0;
}

void PrefStore::DeleteKey(const std::string& key) {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  EnsureUsable(s);
  s.rows.erase(key);
  if (s.mode != Mode::File) return;
  std::erase_if(s.pending, [&](const Write& w) { return Replaceable(w, key); });
  s.pending.push_back({Op::Delete, key, {}, {}});
  Flush(s);
}

void PrefStore::DeleteAll() {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  EnsureUsable(s);
  s.rows.clear();
  if (s.mode != Mode::File) return;
  // Rows kept aside stay kept: only the writes of keys go.
  std::erase_if(s.pending, [](const Write& w) { return w.op != Op::Aside; });
  s.pending.push_back({Op::DeleteAll, {}, {}, {}});
  Flush(s);
}

std::vector<std::string> PrefStore::Keys() {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  EnsureUsable(s);
  std::vector<std::string> keys;
  for (const auto& [key, row] : s.rows) keys.push_back(key);
  return keys;
}

PrefStore::Batch::Batch() {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  s.batchDepth++;
}

PrefStore::Batch::~Batch() {
  Store& s = ThePrefs();
  std::lock_guard lock(s.mutex);
  if (--s.batchDepth > 0) return;
  // Everything pending goes in one transaction; when that cannot be made now it stays pending whole and
  // the background writer retries it the same way.
  Flush(s);
}
