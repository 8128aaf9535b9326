/*
 * Makes and reuses the floor copy of a database: the same tables and indexes with every COLLATE
 * clause removed, text columns stored lower-cased without trailing blanks, then analysed.
 * ensureFloorDatabase reuses a copy no older than its source; otherwise copy builds into a
 * ".partial" file that is renamed only once complete, so a failed build never sits under the final
 * name.
 */
#include "bench/floor_database.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/sqlite/extensions.h"

namespace bench {
namespace {

void exec(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string message = err ? err : "unknown error";
    sqlite3_free(err);
    // Reports the failing statement's first 200 characters.
    throw std::runtime_error("floor database: " + message + " in: " + sql.substr(0, 200));
  }
}

// Reads every value as text, with NULL read as an empty string.
std::vector<std::vector<std::string>> rows(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("floor database: ") + sqlite3_errmsg(db));
  std::vector<std::vector<std::string>> out;
  while (sqlite3_step(s) == SQLITE_ROW) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
      row.emplace_back(p ? p : "");
    }
    out.push_back(std::move(row));
  }
  sqlite3_finalize(s);
  return out;
}

std::string quoted(const std::string& name) { return "[" + name + "]"; }

void copy(const std::string& source, const std::string& target) {
  std::filesystem::remove(target);
  sqlite3* db = nullptr;
  if (sqlite3_open(target.c_str(), &db) != SQLITE_OK) throw std::runtime_error("floor database: cannot create " + target);
  try {
    // Only the copying connection reads the host collation; the copy does without it.
    db::sqlite::registerExtensions(db);
    // Journal and sync are off because a failed copy is deleted and rebuilt, never recovered.
    exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS src", -1, &attach, nullptr);
    sqlite3_bind_text(attach, 1, source.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(attach);
    sqlite3_finalize(attach);
    if (rc != SQLITE_DONE) throw std::runtime_error("floor database: cannot attach " + source);
    // Strips a clause such as " COLLATE NOCASE" from table and index definitions, so the copy
    // compares with SQLite's default BINARY collation.
    const std::regex collate(R"(\s+COLLATE\s+\w+)", std::regex::icase);
    exec(db, "BEGIN");
    // Tables are created in their source order, leaving out SQLite's internal ones; the escape
    // makes the underscore in the pattern literal.
    for (const auto& t : rows(db, "SELECT name, sql FROM src.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' "
                                  "ESCAPE '\\' ORDER BY rowid")) {
      exec(db, std::regex_replace(t[1], collate, ""));
      std::string select;
      for (const auto& c : rows(db, "SELECT name, upper(type) FROM pragma_table_info(" + std::string("'") + t[0] +
                                        "', 'src')")) {
        // A column counts as text when its declared type contains CHAR or TEXT, as in VARCHAR(20)
        // or TEXT; other columns are copied unchanged.
        const bool text = c[1].find("CHAR") != std::string::npos || c[1].find("TEXT") != std::string::npos;
        // Keys normalised as the host collation compares them: trailing blanks cut, ASCII in one case.
        select += (select.empty() ? "" : ", ") + (text ? "lower(rtrim(" + quoted(c[0]) + ", ' '))" : quoted(c[0]));
      }
      exec(db, "INSERT INTO main." + quoted(t[0]) + " SELECT " + select + " FROM src." + quoted(t[0]));
    }
    // Indexes are made after the rows are in; SQL IS NOT NULL leaves out the ones SQLite makes for
    // constraints itself.
    for (const auto& i : rows(db, "SELECT sql FROM src.sqlite_master WHERE type='index' AND sql IS NOT NULL"))
      exec(db, std::regex_replace(i[0], collate, ""));
    exec(db, "COMMIT");
    exec(db, "DETACH DATABASE src");
    // Gathers planner statistics for the copy once all rows and indexes are in place.
    exec(db, "ANALYZE");
  } catch (...) {
    // On any failure the half-made target is closed and deleted before the exception goes on.
    sqlite3_close(db);
    std::filesystem::remove(target);
    throw;
  }
  sqlite3_close(db);
}

}  // namespace

std::string ensureFloorDatabase(const std::string& source) {
  const std::string target = source + ".floor.db";
  // A copy whose write time is earlier than the source's is rebuilt.
  if (std::filesystem::exists(target) &&
      std::filesystem::last_write_time(target) >= std::filesystem::last_write_time(source))
    return target;
  std::printf("making the floor copy %s ...\n", target.c_str());
  const std::string partial = target + ".partial";
  copy(source, partial);
  std::filesystem::rename(partial, target);
  return target;
}

}  // namespace bench
