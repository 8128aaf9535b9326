#pragma once

// The master data of the demo back office, kept in memory while the documents are generated
// so that every document refers to shops, warehouses, goods and colours that exist.

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace demo::detail {

struct Shop {
  std::string code;      // Customer_ID
  std::string name;
  std::string mathod;    // operating mode: 自营, 专柜, 批发, 加盟, 加盟店, 代理
  std::string company;
  std::string warehouse;
  bool franchise;        // 加盟, 加盟店 and 代理 shops sell on their own account
};

struct SecondLevelAgent {
  std::string code;      // SecCustomer_ID
  int shop;              // index into World::shops of the first-level shop
};

struct SizeClass {
  std::string code;
  std::vector<std::string> sizes;   // size names for S1..Sn
};

struct GoodsItem {
  std::string code;      // Goods_No
  int sizeClass;         // index into World::sizeClasses
  std::vector<std::string> colors;  // ColorIDs this item is made in
  std::vector<std::string> lengths; // Long values
  std::string brand;
  std::string category;
  std::string supplier;
  double unitPrice;      // retail price
  double purchasePrice;
};

struct World {
  std::vector<Shop> shops;
  std::vector<int> directShops;     // 自营 and 专柜
  std::vector<int> franchiseShops;  // 加盟, 加盟店, 代理
  std::vector<SecondLevelAgent> agents;
  std::vector<std::string> warehouses;
  std::vector<std::string> suppliers;
  std::vector<std::string> companies;
  std::vector<SizeClass> sizeClasses;
  std::vector<GoodsItem> goods;
  std::vector<std::string> users;          // UserNo of [Right]
  std::vector<std::string> operators;      // users who key in documents
  std::vector<std::string> salesmen;       // BuisnessManID
  std::vector<std::string> vipCards;
  std::vector<std::string> retailPayments; // PaymentID
  std::vector<std::string> productionOrders;
  std::vector<std::string> brands;
  std::vector<std::string> categories;
  std::vector<std::string> locations;
};

// Writes the users, rights, options, dictionaries and master tables with `goodsCount` goods and
// `shopCount` shops (at least the standard counts), and returns them.
World writeMasterData(sqlite3* db, std::uint64_t seed, int goodsCount, int shopCount);

}  // namespace demo::detail
