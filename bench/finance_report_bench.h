#pragma once
#include <string>

namespace bench {

// Payments received (type 27), the slowest report of the finance and master-data families, from
// "确定" to the last row fetched against the native query for the same rows; prints the ratio.
void benchFinanceReport(const std::string& databasePath, int repeat);

}  // namespace bench
