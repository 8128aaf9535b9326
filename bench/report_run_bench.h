#pragma once
#include <string>

namespace bench {

// The order report with sizes, from "确定" to the last row fetched, against the native query for
// the same rows (on the database itself, and on its floor copy without the host collation);
// prints both ratios.
void benchReportRun(const std::string& databasePath, int repeat);

}  // namespace bench
