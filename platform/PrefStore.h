// The key-value store every saved value lives in: <dataDir>/prefs.sqlite3, one row per key with its kind.
// Every set is committed before it returns, so a killed process loses nothing it had set.
#pragma once
#include <string>
#include <vector>

class PrefStore {
 public:
  // Opens (creating) <dataDir>/prefs.sqlite3. A file that is not a readable store of ours is moved aside to
  // prefs.sqlite3.corrupt-YYYYmmdd-HHMMSS (logged as a warning) and a fresh store starts. When the file
  // cannot be opened at all (permissions, full disk), the error is logged and values stay in memory.
  static void Open(const std::string& dataDir);
  static void OpenInMemory();
  static void Close();
  static bool IsOpen();
  // The database file in use; empty when in memory or closed.
  static const std::string& Path();

  // Kinds are separate: reading a key stored with another kind gives the default.
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0);
  static std::string GetString(const std::string& key, const std::string& def = "");
  // A set replaces the key whatever kind it had.
  static void SetInt(const std::string& key, int v);
  static void SetFloat(const std::string& key, float v);
  static void SetString(const std::string& key, const std::string& v);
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
