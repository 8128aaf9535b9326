#pragma once
// The order report (all order fields, size columns, GROUP BY) as the component sends it, and
// a hand-written native SQLite query that gives the same rows.
#include <string>

#include "bench/compare.h"

namespace db {
class Connection;
}

namespace bench {

struct OrderReport {
  std::string tsql;
  std::string nativeSql;
  int quantityColumn = 0;  // index of the "数量" column in both
  int chosenFields = 0;    // the report's own columns, before the size columns
};

// `sizeCount`: the number of size columns S1…Sn of the detail tables.
OrderReport orderReport(int sizeCount);

// A report statement read through a connection of the component as the outputs read it: every
// field of every row as text, forward only, with the command time-out out of the way.
Outcome readThrough(db::Connection& conn, const std::string& tsql, int quantityColumn);

}  // namespace bench
