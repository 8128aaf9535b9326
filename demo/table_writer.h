#pragma once

// Thin helpers over the SQLite C API for bulk loading: one prepared INSERT per table, values
// set by column and bound in one go.

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace demo::detail {

// Runs `sql` (one or more statements) on `db`; throws std::runtime_error with SQLite's message.
void execute(sqlite3* db, std::string_view sql);

enum class ColumnKind { Text, Integer, Real, Bit, DateTime };

struct ColumnInfo {
  std::string name;
  std::string declaredType;
  ColumnKind kind;
};

// Loads rows into one table. Every value starts NULL; set the columns a row has, then insert().
class TableWriter {
 public:
  TableWriter(sqlite3* db, std::string table);
  ~TableWriter();
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  const std::string& name() const { return table_; }
  const std::vector<ColumnInfo>& columns() const { return columns_; }
  // Index of a column, compared without regard to case; -1 when the table has none.
  int find(std::string_view column) const;
  // As find(), but a missing column is a programming error and throws.
  int column(std::string_view column) const;

  void setNull(int index);
  void setInt(int index, long long value);
  void setReal(int index, double value);
  void setText(int index, std::string_view value);

  // Convenience for the master data, where speed does not matter.
  void set(std::string_view column, std::string_view value) { setText(this->column(column), value); }
  void set(std::string_view column, const char* value) { setText(this->column(column), value); }
  void set(std::string_view column, const std::string& value) { setText(this->column(column), value); }
  void set(std::string_view column, int value) { setInt(this->column(column), value); }
  void set(std::string_view column, long long value) { setInt(this->column(column), value); }
  void set(std::string_view column, double value) { setReal(this->column(column), value); }
  void setNull(std::string_view column) { setNull(this->column(column)); }

  // Writes the row and resets every value to NULL.
  void insert();

 private:
  enum class Held { Null, Integer, Real, Text };
  struct Cell {
    Held held = Held::Null;
    long long integer = 0;
    double real = 0;
    std::string text;
  };

  sqlite3* db_;
  std::string table_;
  std::vector<ColumnInfo> columns_;
  std::vector<Cell> cells_;
  sqlite3_stmt* insert_ = nullptr;
};

}  // namespace demo::detail
