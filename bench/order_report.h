#pragma once
// The order report (all order fields, size columns, GROUP BY) as the component sends it, and
// a hand-written native SQLite query that gives the same rows.
#include <string>

namespace bench {

struct OrderReport {
  std::string tsql;
  std::string nativeSql;
  int quantityColumn = 0;  // index of the "数量" column in both
  int chosenFields = 0;    // the report's own columns, before the size columns
};

// `sizeCount`: the number of size columns S1…Sn of the detail tables.
OrderReport orderReport(int sizeCount);

}  // namespace bench
