#pragma once
#include <string>

namespace bench {

// The retail sales report (the slowest report of the shop-document and price families), from
// "确定" to the last row fetched, against the native query for the same rows; prints the ratio.
void benchShopSales(const std::string& databasePath, int repeat);

}  // namespace bench
