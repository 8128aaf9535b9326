#pragma once

#include "demo/world.h"

struct sqlite3;

namespace demo::detail {

// Moves some shop transfers (receipts of transfers with their transfer-out documents, channel
// transfers) between the first shops of `world`, so that a user restricted to them sees some.
void moveTransfersBetweenFirstShops(sqlite3* db, const World& world);

}  // namespace demo::detail
