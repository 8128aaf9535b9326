#pragma once
// Translation of the component's T-SQL into SQLite, one statement at a time, over tokens.
// The translator knows the declared types of the host database's columns, so that it can give
// each construct SQL Server's meaning: `+` concatenates texts and adds numbers, IsNull takes
// the type of its first argument, date literals compared with datetimes mean midnight, and
// text compares without regard to case and trailing blanks. Anything outside the dialect is
// an error naming the token and its position.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db::sqlite {

enum class SqlType { Unknown, Null, Text, Integer, Real, DateTime };

// The type a declared column type stands for (VARCHAR(20) → Text, BIT → Integer …).
SqlType typeFromDeclared(std::string_view declared);

// The storage size of a fixed-size declared type, as DATALENGTH gives it whatever the value
// (BIT 1, SMALLINT 2, INT 4, MONEY and DATETIME 8, CHAR(n) n); 0 for varying or unknown types.
int fixedLengthFromDeclared(std::string_view declared);

// The decimals of a declared NUMERIC(p,s) or DECIMAL(p,s) (0 without a scale); -1 for other types.
int scaleFromDeclared(std::string_view declared);

struct ColumnInfo {
  std::string name;
  SqlType type = SqlType::Unknown;
  bool collated = false;  // declared with the host collation, so it compares case-insensitively itself
  int byteLength = 0;     // fixedLengthFromDeclared of the declared type
  int scale = -1;         // scaleFromDeclared of the declared type
};

struct TableInfo {
  std::string name;
  std::vector<ColumnInfo> columns;
  const ColumnInfo* column(std::string_view name) const;
};

// Where the translator learns which tables and columns exist.
class SchemaLookup {
 public:
  virtual ~SchemaLookup() = default;
  // The table or view of that name (case-insensitive; temporary tables first), or nullptr.
  virtual const TableInfo* table(std::string_view name) = 0;
};

struct Translation {
  enum class Kind {
    Statement,   // `sql` runs as it is
    SelectInto,  // create `target` with `columns`, then fill it from the SELECT in `sql`
    Procedure,   // EXEC `procedure` with `arguments`
    Columns,     // SP_COLUMNS with `arguments` (@Table_Name, @Column_Name)
  };
  Kind kind = Kind::Statement;
  std::string sql;
  std::string target;
  bool temporary = false;           // `target` is a ## table: private to the connection
  std::vector<ColumnInfo> columns;  // result columns of a SELECT (name, type, collation)
  std::string procedure;
  std::vector<std::pair<std::string, std::string>> arguments;  // parameter name (may be empty), value
};

// Translates one statement. Throws db::DatabaseError (errors::kTranslation) on anything the
// dialect does not contain.
Translation translate(std::string_view tsql, SchemaLookup& schema);

// 1-based character position of a byte offset, as error messages give it.
size_t characterPosition(std::string_view text, size_t byteOffset);

}  // namespace db::sqlite
