#pragma once

#include <cstdint>

#include "demo/world.h"

struct sqlite3;

namespace demo::detail {

// Writes every document family (orders, purchasing, warehouse, shop, price, finance, VIP,
// packing and token-coil documents) for the given scale, referring to the master data in `world`.
void writeDocuments(sqlite3* db, const World& world, int scale, std::uint64_t seed);

}  // namespace demo::detail
