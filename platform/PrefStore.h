// The key-value store every saved value lives in: <dataDir>/prefs.sqlite3, one row per key with its kind.
//
// Reads are served from memory (the whole store is read at Open), so they never wait for the disk. A set
// is committed to the file before it returns, without ever waiting for a lock: the write-ahead log with
// normal sync costs no fsync per set, and a killed process loses nothing it had set. A set that cannot be
// made at once (another process holds the store, the disk is full) stays pending, in order, and is retried
// in the background every quarter second and at Close; it is never dropped unseen. Checkpoints (the
// syncs) run in the background once writes pause.
#pragma once
#include <string>
#include <vector>

class PrefStore {
 public:
  // Opens (creating) <dataDir>/prefs.sqlite3. A file that is not a readable store of ours is moved aside to
  // prefs.sqlite3.corrupt-YYYYmmdd-HHMMSS (logged as a warning) and a fresh store starts. When it cannot
  // be opened for writing, it is read read-only, so saved progress still shows; when it cannot be read
  // at all (a folder, a device, locked by another process), values stay in memory. Either way the run
  // saves nothing: SavesLost() is true and the error is logged (and so written to standard error).
  static void Open(const std::string& dataDir);
  static void OpenInMemory();
  // Saves what is pending (waiting up to two seconds for a lock), then closes.
  static void Close();
  static bool IsOpen();
  // The database file in use; empty when in memory or closed.
  static const std::string& Path();
  // True when the store was opened on a file but nothing set in this run will reach it; Notice() is the
  // line to show the player.
  static bool SavesLost();
  static std::string Notice();
  // Sets that are not in the file yet.
  static size_t PendingWrites();

  // A number reads as itself whatever kind its row has: the text '12' or the float 12.0 is the int 12, an
  // int is a float. Anything else (the text 'abc' or 7.9 as an int, 99999999999, a number as a string)
  // reads as absent: the default, with one warning naming the key and quoting the stored row. A set that
  // then replaces such a row first copies it into the table prefs_aside of the same file, in the same
  // commit (once per row), so the player's data is never overwritten unseen.
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0);
  static std::string GetString(const std::string& key, const std::string& def = "");
  // A set replaces the key whatever kind it had.
  static void SetInt(const std::string& key, int v);
  static void SetFloat(const std::string& key, float v);
  static void SetString(const std::string& key, const std::string& v);
  // The stored row of `key` is copied into prefs_aside when a set next replaces it, as an unreadable row
  // is (for a value its owner could read only in part, such as a list with pieces that are no number).
  static void KeepAside(const std::string& key);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static std::vector<std::string> Keys();  // sorted

  // Sets made while a Batch lives reach the file in one commit when the outermost one ends: a process
  // killed before then leaves none of them, one killed after leaves all (a purchase takes the coins and
  // records the car together). Batches nest; only the outermost commits.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
};
