// The demo database holds valid text only: names cut to a display width keep whole characters.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/db/sqlite/extensions.h"
#include "support/database.h"

namespace {

// True when the bytes are well-formed UTF-8 (no stray continuation byte, no cut sequence).
bool validUtf8(const unsigned char* text, int size) {
  for (int i = 0; i < size;) {
    const unsigned char lead = text[i];
    // The lead byte's high bits give the sequence length: below 0x80 one byte, 110xxxxx two,
    // 1110xxxx three, 11110xxx four. A continuation byte 10xxxxxx or any byte from 0xF8 up gives
    // 0. For example 0xE4 >> 4 is 0xE, so three bytes.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // A length that runs past size means a multi-byte character was cut short, as when a name is
    // truncated in the middle of a character.
    if (length == 0 || i + length > size) return false;
    for (int k = 1; k < length; ++k)
      if ((text[i + k] & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

TEST(DemoText, EveryTextIsValidUtf8) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(testing_support::demoDatabase().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  db::sqlite::registerExtensions(db);
  std::vector<std::string> tables;
  sqlite3_stmt* names = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%'", -1, &names, nullptr);
  while (sqlite3_step(names) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(names, 0)));
  sqlite3_finalize(names);
  ASSERT_FALSE(tables.empty());
  int bad = 0;
  for (const std::string& table : tables) {
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, ("SELECT * FROM [" + table + "]").c_str(), -1, &rows, nullptr), SQLITE_OK);
    // Once ten bad values are counted, scanning stops. The count carries across tables, so each
    // later table is only stepped once.
    while (sqlite3_step(rows) == SQLITE_ROW && bad < 10) {
      for (int column = 0; column < sqlite3_column_count(rows); ++column) {
        if (sqlite3_column_type(rows, column) != SQLITE_TEXT) continue;
        const unsigned char* text = sqlite3_column_text(rows, column);
        // sqlite3_column_text is called first so that sqlite3_column_bytes reports the length of
        // that UTF-8 text.
        if (validUtf8(text, sqlite3_column_bytes(rows, column))) continue;
        ++bad;
        ADD_FAILURE() << table << "." << sqlite3_column_name(rows, column) << " holds invalid text";
      }
    }
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
}

}  // namespace
