#pragma once
// The small database routines every part of the component leans on.
#include <cstdint>
#include <string>

#include "platform/db/connection.h"

namespace vq {

// A user table of that name exists in the database (views, system tables and the connection's
// ## tables do not count). Database errors go to the caller.
bool TableExists(const std::string& name);

// Removes a table through the host procedure p_DropTable.
void DropTable(const std::string& name);

// The table has the column (asked through SP_COLUMNS on the given connection).
bool ColumnExists(db::Connection& connection, const std::string& table, const std::string& column);

// The number n of size positions S1 … Sn of the detail tables, asked of the host procedure
// GetSizeCount at every call (nothing is cached). Database errors go to the caller.
std::int16_t SizeColumnCount(std::int16_t posted);

// Drops the seven selection tables of the query dialog where they exist; never fails.
void DropSelectionTables();

// A text placed between apostrophes in SQL: every apostrophe doubled, so no value can change
// what a statement does.
std::string quoted(const std::string& value);

// The text with blanks removed at both ends.
std::string trimmed(const std::string& value);

}  // namespace vq
