#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// The schema of the sample host database, embedded from demo/schema.sql at build time.
extern const std::string_view kSchemaSql;

struct Options {
  int scale = 1;                   // documents grow linearly with it
  std::uint64_t seed = 20260101;   // same seed, scale and counts, same content
  // Rows of Goods and Customer; 0 keeps the standard master data of kStandardGoods goods and
  // kStandardShops shops. Larger counts keep those first rows unchanged and add goods and shops
  // made the same way, which the documents then refer to as well.
  int goods = 0;
  int shops = 0;
};

inline constexpr int kStandardGoods = 240;
inline constexpr int kStandardShops = 64;
// Beyond these the codes would outgrow their columns (Goods_No 15 bytes, Customer_ID 10).
inline constexpr int kMaxGoods = 1000000;
inline constexpr int kMaxShops = 1000000;

struct TableCount {
  std::string table;
  long long rows;
};

// Writes a new demo host database to `path`, which must not exist yet (throws std::runtime_error
// naming the problem otherwise, and leaves no file behind on failure). Same options, same content.
// A goods or shop count other than 0 must lie between the standard count and the maximum.
// Returns the row count of every table, in schema order.
std::vector<TableCount> generate(const std::string& path, const Options& options);

}  // namespace demo
