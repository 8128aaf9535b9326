/*
 * Holds a fixed table of host procedures with their parameters and answers two questions from it:
 * which signature a called name refers to, and the rows of a parameter catalogue query. bare
 * strips brackets and owner from names. matches is a case-insensitive LIKE matcher that serves
 * both the exact lookup and the pattern filters. The table is built once on first use and lives
 * for the whole program, so the pointers findProcedure returns stay valid.
 */
#include "server/procedure_catalogue.h"

#include <cctype>

namespace server {
namespace {

// ODBC SQL type codes used in the table and in the DATA_TYPE and PRECISION choices of the
// catalogue rows.
constexpr int kSmallInt = 5, kInteger = 4, kVarChar = 12;

const std::vector<ProcedureSignature>& procedures() {
  static const std::vector<ProcedureSignature> all = {
      {"GetSizeCount", {{"@SizeCount", "smallint", kSmallInt, 2, true}, {"@Posted", "smallint", kSmallInt, 2, false}}},
      {"p_SetAndGet_Options",
       {{"@IsSet", "int", kInteger, 4, false}, {"@Name", "varchar", kVarChar, 50, false}, {"@Data", "varchar", kVarChar, 255, true}}},
      {"p_DropTable", {{"@TableName", "varchar", kVarChar, 128, false}}},
  };
  return all;
}

char fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// LIKE with '%', '_' and '\' as escape, without regard to case.
bool matches(std::string_view pattern, std::string_view text) {
  // An empty pattern matches only empty text. A trailing '%' reaches this case through the loop
  // below, which also tries k = text.size() and so hands on an empty text.
  if (pattern.empty()) return text.empty();
  if (pattern[0] == '%') {
    // '%' tries every split, including the empty rest. '%Count' against 'GetSizeCount' succeeds at
    // k = 7.
    for (size_t k = 0; k <= text.size(); ++k)
      if (matches(pattern.substr(1), text.substr(k))) return true;
    return false;
  }
  if (text.empty()) return false;
  // A backslash makes the next character literal. A lone trailing backslash falls through and is
  // compared as itself.
  if (pattern[0] == '\\' && pattern.size() > 1)
    return fold(pattern[1]) == fold(text[0]) && matches(pattern.substr(2), text.substr(1));
  if (pattern[0] == '_' || fold(pattern[0]) == fold(text[0])) return matches(pattern.substr(1), text.substr(1));
  return false;
}

std::string bare(std::string_view name) {
  std::string s;
  for (char c : name)
    if (c != '[' && c != ']') s += c;
  size_t dot = s.rfind('.');
  // Only the part after the last dot is kept: '[dbo].[p_DropTable]' becomes 'p_DropTable'.
  if (dot != std::string::npos) s = s.substr(dot + 1);
  return s;
}

}  // namespace

const ProcedureSignature* findProcedure(std::string_view name) {
  std::string n = bare(name);
  for (const ProcedureSignature& p : procedures())
    if (n.size() == std::string_view(p.name).size() && matches(p.name, n)) return &p;
  return nullptr;
}

ResultSet procedureColumns(std::string_view procedurePattern, std::string_view columnPattern) {
  ResultSet r;
  r.names = {"PROCEDURE_QUALIFIER", "PROCEDURE_OWNER", "PROCEDURE_NAME", "COLUMN_NAME", "COLUMN_TYPE", "DATA_TYPE",
             "TYPE_NAME", "PRECISION", "LENGTH", "SCALE", "RADIX", "NULLABLE", "REMARKS", "COLUMN_DEF",
             "SQL_DATA_TYPE", "SQL_DATETIME_SUB", "CHAR_OCTET_LENGTH", "ORDINAL_POSITION", "IS_NULLABLE",
             "SS_DATA_TYPE"};
  // Catalogue columns carry no declared types, so columnType infers each one from its values.
  r.declared.assign(r.names.size(), "");
  std::string pattern = bare(procedurePattern);
  using V = db::Value;
  // Builds one row. PRECISION is the length for varchar, 5 for smallint and 10 otherwise. SCALE
  // and RADIX are NULL for text, and CHAR_OCTET_LENGTH is set only for text. The procedure name
  // gets ';1' appended.
  auto row = [&](const ProcedureSignature& p, const char* name, int columnType, int dataType, const char* typeName,
                 int length, int ordinal) {
    const bool text = dataType == kVarChar;
    r.rows.push_back({V::text("velquist"), V::text("dbo"), V::text(std::string(p.name) + ";1"), V::text(name),
                      V::integer(columnType), V::integer(dataType), V::text(typeName),
                      V::integer(text ? length : dataType == kSmallInt ? 5 : 10), V::integer(length),
                      text ? V::null() : V::integer(0), text ? V::null() : V::integer(10), V::integer(1), V::null(),
                      V::null(), V::integer(dataType), V::null(), text ? V::integer(length) : V::null(),
                      V::integer(ordinal), V::text("YES"), V::integer(0)});
  };
  for (const ProcedureSignature& p : procedures()) {
    // An empty procedure pattern matches every procedure.
    if (!matches(pattern.empty() ? "%" : pattern, p.name)) continue;
    // The return value comes first, with ordinal 0 and COLUMN_TYPE 5, as a 4-byte int. The column
    // pattern filters it like any parameter.
    if (columnPattern.empty() || matches(columnPattern, "@RETURN_VALUE")) row(p, "@RETURN_VALUE", 5, kInteger, "int", 4, 0);
    int ordinal = 0;
    for (const ProcedureParameter& q : p.parameters) {
      // Ordinals count every declared parameter, even those the column pattern skips, so they keep
      // the declaration positions.
      ++ordinal;
      if (!columnPattern.empty() && !matches(columnPattern, q.name)) continue;
      // COLUMN_TYPE 2 marks an OUTPUT parameter and 1 an input one.
      row(p, q.name, q.output ? 2 : 1, q.dataType, q.typeName, q.length, ordinal);
    }
  }
  return r;
}

}  // namespace server
