#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace demo {

// The schema of the sample host database, embedded from demo/schema.sql at build time.
extern const std::string_view kSchemaSql;

struct Options {
  int scale = 1;                   // documents grow linearly with it; master data stays fixed
  std::uint64_t seed = 20260101;   // same seed and scale, same content
};

struct TableCount {
  std::string table;
  long long rows;
};

// Writes a new demo host database to `path`, which must not exist yet (throws std::runtime_error
// naming the problem otherwise, and leaves no file behind on failure). Same options, same content.
// Returns the row count of every table, in schema order.
std::vector<TableCount> generate(const std::string& path, const Options& options);

}  // namespace demo
