/*
 * Checks that nested write batches reach the database file only when the outermost scope closes.
 * The store's own reads are compared with reads through a second SQLite connection, which sees
 * only committed data, so the difference shows what is still waiting.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "ScratchDir.h"
#include "platform/PrefStore.h"

namespace {

// The integer the file itself holds for `key`, read on a connection of its own; -1 when absent.
int InFile(const std::string& file, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  // SQLite can hand back a handle even when the open fails, so it is closed on both paths; closing
  // null does nothing.
  sqlite3_close_v2(db);
  return value;
}

TEST(PrefStoreBatch, SetsInABatchReachTheFileTogetherWhenTheOutermostEnds) {
  ScratchDir dir;
  PrefStore::Open(dir.Dir());
  std::string file = PrefStore::Path();
  PrefStore::SetInt("Coins", 1000);
  {
    PrefStore::Batch outer;
    PrefStore::SetInt("Coins", 900);
    {
      PrefStore::Batch inner;
      PrefStore::SetInt("Page1BuyCount", 1);
    }
    EXPECT_EQ(PrefStore::GetInt("Coins"), 900) << "reads see the sets at once";
    EXPECT_EQ(InFile(file, "Coins"), 1000) << "the file waits for the batch";
    EXPECT_EQ(InFile(file, "Page1BuyCount"), -1);
    // Coins and Page1BuyCount both wait: the end of the inner scope has flushed neither.
    EXPECT_EQ(PrefStore::PendingWrites(), 2u);
  }
  EXPECT_EQ(PrefStore::PendingWrites(), 0u);
  EXPECT_EQ(InFile(file, "Coins"), 900);
  EXPECT_EQ(InFile(file, "Page1BuyCount"), 1);
  PrefStore::Close();
  PrefStore::OpenInMemory();
}

}  // namespace
