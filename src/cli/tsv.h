#pragma once
// Tab-separated output of recordsets, as the velquist command prints them.
#include <iosfwd>
#include <string>

#include "platform/db/connection.h"

namespace cli {

// One field as printed: NULL as "NULL", numbers in plain decimal form, text as it is with
// backslash, tab, carriage return and line feed written \\, \t, \r and \n.
std::string tsvField(const db::Value& value);

// The header line and every row of the recordset; returns the number of rows. Stops at the
// first failed write, leaving `out` bad for the caller to report.
long long writeTsv(db::Recordset& rs, std::ostream& out);

}  // namespace cli
