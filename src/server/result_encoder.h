#pragma once
// A result set of the embedded backend as COLMETADATA and ROW tokens. Each column gets the
// server's type for what it holds: the declared type of a table column (int, bigint, bit,
// float, decimal/numeric, money, char/varchar in the host collation, nvarchar, datetime), and
// for a computed column the narrowest type that holds every value of the result.
#include <string>
#include <vector>

#include "platform/db/value.h"
#include "server/tds_wire.h"

namespace server {

struct ResultSet {
  std::vector<std::string> names;
  std::vector<std::string> declared;  // declared type per column; empty for computed columns
  std::vector<std::vector<db::Value>> rows;
};

// The type a column is sent as.
TypeInfo columnType(const ResultSet& result, size_t column);

// COLMETADATA, then one ROW per row.
void writeResultSet(Writer& w, const ResultSet& result);

}  // namespace server
