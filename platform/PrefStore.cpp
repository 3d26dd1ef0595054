#include "platform/PrefStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('int','float','string')), "
    "value NOT NULL)";

enum Statement { kGet, kSet, kHas, kDelete, kDeleteAll, kKeys, kStatementCount };

const char* const kStatementSql[kStatementCount] = {
    "SELECT value FROM prefs WHERE key = ?1 AND kind = ?2",
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key FROM prefs ORDER BY key",
};

struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  sqlite3_stmt* statements[kStatementCount] = {};
  std::string path;           // empty for an in-memory store
  bool explicitlyOpened = false;
  bool warnedNotOpen = false;
  int errorsLogged = 0;
  int batchDepth = 0;         // open PrefStore::Batch scopes
  bool batchBegun = false;    // the outermost one opened a transaction
};

Store& S() {
  static Store store;
  return store;
}

// A failing disk fails every call: keep the log readable.
void LogFailure(Store& s, const std::string& what) {
  constexpr int kMaxErrors = 20;
  if (s.errorsLogged < kMaxErrors) {
    Log::Error("PrefStore: " + what);
  } else if (s.errorsLogged == kMaxErrors) {
    Log::Error("PrefStore: further errors are not logged");
  }
  ++s.errorsLogged;
}

void CloseDb(Store& s) {
  for (sqlite3_stmt*& st : s.statements) {
    sqlite3_finalize(st);
    st = nullptr;
  }
  if (s.db) sqlite3_close_v2(s.db);  // an open batch is rolled back
  s.db = nullptr;
  s.batchBegun = false;
  s.path.clear();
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

std::optional<OpenFailure> Prepare(Store& s) {
  for (int i = 0; i < kStatementCount; ++i) {
    if (sqlite3_prepare_v3(s.db, kStatementSql[i], -1, SQLITE_PREPARE_PERSISTENT, &s.statements[i], nullptr) !=
        SQLITE_OK) {
      return OpenFailure{false, std::string("cannot prepare ") + kStatementSql[i] + ": " + sqlite3_errmsg(s.db)};
    }
  }
  return std::nullopt;
}

std::optional<OpenFailure> TryOpen(Store& s, const std::string& file) {
  int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    OpenFailure f{IsBadFileCode(rc), s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc)};
    CloseDb(s);
    return f;
  }
  sqlite3_extended_result_codes(s.db, 1);
  sqlite3_busy_timeout(s.db, 2000);
  // Reads the whole file once: a damaged store is caught here rather than on some later read.
  if (auto f = QuickCheck(s.db)) {
    CloseDb(s);
    return f;
  }
  // WAL with FULL sync: each commit is on disk when the set returns, also across power loss, at the cost
  // of one fsync of the log per set; the main file is only written at checkpoints.
  for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"}) {
    if (auto f = Exec(s.db, sql)) {
      CloseDb(s);
      return f;
    }
  }
  if (auto f = CheckSchema(s.db)) {
    CloseDb(s);
    return f;
  }
  if (auto f = Prepare(s)) {
    CloseDb(s);
    return f;
  }
  s.path = file;
  return std::nullopt;
}

bool OpenMemoryDb(Store& s) {
  if (sqlite3_open_v2(":memory:", &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK ||
      Exec(s.db, kCreateTable) || Prepare(s)) {
    Log::Error(std::string("PrefStore: cannot create an in-memory store: ") + (s.db ? sqlite3_errmsg(s.db) : ""));
    CloseDb(s);
    return false;
  }
  s.path.clear();
  return true;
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

// The store for a call, falling back to memory before Open. Caller holds the mutex.
sqlite3* Db(Store& s) {
  if (s.db) return s.db;
  if (!s.warnedNotOpen) {
    s.warnedNotOpen = true;
    Log::Warning("PrefStore used before Open: values are kept in memory only");
  }
  return OpenMemoryDb(s) ? s.db : nullptr;
}

sqlite3_stmt* Use(Store& s, Statement which) {
  if (!Db(s)) return nullptr;
  sqlite3_stmt* st = s.statements[which];
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return st;
}

void BindText(sqlite3_stmt* st, int index, const std::string& text) {
  sqlite3_bind_text(st, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// Runs a lookup of key with kind; calls read on the row. False when absent or on failure.
template <typename Read>
bool Lookup(const std::string& key, const char* kind, Read read) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  sqlite3_stmt* st = Use(s, kGet);
  if (!st) return false;
  BindText(st, 1, key);
  sqlite3_bind_text(st, 2, kind, -1, SQLITE_STATIC);
  int rc = sqlite3_step(st);
  bool found = false;
  if (rc == SQLITE_ROW) {
    read(st);
    found = true;
  } else if (rc != SQLITE_DONE) {
    LogFailure(s, "reading " + key + " failed: " + sqlite3_errmsg(s.db));
  }
  sqlite3_reset(st);
  return found;
}

template <typename Bind>
void Write(const std::string& key, const char* kind, Bind bind) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  sqlite3_stmt* st = Use(s, kSet);
  if (!st) return;
  BindText(st, 1, key);
  sqlite3_bind_text(st, 2, kind, -1, SQLITE_STATIC);
  bind(st);
  if (sqlite3_step(st) != SQLITE_DONE) {
    LogFailure(s, "setting " + key + " failed: " + sqlite3_errmsg(s.db));
  }
  sqlite3_reset(st);
}

// Runs a statement that returns no rows.
void Run(Statement which, const std::string* key, const char* what) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  sqlite3_stmt* st = Use(s, which);
  if (!st) return;
  if (key) BindText(st, 1, *key);
  if (sqlite3_step(st) != SQLITE_DONE) {
    LogFailure(s, std::string(what) + " failed: " + sqlite3_errmsg(s.db));
  }
  sqlite3_reset(st);
}

}  // namespace

void PrefStore::Open(const std::string& dataDir) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  CloseDb(s);
  s.explicitlyOpened = true;
  s.errorsLogged = 0;
  std::error_code ec;
  if (!dataDir.empty()) fs::create_directories(dataDir, ec);
  std::string file = (fs::path(dataDir.empty() ? "." : dataDir) / kFileName).string();

  auto failure = TryOpen(s, file);
  if (failure && failure->badFile) {
    std::string target = CorruptName(file);
    if (MoveAside(file, target)) {
      Log::Warning("PrefStore: " + file + " cannot be read (" + failure->message + "); moved it to " + target +
                   " and started a fresh store");
      failure = TryOpen(s, file);
    }
  }
  if (failure) {
    Log::Error("PrefStore: cannot open " + file + " (" + failure->message + "); values are kept in memory only");
    OpenMemoryDb(s);
  }
}

void PrefStore::OpenInMemory() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  CloseDb(s);
  s.explicitlyOpened = true;
  s.errorsLogged = 0;
  OpenMemoryDb(s);
}

void PrefStore::Close() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  CloseDb(s);
  s.explicitlyOpened = false;
  s.warnedNotOpen = false;
}

bool PrefStore::IsOpen() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  return s.explicitlyOpened && s.db;
}

const std::string& PrefStore::Path() { return S().path; }

int PrefStore::GetInt(const std::string& key, int def) {
  int value = def;
  Lookup(key, "int", [&](sqlite3_stmt* st) { value = sqlite3_column_int(st, 0); });
  return value;
}

float PrefStore::GetFloat(const std::string& key, float def) {
  float value = def;
  Lookup(key, "float", [&](sqlite3_stmt* st) { value = float(sqlite3_column_double(st, 0)); });
  return value;
}

std::string PrefStore::GetString(const std::string& key, const std::string& def) {
  std::string value = def;
  Lookup(key, "string", [&](sqlite3_stmt* st) { value = ColumnText(st, 0); });
  return value;
}

void PrefStore::SetInt(const std::string& key, int v) {
  Write(key, "int", [&](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, v); });
}

void PrefStore::SetFloat(const std::string& key, float v) {
  if (std::isnan(v)) {
    // SQLite stores NaN as NULL; refusing keeps the previous value instead of losing the key.
    Log::Error("PrefStore: not storing NaN for " + key);
    return;
  }
  Write(key, "float", [&](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, double(v)); });
}

void PrefStore::SetString(const std::string& key, const std::string& v) {
  Write(key, "string", [&](sqlite3_stmt* st) { BindText(st, 3, v); });
}

bool PrefStore::HasKey(const std::string& key) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  sqlite3_stmt* st = Use(s, kHas);
  if (!st) return false;
  BindText(st, 1, key);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) LogFailure(s, "looking up " + key + " failed: " + sqlite3_errmsg(s.db));
  sqlite3_reset(st);
  return rc == SQLITE_ROW;
}

void PrefStore::DeleteKey(const std::string& key) { Run(kDelete, &key, ("deleting " + key).c_str()); }

void PrefStore::DeleteAll() { Run(kDeleteAll, nullptr, "deleting all keys"); }

std::vector<std::string> PrefStore::Keys() {
  std::vector<std::string> keys;
  Store& s = S();
  std::lock_guard lock(s.mutex);
  sqlite3_stmt* st = Use(s, kKeys);
  if (!st) return keys;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    keys.push_back(ColumnText(st, 0));
  }
  if (rc != SQLITE_DONE) LogFailure(s, std::string("listing keys failed: ") + sqlite3_errmsg(s.db));
  sqlite3_reset(st);
  return keys;
}

PrefStore::Batch::Batch() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (s.batchDepth++ > 0) return;
  sqlite3* db = Db(s);
  if (!db) return;
  if (auto f = Exec(db, "BEGIN IMMEDIATE")) {
    LogFailure(s, "starting a batch failed: " + f->message);
    return;
  }
  s.batchBegun = true;
}

PrefStore::Batch::~Batch() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  if (--s.batchDepth > 0 || !s.batchBegun) return;
  s.batchBegun = false;
  if (!s.db) return;
  if (auto f = Exec(s.db, "COMMIT")) {
    LogFailure(s, "committing a batch failed: " + f->message);
    Exec(s.db, "ROLLBACK");
  }
}
