#pragma once

struct sqlite3;

namespace db::sqlite {

// Registers, on one SQLite connection, what makes the file behave as the host's SQL Server:
// the collation TSQL_CI (case-insensitive, trailing blanks ignored, code-page-936 order) and
// the functions the translated statements call (tsql_char, tsql_varchar, len, datalength,
// space, getdate, tsql_add, tsql_numeric, tsql_right, tsql_convert). Every connection that
// reads or writes a Velquist database must call it first: the schema declares its text
// columns COLLATE TSQL_CI, and SQLite refuses such a table on a connection without it.
void registerExtensions(sqlite3* handle);

}  // namespace db::sqlite
