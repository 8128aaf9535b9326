#include "demo/table_writer.h"

#include <sqlite3.h>

#include <cmath>
#include <stdexcept>
#include <strings.h>

namespace demo::detail {

namespace {

std::runtime_error sqliteError(sqlite3* db, std::string_view what) {
  return std::runtime_error("demo database: " + std::string(what) + ": " + sqlite3_errmsg(db));
}

// Matches on a case-insensitive prefix, checking DATETIME first. For example "int(11)" and
// "SMALLINT" give Integer, while "VARCHAR(20)" or an empty declared type fall through to Text.
ColumnKind kindOf(const std::string& declared) {
  auto starts = [&](const char* prefix) { return strncasecmp(declared.c_str(), prefix, std::char_traits<char>::length(prefix)) == 0; };
  if (starts("DATETIME")) return ColumnKind::DateTime;
  if (starts("BIT")) return ColumnKind::Bit;
  if (starts("INT") || starts("SMALLINT")) return ColumnKind::Integer;
  if (starts("REAL")) return ColumnKind::Real;
  return ColumnKind::Text;
}

}  // namespace

void execute(sqlite3* db, std::string_view sql) {
  const std::string text(sql);
  char* message = nullptr;
  // SQLite allocates the error text, so it is copied into a std::string before sqlite3_free
  // releases it.
  if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message ? message : "unknown error";
    sqlite3_free(message);
    throw std::runtime_error("demo database: " + error);
  }
}

TableWriter::TableWriter(sqlite3* db, std::string table) : db_(db), table_(std::move(table)) {
  sqlite3_stmt* info = nullptr;
  const std::string pragma = "PRAGMA table_info([" + table_ + "])";
  // A missing table makes table_info return no rows rather than an error, so the empty check after
  // the loop is what detects it.
  if (sqlite3_prepare_v2(db_, pragma.c_str(), -1, &info, nullptr) != SQLITE_OK) throw sqliteError(db_, pragma);
  while (sqlite3_step(info) == SQLITE_ROW) {
    ColumnInfo c;
    // In table_info rows, field 1 is the column name and field 2 the declared type, which can be
    // NULL.
    c.name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
    const auto* type = sqlite3_column_text(info, 2);
    c.declaredType = type ? reinterpret_cast<const char*>(type) : "";
    c.kind = kindOf(c.declaredType);
    columns_.push_back(std::move(c));
  }
  sqlite3_finalize(info);
  if (columns_.empty()) throw std::runtime_error("demo database: no table " + table_);
  // The cells run parallel to columns_, so index i in both always refers to the same column.
  cells_.resize(columns_.size());

  std::string sql = "INSERT INTO [" + table_ + "] (";
  std::string marks;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // For columns ID and Name this builds "INSERT INTO [T] ([ID],[Name]) VALUES (?,?)".
    sql += (i ? ",[" : "[") + columns_[i].name + "]";
    marks += i ? ",?" : "?";
  }
  sql += ") VALUES (" + marks + ")";
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &insert_, nullptr) != SQLITE_OK) throw sqliteError(db_, sql);
}

TableWriter::~TableWriter() { sqlite3_finalize(insert_); }

int TableWriter::find(std::string_view column) const {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const auto& n = columns_[i].name;
    // Comparing lengths first makes the match cover whole names: "id" matches "ID" but not "IDX".
    if (n.size() == column.size() && strncasecmp(n.data(), column.data(), n.size()) == 0) return static_cast<int>(i);
  }
  return -1;
}

int TableWriter::column(std::string_view column) const {
  const int i = find(column);
  if (i < 0) throw std::logic_error("demo database: table " + table_ + " has no column " + std::string(column));
  return i;
}

void TableWriter::setNull(int index) { cells_[index].held = Held::Null; }

void TableWriter::setInt(int index, long long value) {
  cells_[index].held = Held::Integer;
  cells_[index].integer = value;
}

void TableWriter::setReal(int index, double value) {
  // Prices and rates are kept to four decimals, as the host's money columns are.
  cells_[index].held = Held::Real;
  // For example, 1.23456 becomes 12345.6, rounds to 12346 and is stored as 1.2346.
  cells_[index].real = std::round(value * 10000.0) / 10000.0;
}

void TableWriter::setText(int index, std::string_view value) {
  cells_[index].held = Held::Text;
  cells_[index].text.assign(value);
}

void TableWriter::insert() {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    auto& c = cells_[i];
    const int slot = static_cast<int>(i) + 1;
    switch (c.held) {
      case Held::Null: sqlite3_bind_null(insert_, slot); break;
      case Held::Integer: sqlite3_bind_int64(insert_, slot, c.integer); break;
      case Held::Real: sqlite3_bind_double(insert_, slot, c.real); break;
      case Held::Text:
        // With SQLITE_STATIC, SQLite reads the cell's text in place, so the cell must not change
        // until the step has finished.
        sqlite3_bind_text(insert_, slot, c.text.data(), static_cast<int>(c.text.size()), SQLITE_STATIC);
        break;
    }
  }
  if (sqlite3_step(insert_) != SQLITE_DONE) {
    // The error is built before the reset so that it still carries this step's message; the cells
    // are kept after a failure.
    auto error = sqliteError(db_, "insert into " + table_);
    sqlite3_reset(insert_);
    throw error;
  }
  sqlite3_reset(insert_);
  // Reset keeps the old bindings, but every slot is rebound on each insert, so clearing the cells
  // is what makes unset columns NULL.
  for (auto& c : cells_) c.held = Held::Null;
}

}  // namespace demo::detail
