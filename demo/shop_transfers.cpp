// Shop transfers among the shops a restricted user may see. The document engine picks the two
// shops of a transfer independently, so a user holding rights for a handful of shops would
// almost never find a transfer with both ends among them; some transfers are moved between two
// pairs of the first shops (those the demo's restricted user holds).
#include "demo/shop_transfers.h"

#include <string>

#include "demo/table_writer.h"

namespace demo::detail {

void moveTransfersBetweenFirstShops(sqlite3* db, const World& world) {
  if (world.shops.size() < 5) return;
  const std::string a = world.shops[0].code, b = world.shops[1].code;
  const std::string c = world.shops[3].code, d = world.shops[4].code;
  // Shop receipts of transfers (type 2) and the transfer-out documents they answer.
  const std::string chosen = "SELECT ShopTOutID FROM ShopTin WHERE Type = 2 AND ShopTOutID IS NOT NULL AND rowid % 8 = 0";
  execute(db, "UPDATE ShopTOut SET ToutShop = '" + a + "', TinShop = '" + b + "' WHERE ShopTOutID IN (" + chosen + ")");
  execute(db, "UPDATE ShopTin SET ToutShop = '" + a + "', TinShop = '" + b +
                  "' WHERE Type = 2 AND ShopTOutID IS NOT NULL AND rowid % 8 = 0");
  // Channel transfers.
  execute(db, "UPDATE ShopMove SET ToutShop = '" + c + "', TinShop = '" + d + "' WHERE rowid % 8 = 0");
}

}  // namespace demo::detail
