#pragma once
#include <string>

namespace bench {

// The order report with sizes, from "确定" to the last row fetched, against the native query for
// the same rows; prints the ratio.
void benchReportRun(const std::string& databasePath, int repeat);

}  // namespace bench
