// Master data of the demo back office: users and their rights, options, dictionaries, shops,
// warehouses, suppliers, companies, goods with their colours, lengths and sizes, and the
// per-shop prices. The standard set is small and fixed. Larger goods and shop counts add rows
// made the same way after it, drawing on random streams of their own, so that the standard rows,
// and everything drawn after them, stay exactly as they are.

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "demo/generator.h"
#include "demo/random.h"
#include "demo/table_writer.h"
#include "demo/world.h"
#include "platform/text/cp936.h"

namespace demo::detail {

namespace {

// One row of kCities. Suppliers point into this table by index (SupplierRow::city), and shop i
// takes row i % 32. The abbreviation is not unique across rows (two cities share one), so
// franchise and agent codes stay unique only because their running counters are shared across all
// cities.
struct CityRow {
  const char* region;
  const char* province;
  const char* city;
  const char* abbr;  // two letters used in franchise shop codes
};

// Regions, provinces and cities that belong together.
constexpr CityRow kCities[] = {
    {"华东", "上海", "上海", "SH"},   {"华东", "江苏", "南京", "NJ"},   {"华东", "江苏", "苏州", "SZ"},
    {"华东", "浙江", "杭州", "HZ"},   {"华东", "浙江", "宁波", "NB"},   {"华东", "浙江", "温州", "WZ"},
    {"华东", "山东", "青岛", "QD"},   {"华东", "安徽", "合肥", "HF"},   {"华东", "福建", "厦门", "XM"},
    {"华南", "广东", "广州", "GZ"},   {"华南", "广东", "深圳", "SZ"},   {"华南", "广东", "东莞", "DG"},
    {"华南", "广西", "南宁", "NN"},   {"华南", "海南", "海口", "HK"},   {"华北", "北京", "北京", "BJ"},
    {"华北", "天津", "天津", "TJ"},   {"华北", "河北", "石家庄", "SJ"}, {"华北", "山西", "太原", "TY"},
    {"华中", "湖北", "武汉", "WH"},   {"华中", "湖南", "长沙", "CS"},   {"华中", "河南", "郑州", "ZZ"},
    {"西南", "四川", "成都", "CD"},   {"西南", "重庆", "重庆", "CQ"},   {"西南", "云南", "昆明", "KM"},
    {"西南", "贵州", "贵阳", "GY"},   {"西北", "陕西", "西安", "XA"},   {"西北", "甘肃", "兰州", "LZ"},
    {"西北", "新疆", "乌鲁木齐", "WL"}, {"东北", "辽宁", "沈阳", "SY"},   {"东北", "辽宁", "大连", "DL"},
    {"东北", "吉林", "长春", "CC"},   {"东北", "黑龙江", "哈尔滨", "HB"},
};

// Seven regions, written as they stand to DictRegion; the region of each shop, supplier and
// warehouse comes from kCities or kWarehouses, not from this list.
constexpr const char* kRegions[] = {"华东", "华南", "华北", "华中", "西南", "西北", "东北"};
// Shop modes. writeShops picks one with (i * 7 + i / 6) % 6, which equals (i + i / 6) % 6 because
// 7 leaves 1 over 6. So shop 0 is 自营, shop 1 专柜, shop 5 代理, and shop 6 专柜, since the i / 6 term
// shifts each run of six by one.
constexpr const char* kMathods[] = {"自营", "专柜", "批发", "加盟", "加盟店", "代理"};
// Places inside a city; combined with the city and the mode they give names of many byte widths.
constexpr const char* kPlaces[] = {"", "中山路", "万达广场", "银泰百货时尚馆", "火车站", "大悦城",
                                   "人民广场", "新世界百货女装区", "步行街", "国贸"};
// Parts of a city that tell apart the added shops of one city, mode and place.
constexpr const char* kDistricts[] = {"东城", "西城", "南湖", "北苑", "新区", "高新", "老城", "滨江",
                                      "城东", "城西", "开发区", "大学城", "江北", "河西"};
// Customer groups. Shops take i % 4, VIP cards i % 4, and suppliers a random one.
constexpr const char* kGroups[] = {"A类", "B类", "C类", "重点客户"};
// Shop sorts, taken as i % 4 by shop index.
constexpr const char* kSorts[] = {"旗舰店", "标准店", "社区店", "商场店"};
// Written to DictFictitiousPerson and given to shop i as i % 4.
constexpr const char* kFictitiousPersons[] = {"总公司", "华东分公司", "华南分公司", "北方分公司"};
// personName joins one surname and one given name drawn from these two lists, so names can repeat
// and some are three characters long.
constexpr const char* kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴", "欧阳", "司马"};
constexpr const char* kGivenNames[] = {"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "晓东", "雪梅"};

// One goods category. sizeClass indexes kSizeClasses and w.sizeClasses (0 tops, 1 trousers, 2
// shoes, 3 one size). lowPrice and highPrice bound the tens drawn for the unit price in
// writeGoods.
struct CategoryRow {
  const char* name;
  const char* code;
  int sizeClass;
  const char* unit;
  int lowPrice, highPrice;
};
// Ten categories. Goods i takes category i % 10, so the category code in Goods_No cycles TX, CS, …
// WJ every ten goods.
constexpr CategoryRow kCategories[] = {
    {"T恤", "TX", 0, "件", 59, 299},     {"衬衫", "CS", 0, "件", 129, 499},   {"外套", "WT", 0, "件", 299, 1299},
    {"羽绒服", "YR", 0, "件", 599, 1999}, {"牛仔裤", "NZ", 1, "条", 159, 599}, {"休闲裤", "XK", 1, "条", 129, 459},
    {"运动鞋", "YD", 2, "双", 199, 899},  {"皮鞋", "PX", 2, "双", 299, 1299}, {"帽子", "MZ", 3, "顶", 39, 199},
    {"围巾", "WJ", 3, "条", 59, 399},
};

// One size class. Entries of sizes and altSizes past the listed ones are value-initialised to
// nullptr, and writeDictionaries stops at the first nullptr. Position k of altSizes describes the
// same size as position k of sizes.
struct SizeClassRow {
  const char* code;
  std::array<const char*, 10> sizes;
  std::array<const char*, 10> altSizes;  // the same sizes in another size system
};
// Size classes of different lengths: tops 6, trousers 8, shoes 10, accessories 1.
constexpr SizeClassRow kSizeClasses[] = {
    {"TOP", {"S", "M", "L", "XL", "XXL", "XXXL"}, {"160/80A", "165/84A", "170/88A", "175/92A", "180/96A", "185/100A"}},
    {"PANTS", {"27", "28", "29", "30", "31", "32", "33", "34"}, {"68", "71", "73", "76", "78", "81", "83", "86"}},
    {"SHOES", {"35", "36", "37", "38", "39", "40", "41", "42", "43", "44"},
     {"225", "230", "235", "240", "245", "250", "255", "260", "265", "270"}},
    {"ONE", {"均码"}, {"F"}},
};

// A colour of DictColor. The two-character id is what goods rows, barcodes and goods colour names
// refer to.
struct ColorRow {
  const char* id;
  const char* name;
};
// Sixteen colours. Each goods item draws two to four distinct ids from here.
constexpr ColorRow kColors[] = {
    {"01", "黑色"}, {"02", "白色"}, {"03", "红色"}, {"04", "藏青"}, {"05", "灰色"}, {"06", "卡其"},
    {"07", "米白"}, {"08", "军绿"}, {"09", "酒红"}, {"10", "天蓝"}, {"11", "粉色"}, {"12", "咖啡"},
    {"13", "黄色"}, {"14", "紫色"}, {"15", "花色"}, {"16", "浅灰"},
};
// Goods-specific names of a colour ("the black of this coat is called 曜石黑").
constexpr const char* kColorPrefixes[] = {"经典", "曜石", "雾霾", "复古", "珍珠", "星空"};

// Style words in the names of the added goods.
constexpr const char* kStyles[] = {"经典", "轻薄", "加厚", "印花", "条纹", "撞色", "复古", "休闲", "商务", "简约"};
// Five brands. Goods take (i / 3) % 5, so three goods in a row share a brand, and the clerk's
// brand rights name the first and third.
constexpr const char* kBrands[] = {"雅韵", "北辰", "URBANFOX", "简朴", "童趣"};
// Goods i takes year (i / 10) % 2. Its last two characters start Goods_No, and 2026 marks the
// goods as 新货.
constexpr const char* kYears[] = {"2025", "2026"};
// Goods i takes season (i / 20) % 4. The Goods_No letter uses the same index into "SSAW".
constexpr const char* kSeasons[] = {"春", "夏", "秋", "冬"};
// Goods of size class 3 always take 配饰; the others take i % 3 from the first three.
constexpr const char* kRanges[] = {"男装", "女装", "童装", "配饰"};
// Goods i takes pattern i % 4, used in both the Pattern column and the goods name.
constexpr const char* kPatterns[] = {"修身", "宽松", "直筒", "常规"};
// Material takes (i + sizeClass) % 6 and Material1 takes i % 6, so the two can differ.
constexpr const char* kMaterials[] = {"纯棉", "涤纶", "羊毛", "牛皮", "羽绒", "牛仔布"};
// Goods i takes item i % 3.
constexpr const char* kItems[] = {"基本款", "时尚款", "促销款"};
// Indexed by the bool i % 5 == 0, so every fifth goods item, starting with goods 0, gets 授权.
constexpr const char* kAuthorisations[] = {"自有", "授权"};
// Goods i takes i % 3.
constexpr const char* kSexes[] = {"男", "女", "中性"};
// Written only to DictPayway. Retail payment ids come from the RetailPayment rows in writePeople.
constexpr const char* kPayways[] = {"现金", "银行卡", "微信", "支付宝", "代用券"};
// Written only to DictFeeitem.
constexpr const char* kFeeItems[] = {"运费", "装修费", "广告费", "管理费", "促销费"};
// Stock places. writeDictionaries copies them into w.locations, and each Location row picks one
// and appends a two-digit shelf number.
constexpr const char* kLocations[] = {"A-01", "A-02", "B-01", "B-02", "C-01", "D-01"};
// Written only to DictBoxDetail.
constexpr const char* kBoxTypes[] = {"整箱", "散箱", "混箱"};

// A currency code and the rate written to DictCurrency.Huilv.
struct CurrencyRow {
  const char* code;
  double rate;
};
// RMB has rate 1.0; the other rates are written as given.
constexpr CurrencyRow kCurrencies[] = {{"RMB", 1.0}, {"USD", 7.1}, {"HKD", 0.91}, {"EUR", 7.8}, {"JPY", 0.048}};

// The modules whose rights the component reads from RightAdd.
constexpr const char* kModules[] = {
    "AllowToExcel",          "BrowseUnitPrice",           "BrowseDiscountPrice",
    "BrowseBalancePrice",    "BrowseDpPrice",             "BrowseWholeSalePrice",
    "BrowseCostPrice",       "ShowTaxPrice",              "OrderShowUnitPrice",
    "PurchaseShowPurPrice",  "PurchaseShowMaterialPrice", "WareReceiveShowPurPrice",
    "WareReceiveShowMaterialPrice", "WareReturnShowPurPrice", "WareReturnShowMaterialPrice",
    "ShopReceiveShowBalancePriceForLeague", "ShopReturnShowBalancePriceForLeague",
};

// Only admin receives rows with this key. The clerk gets explicit keys and no row with this key.
constexpr const char* kAllKeys = "全部";  // a rights row with this key grants every key

// A warehouse. company indexes kCompanies, and codes run from 4 to 8 bytes.
struct WarehouseRow {
  const char* code;
  const char* name;
  const char* region;
  int company;
};
// Codes up to 8 bytes; some fit the 4 bytes the warehouse panel shows.
constexpr WarehouseRow kWarehouses[] = {
    {"ZC01", "总仓", "华东", 0},          {"ZC02", "次品仓", "华东", 0},
    {"HD01", "华东配送中心", "华东", 1},  {"HN01", "华南配送中心", "华南", 2},
    {"HB001", "华北仓", "华北", 3},       {"XN001", "西南仓", "西南", 3},
    {"WLDC0001", "网络电商仓", "华东", 0}, {"DB0101", "东北周转仓", "东北", 3},
};

// A company row. The abbreviation also fills Prod.Client.
struct CompanyRow {
  const char* code;
  const char* name;
  const char* abbreviation;
};
// Codes up to the 20 bytes the company lists show.
constexpr CompanyRow kCompanies[] = {
    {"C01", "雅韵服饰股份有限公司", "雅韵总公司"},
    {"C02-HD", "雅韵服饰华东销售有限公司", "华东公司"},
    {"C03-HN", "雅韵服饰(广州)贸易有限公司", "华南公司"},
    {"VQ-NORTH-TRADE-0001", "北辰服装贸易有限公司", "北辰贸易"},
};

// A supplier. city indexes kCities; for example 4 is 宁波 and 21 is 成都.
struct SupplierRow {
  const char* code;
  const char* name;
  const char* abbreviation;  // nullptr: not filled in
  int city;
};
// Codes up to 10 bytes, most within 8.
constexpr SupplierRow kSuppliers[] = {
    {"GYS001", "宁波织造有限公司", "宁波织造", 4},       {"GYS002", "温州鞋业有限公司", "温州鞋业", 5},
    {"GYS003", "广州红棉服装厂", "红棉", 9},             {"GYS004", "东莞制衣有限公司", nullptr, 11},
    {"GYS005", "苏州丝绸印染厂", "苏州丝绸", 2},         {"GYS006", "青岛针织有限公司", "青岛针织", 6},
    {"GYS0007", "厦门鞋材实业有限公司", "厦门鞋材", 8},   {"GYS00008", "杭州羽绒制品有限公司", nullptr, 3},
    {"GYS000009", "石家庄帽业有限公司", "石家庄帽业", 16}, {"GYS0000010", "成都服饰辅料有限公司", "成都辅料", 21},
};

// Formats exactly one long long through the pattern, so every pattern must have a single
// conversion for it. Output past 63 characters is cut off by snprintf.
std::string fmt(const char* pattern, long long n) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, n);
  return buffer;
}

// Draws two values from rng, one per list, so every call moves the stream on by two.
std::string personName(Rng& rng) {
  return std::string(kSurnames[rng.next() % std::size(kSurnames)]) + kGivenNames[rng.next() % std::size(kGivenNames)];
}

// "0" followed by 2000000000 plus a draw below 900000000. A draw of 123 gives "02000000123":
// eleven characters, the second of them 2.
std::string phone(Rng& rng) { return fmt("0%lld", 2000000000LL + static_cast<long long>(rng.next() % 900000000)); }

// "1" followed by 3000000000 plus a draw below 6999999999. The number part runs from 3000000000 to
// 9999999998, so the result is always eleven digits starting with 1.
std::string mobile(Rng& rng) { return fmt("1%lld", 3000000000LL + static_cast<long long>(rng.next() % 6999999999LL)); }

// Writes one row per value with only `column` set. Rows are inserted in array order.
template <std::size_t N>
void writeList(sqlite3* db, const char* table, const char* column, const char* const (&values)[N]) {
  // One writer for all rows of the table; each row is set, then inserted.
  TableWriter t(db, table);
  for (const char* v : values) {
    t.set(column, v);
    t.insert();
  }
}

// Must run after writeShops, because the clerk's shop rights read w.shops[0] to w.shops[4]. Five
// shops always exist, since the shop count is at least the standard 64.
void writeUsersAndRights(sqlite3* db, World& w) {
  {
    TableWriter t(db, "Right");
    // The clerk's name carries an apostrophe, as does shop 7's name, so quoting is exercised in
    // user names too.
    const char* users[][2] = {{"admin", "系统管理员"}, {"clerk", "O'Neil 张"}, {"viewer", "只读用户"}};
    for (auto& u : users) {
      t.set("UserNo", u[0]);
      t.set("UserName", u[1]);
      t.insert();
      w.users.push_back(u[0]);
    }
    // viewer is left out of w.operators, so documents only name admin or clerk as operators.
    w.operators = {"admin", "clerk"};
  }
  // admin holds 全部 everywhere; clerk a few real keys and no 全部 row; viewer nothing.
  struct RightsTable {
    const char* table;
    const char* column;
    std::vector<std::string> clerkKeys;
  };
  // Clerk keys per rights table: shops 0, 1, 3 and 4 (shop 2 skipped), warehouses ZC01 and HD01,
  // and three suppliers including the 8-byte code GYS00008.
  const RightsTable rights[] = {
      {"RightCust", "Customer_ID", {w.shops[0].code, w.shops[1].code, w.shops[3].code, w.shops[4].code}},
      {"RightWare", "Warehouse_No", {kWarehouses[0].code, kWarehouses[2].code}},
      {"RightSupply", "Supply_No", {kSuppliers[0].code, kSuppliers[1].code, kSuppliers[7].code}},
      {"RightBrand", "Brand", {kBrands[0], kBrands[2]}},
      {"RightCompany", "Company_ID", {kCompanies[0].code, kCompanies[1].code}},
  };
  // Each table gets admin's 全部 row first, then one clerk row per key. viewer gets no row, so it
  // has no rights in any of these tables.
  for (const auto& r : rights) {
    TableWriter t(db, r.table);
    t.set("UserNo", "admin");
    t.set(r.column, kAllKeys);
    t.insert();
    for (const auto& key : r.clerkKeys) {
      t.set("UserNo", "clerk");
      t.set(r.column, key);
      t.insert();
    }
  }
  TableWriter add(db, "RightAdd");
  // flags are in the order AddNew, Modify, DeleteRec, ReadRec, Post, AddIn, matching names[]
  // position for position.
  auto addRow = [&](const char* user, const char* module, std::array<int, 6> flags) {
    const char* names[] = {"AddNew", "Modify", "DeleteRec", "ReadRec", "Post", "AddIn"};
    add.set("UserNo", user);
    add.set("ModuleID", module);
    for (int i = 0; i < 6; ++i) add.set(names[i], flags[i]);
    add.insert();
  };
  // 17 rows, one per module, all six flags set.
  for (const char* m : kModules) addRow("admin", m, {1, 1, 1, 1, 1, 1});
  // ReadRec only, on three price modules.
  for (const char* m : {"BrowseUnitPrice", "BrowseDpPrice", "OrderShowUnitPrice"}) addRow("clerk", m, {0, 0, 0, 1, 0, 0});
  addRow("clerk", "ShowTaxPrice", {0, 0, 0, 0, 1, 0});  // Post alone does not grant the right

  // Two module ids in ModuleGroup.
  writeList(db, "ModuleGroup", "ModuleID", {"AllowToExcel", "BrowseUnitPrice"});
  TableWriter options(db, "Options");
  // Options are name and value pairs, with every value written as text.
  const char* rows[][2] = {{"DayBefore", "7"}, {"EnableMaterialPrice", "1"}, {"ShowPriceOfSH", "1"}, {"ShowPriceOfTH", "1"}};
  for (auto& r : rows) {
    options.set("Name", r[0]);
    options.set("Data", r[1]);
    options.insert();
  }
}

// Draws nothing from any Rng. It fills w.categories, w.sizeClasses, w.brands and w.locations,
// which writeGoods, writePricesAndLocations and writePeople read, so it has to run first.
void writeDictionaries(sqlite3* db, World& w) {
  writeList(db, "DictRegion", "Region", kRegions);
  {
    // Both writers are scoped to this block, alongside the `seen` list.
    TableWriter provinces(db, "DictProvince"), cities(db, "DictCity");
    // Provinces are written once, on first appearance. 江苏 has two cities but one DictProvince row,
    // while every one of the 32 cities gets a DictCity row.
    std::vector<std::string> seen;
    for (const auto& c : kCities) {
      if (std::find(seen.begin(), seen.end(), c.province) == seen.end()) {
        seen.push_back(c.province);
        provinces.set("Province", c.province);
        provinces.insert();
      }
      cities.set("City", c.city);
      cities.insert();
    }
  }
  writeList(db, "DictGroup", "Group", kGroups);
  writeList(db, "DictMathod", "Mathod", kMathods);
  writeList(db, "DictSort", "Sort", kSorts);
  writeList(db, "DictFictitiousPerson", "FictitiousPerson", kFictitiousPersons);
  writeList(db, "DictRange", "Range", kRanges);
  writeList(db, "DictYear", "Year", kYears);
  writeList(db, "DictSeason", "Season", kSeasons);
  writeList(db, "DictBrand", "Brand", kBrands);
  writeList(db, "DictPattern", "Pattern", kPatterns);
  writeList(db, "DictMaterial", "Material", kMaterials);
  writeList(db, "DictItem", "Item", kItems);
  writeList(db, "DictAuthorisation", "Authorisation", kAuthorisations);
  writeList(db, "DictSex", "Sex", kSexes);
  writeList(db, "DictPayway", "Payway", kPayways);
  writeList(db, "DictFeeitem", "FeeItem", kFeeItems);
  writeList(db, "DictLocation", "Location", kLocations);
  writeList(db, "DictBoxDetail", "BoxType", kBoxTypes);
  {
    TableWriter t(db, "DictCategory");
    for (const auto& c : kCategories) {
      t.set("Category", c.name);
      t.insert();
      w.categories.push_back(c.name);
    }
  }
  {
    TableWriter t(db, "DictCurrency");
    for (const auto& c : kCurrencies) {
      t.set("Currency", c.code);
      t.set("Huilv", c.rate);
      t.insert();
    }
  }
  {
    TableWriter t(db, "DictColor");
    for (const auto& c : kColors) {
      t.set("ColorID", c.id);
      t.set("Color", c.name);
      t.insert();
    }
  }
  // DictSize and DictSizeType rows are paired by FieldName S1, S2, … for each class.
  TableWriter sizes(db, "DictSize"), types(db, "DictSizeType");
  for (const auto& sc : kSizeClasses) {
    SizeClass cls{sc.code, {}};
    // Stops at the first nullptr. TOP writes S1 to S6, PANTS S1 to S8, SHOES S1 to S10, and ONE
    // only S1.
    for (int i = 0; i < 10 && sc.sizes[i]; ++i) {
      const std::string field = fmt("S%lld", i + 1);
      sizes.set("Size_Class", sc.code);
      sizes.set("FieldName", field);
      sizes.set("Size", sc.sizes[i]);
      sizes.insert();
      types.set("SizeTypeID", sc.code);
      types.set("FieldName", field);
      types.set("SizeType", sc.altSizes[i]);
      types.insert();
      cls.sizes.push_back(sc.sizes[i]);
    }
    // Pushed in kSizeClasses order, so a category's sizeClass indexes w.sizeClasses directly.
    w.sizeClasses.push_back(std::move(cls));
  }
  for (const char* b : kBrands) w.brands.push_back(b);
  for (const char* l : kLocations) w.locations.push_back(l);
}

// Draws from the standard stream, which writeShops, writeGoods, writePricesAndLocations and
// writePeople go on using. Adding, removing or reordering a draw here changes every standard row
// written after it.
void writeCompaniesWarehousesSuppliers(sqlite3* db, World& w, Rng& rng) {
  {
    TableWriter t(db, "Company");
    for (const auto& c : kCompanies) {
      t.set("Company_ID", c.code);
      t.set("Company_Na", c.name);
      t.set("Company_Abv", c.abbreviation);
      // The house number is 100 plus a draw from 1 to 899.
      t.set("Address", std::string("上海市长宁区延安西路") + std::to_string(100 + rng.between(1, 899)) + "号");
      t.set("Tel", phone(rng));
      t.set("Fax", phone(rng));
      t.set("KeyMan", personName(rng));
      t.set("Bank", "中国工商银行上海分行");
      // "6222" followed by twelve zero-padded digits, taken as the draw modulo 10^12.
      t.set("Accounts", fmt("6222%012lld", static_cast<long long>(rng.next() % 1000000000000LL)));
      t.set("AccountsName", c.name);
      t.insert();
      w.companies.push_back(c.code);
    }
  }
  {
    TableWriter t(db, "WareHouse");
    for (const auto& h : kWarehouses) {
      t.set("Warehouse_No", h.code);
      t.set("Warehouse_Na", h.name);
      t.set("Region", h.region);
      // The warehouse's company comes from its table index, not from a draw.
      t.set("Company_ID", kCompanies[h.company].code);
      t.set("Address", std::string(h.region) + "物流园" + std::to_string(rng.between(1, 30)) + "号库");
      t.set("Tele", phone(rng));
      t.set("Fax", phone(rng));
      t.set("KeyMan", personName(rng));
      t.set("E_Mail", std::string(h.code) + "@velquist.example");
      // Six digits, zero-padded by the pattern.
      t.set("ZipCode", fmt("%06lld", rng.between(100000, 850000)));
      t.set("Discount", 1.0);
      t.insert();
      w.warehouses.push_back(h.code);
    }
  }
  TableWriter t(db, "Supply");
  for (const auto& s : kSuppliers) {
    // The supplier's region, province and city all come from one kCities row, so they always
    // belong together.
    const auto& city = kCities[s.city];
    t.set("Supply_No", s.code);
    t.set("Supply_Na", s.name);
    // Suppliers with a nullptr abbreviation get no Supply_Abv value from this loop.
    if (s.abbreviation) t.set("Supply_Abv", s.abbreviation);
    t.set("Region", city.region);
    t.set("Province", city.province);
    t.set("City", city.city);
    t.set("Address", std::string(city.city) + "市工业园区" + std::to_string(rng.between(1, 99)) + "号");
    t.set("Group", kGroups[rng.next() % std::size(kGroups)]);
    t.set("Sort", "成衣");
    // Status and tax rate each take one percent() draw per supplier, so a supplier uses a fixed
    // number of draws whatever the outcome.
    t.set("Status", rng.percent(85) ? "合作" : "暂停");
    t.set("TaxRate", rng.percent(70) ? 0.13 : 0.03);
    t.set("KeyMan", personName(rng));
    t.set("Recipients", personName(rng));
    t.set("Tele1", phone(rng));
    t.set("Tele2", mobile(rng));
    t.set("Fax", phone(rng));
    t.set("E_Mail", std::string(s.code) + "@supplier.example");
    t.set("WebAddress", std::string("www.") + s.code + ".example");
    t.set("ZipCode", fmt("%06lld", rng.between(100000, 850000)));
    t.set("Bank", "中国建设银行");
    t.set("Accounts", fmt("6227%012lld", static_cast<long long>(rng.next() % 1000000000000LL)));
    t.set("AccountsName", s.name);
    t.insert();
    w.suppliers.push_back(s.code);
  }
}

// The standard shops draw on `standard`, the added ones (from index kStandardShops on) on `added`.
void writeShops(sqlite3* db, World& w, Rng& standard, Rng& added, int shopCount) {
  TableWriter t(db, "Customer"), addresses(db, "CustomerAddress");
  int direct = 0, wholesale = 0, franchise = 0, agent = 0;
  for (int i = 0; i < shopCount; ++i) {
    // Only the stream changes with the index. An added shop draws nothing from `standard`, so the
    // standard shops, and everything the standard stream writes after them, do not depend on
    // shopCount.
    Rng& rng = i < kStandardShops ? standard : added;
    // Cities cycle every 32 shops, so shops i and i + 32 share a city, region and province.
    const auto& city = kCities[i % std::size(kCities)];
    const std::string mathod = kMathods[(i * 7 + i / 6) % std::size(kMathods)];
    Shop s;
    s.mathod = mathod;
    // 加盟, 加盟店 and 代理 all count as franchise, which sets their lower discount and the balance price
    // in writePricesAndLocations.
    s.franchise = mathod == "加盟" || mathod == "加盟店" || mathod == "代理";
    // Codes: direct shops SH0001 (6 bytes), wholesale PF0001, franchise JMSH0001 (8), agents DLSH00001 (9)
    // and one agent with the full 10 bytes.
    if (mathod == "自营" || mathod == "专柜") s.code = fmt("SH%04lld", ++direct);
    else if (mathod == "批发") s.code = fmt("PF%04lld", ++wholesale);
    else if (mathod == "代理") {
      // The agent counter is shared across all cities. The fourth agent alone gets six digits, for
      // example DL + abbr + 000004, which fills 10 bytes; the other agents get five.
      ++agent;
      s.code = std::string("DL") + city.abbr + fmt(agent == 4 ? "%06lld" : "%05lld", agent);
    }
    else s.code = std::string("JM") + city.abbr + fmt("%04lld", ++franchise);
    // (i * 3) % 10 walks through kPlaces, and index 0 is empty, so shops 0, 10, 20, … have no
    // place in their names.
    const char* place = kPlaces[(i * 3) % std::size(kPlaces)];
    // The standard shops are named by city and place; the added ones by city, district and place.
    const std::string town = std::string(city.city) +
                             (i < kStandardShops ? "" : kDistricts[(i / std::size(kCities)) % std::size(kDistricts)]);
    // The suffix depends on the mode. 代理 shops name the province (standard) or the town (added),
    // and 批发 shops leave out the place.
    if (mathod == "自营") s.name = town + place + "店";
    else if (mathod == "专柜") s.name = town + place + "专柜";
    else if (mathod == "批发") s.name = town + "批发部";
    else if (mathod == "代理") s.name = (i < kStandardShops ? std::string(city.province) : town) + "区域代理";
    else s.name = town + place + "加盟店";
    // Applied after the mode-based name, so only the name changes; shop 7 keeps the code and mode
    // its index gave it.
    if (i == 7) s.name = "O'Neil 专柜";  // an apostrophe in a shop name
    // South China shops go to company 2. Otherwise i % 4 == 3 picks company 3 and i % 2 picks 0 or
    // 1. Shop 9 (广州) gets C03-HN, shop 3 (杭州) VQ-NORTH-TRADE-0001, and shop 5 (温州) C02-HD.
    s.company = kCompanies[(city.region == std::string("华南")) ? 2 : (i % 4 == 3 ? 3 : i % 2)].code;
    // Warehouses cycle over the eight entries by shop index.
    s.warehouse = kWarehouses[i % std::size(kWarehouses)].code;

    t.set("Customer_ID", s.code);
    t.set("Customer_Na", s.name);
    // The short name is the name cut to 12 display bytes, never through a character.
    t.set("Abbrev", text::LeftBytes(s.name, 12));
    t.set("Mathod", mathod);
    t.set("Region", city.region);
    t.set("Province", city.province);
    t.set("City", city.city);
    t.set("Country", "中国");
    t.set("Address", town + place + std::to_string(rng.between(1, 500)) + "号");
    t.set("Company_ID", s.company);
    t.set("Warehouse_No", s.warehouse);
    t.set("Group", kGroups[i % std::size(kGroups)]);
    t.set("Sort", kSorts[i % std::size(kSorts)]);
    t.set("FictitiousPerson", kFictitiousPersons[i % std::size(kFictitiousPersons)]);
    t.set("Level", rng.between(1, 5));
    // Franchise shops get 0.55 plus 0.05 times a draw from 0 to 4; others get 1.0. Either way,
    // only the franchise branch draws.
    t.set("Discount", s.franchise ? 0.55 + 0.05 * rng.between(0, 4) : 1.0);
    t.set("FDiscount", 0.5 + 0.05 * rng.between(0, 4));
    t.set("Credit", rng.percent(20) ? 0.0 : 10000.0 * rng.between(1, 50));
    if (i % 9 != 5) t.set("Area", 20.0 + rng.between(0, 480));  // some shops never measured
    t.set("Fee", rng.money(0, 5000));
    t.set("Saletarget", 100000.0 * rng.between(1, 30));
    t.set("Calulate", rng.percent(50) ? 1.0 : 0.0);
    t.set("ExChangeCyc", rng.between(0, 90));
    t.set("ExchangeFirst", rng.between(0, 1));
    t.set("ExChangeRate", 0.05 * rng.between(0, 6));
    t.set("SortCycDays", rng.between(3, 30));
    t.set("MarketPlaceDiscount", s.mathod == "专柜" ? 0.8 + 0.05 * rng.between(0, 3) : 1.0);
    t.set("DpPriceType", rng.between(2, 12));
    t.set("KeyMan", personName(rng));
    t.set("SaleMan", personName(rng));
    t.set("Tel1", phone(rng));
    t.set("Tel2", mobile(rng));
    t.set("Fax", phone(rng));
    t.set("EMail", s.code + "@shop.example");
    t.set("ZipCode", fmt("%06lld", rng.between(100000, 850000)));
    if (rng.percent(30)) t.set("Remark", "重点维护客户");
    t.insert();

    // The bound is 1 plus a bool, so shops with i % 3 == 0 get addresses 01 and 02 and the others
    // only 01.
    for (int a = 1; a <= 1 + (i % 3 == 0); ++a) {
      addresses.set("Customer_ID", s.code);
      addresses.set("AddressID", fmt("%02lld", a));
      // The number a * 10 + i keeps the two addresses of one shop apart; shop 3, for example, gets
      // 13 and 23.
      addresses.set("Address", std::string(city.province) + town + place + std::to_string(a * 10 + i) + "号收货处");
      addresses.insert();
    }
    // Indexes into w.shops, used by writePeople to give salesmen and VIP cards a direct shop.
    if (mathod == "自营" || mathod == "专柜") w.directShops.push_back(i);
    if (s.franchise) w.franchiseShops.push_back(i);
    w.shops.push_back(std::move(s));
  }

  // Second-level agents under the 代理 and 加盟 shops.
  TableWriter sec(db, "SecCustomer");
  // Agent codes EJ00001, EJ00002, … are numbered across all shops in index order. Standard shops
  // come first, so the agents of standard shops form the front of w.agents, which
  // writePricesAndLocations counts on.
  int n = 0;
  for (int i = 0; i < shopCount; ++i) {
    Rng& rng = i < kStandardShops ? standard : added;
    const auto& s = w.shops[i];
    // Only 代理 and exact 加盟 shops get agents; 加盟店 shops do not. Each qualifying shop gets two.
    if (s.mathod != "代理" && s.mathod != "加盟") continue;
    for (int k = 0; k < 2; ++k) {
      SecondLevelAgent a{fmt("EJ%05lld", ++n), i};
      sec.set("SecCustomer_ID", a.code);
      // Agent k of shop i is named after city (i + k) % 32, so its two agents name different
      // cities.
      sec.set("SecCustomer_na", s.name + "下属" + kCities[(i + k) % std::size(kCities)].city + "分销商");
      sec.set("Abbrev", std::string(kCities[(i + k) % std::size(kCities)].city) + "分销");
      sec.set("Customer_ID", s.code);
      sec.set("Address", std::string(kCities[(i + k) % std::size(kCities)].city) + "商贸城" + std::to_string(k + 1) + "楼");
      sec.set("Credit", 5000.0 * rng.between(1, 10));
      sec.set("Discount", 0.6 + 0.05 * rng.between(0, 4));
      sec.set("KeyMan", personName(rng));
      sec.set("Tel1", phone(rng));
      sec.set("Tel2", mobile(rng));
      sec.set("Fax", phone(rng));
      sec.set("EMail", a.code + "@agent.example");
      sec.set("ZipCode", fmt("%06lld", rng.between(100000, 850000)));
      sec.insert();
      w.agents.push_back(a);
    }
  }
}

// The standard goods draw on `standard`, the added ones (from index kStandardGoods on) on `added`.
void writeGoods(sqlite3* db, World& w, Rng& standard, Rng& added, int goodsCount) {
  // Seven writers, one per table; every goods item writes rows in several of them.
  TableWriter goods(db, "Goods"), colors(db, "GoodsColor"), goodsColors(db, "DictGoodsColor"), lengths(db, "GoodsLong"),
      plan(db, "Plan"), barcodes(db, "BarCode"), made(db, "GoodsMadeDescription");
  // One counter across all goods, so barcodes are "69" plus 12345000000 + n in eleven digits. The
  // first barcode is 6912345000001.
  long long barcode = 0;
  for (int i = 0; i < goodsCount; ++i) {
    // As in writeShops, added goods draw only from `added`, leaving the standard stream unchanged
    // by goodsCount.
    Rng& rng = i < kStandardGoods ? standard : added;
    const auto& cat = kCategories[i % std::size(kCategories)];
    const char* year = kYears[(i / 10) % 2];
    const char* season = kSeasons[(i / 20) % 4];
    GoodsItem g;
    // Goods_No up to 15 characters: most like 25S-TX-0001, every tenth with a variant suffix
    // while the number leaves room for it.
    const std::string base = std::string(year + 2) + "SSAW"[(i / 20) % 4] + "-" + cat.code + "-" + fmt("%04lld", i + 1);
    // Every tenth goods item gets a suffix (i % 7 + 1) only if the code stays within 15
    // characters. Goods 9 becomes 25S-WJ-0010-03. From goods number 100000 on, the base is 13
    // characters long, so the suffix is dropped.
    g.code = i % 10 == 9 && base.size() + 3 <= 15 ? base + "-" + fmt("%02lld", i % 7 + 1) : base;
    g.sizeClass = cat.sizeClass;
    g.brand = kBrands[(i / 3) % std::size(kBrands)];
    g.category = cat.name;
    // The same index fills ManuFacturer below, so the manufacturer is always the supplier's name.
    g.supplier = kSuppliers[(i * 3 + cat.sizeClass) % std::size(kSuppliers)].code;
    // Drawn in whole tens and one taken off. For T恤 the draw lies between 59/10 = 5 and 299/10 =
    // 29, so a draw of 12 gives 119.
    g.unitPrice = 10.0 * rng.between(cat.lowPrice / 10, cat.highPrice / 10) - 1.0;
    // 35 % of the unit price, cut (not rounded) to whole cents by the integer cast.
    g.purchasePrice = static_cast<double>(static_cast<long long>(g.unitPrice * 0.35 * 100)) / 100.0;
    // The loop redraws until it has that many distinct ids. A repeated id costs one more draw, so
    // how many draws a goods item uses depends on its outcomes.
    const int colorCount = rng.between(2, 4);
    while (static_cast<int>(g.colors.size()) < colorCount) {
      const char* id = kColors[rng.next() % std::size(kColors)].id;
      if (std::find(g.colors.begin(), g.colors.end(), id) == g.colors.end()) g.colors.push_back(id);
    }
    // Every goods item has the 标准 length; trousers (size class 1) also get 加长.
    g.lengths = {"标准"};
    if (cat.sizeClass == 1) g.lengths.push_back("加长");

    goods.set("Goods_No", g.code);
    // Only added goods carry a style word; it changes every 60 goods.
    const char* style = i < kStandardGoods ? "" : kStyles[(i / 60) % std::size(kStyles)];
    goods.set("Goods_Name", std::string(g.brand) + (i % 4 == 0 ? "新款" : "") + style + kPatterns[i % 4] + cat.name);
    goods.set("Brand", g.brand);
    goods.set("Category", cat.name);
    goods.set("Year", year);
    goods.set("Season", season);
    goods.set("Range", kRanges[cat.sizeClass == 3 ? 3 : i % 3]);
    goods.set("Sex", kSexes[i % 3]);
    goods.set("Pattern", kPatterns[i % 4]);
    goods.set("Material", kMaterials[(i + cat.sizeClass) % std::size(kMaterials)]);
    goods.set("Material1", kMaterials[i % std::size(kMaterials)]);
    if (i % 2) goods.set("Material2", "氨纶");
    goods.set("Item", kItems[i % std::size(kItems)]);
    // The bool index picks 授权 for every fifth goods item.
    goods.set("Authorisation", kAuthorisations[i % 5 == 0]);
    // Compares the text, since year is a const char*.
    goods.set("NewOld", year == std::string("2026") ? "新货" : "旧货");
    goods.set("Size_Class", w.sizeClasses[cat.sizeClass].code);
    goods.set("SizeTypeID", w.sizeClasses[cat.sizeClass].code);
    goods.set("Supply_No", g.supplier);
    goods.set("ManuFacturer", kSuppliers[(i * 3 + cat.sizeClass) % std::size(kSuppliers)].name);
    goods.set("ProducingArea", kCities[(i * 5) % std::size(kCities)].province);
    goods.set("ExecuteStandard", cat.sizeClass == 2 ? "QB/T 1002-2015" : "GB/T 22849-2014");
    goods.set("Unit", cat.unit);
    goods.set("HelpRemember", std::string(cat.code) + fmt("%lld", i + 1));
    goods.set("XingZhi", i % 6 == 0 ? "特价" : "正价");
    goods.set("Property", i % 4 == 0 ? "畅销" : "常规");
    if (cat.sizeClass == 0 && i % 3 == 0) goods.set("FillMaterial", "白鸭绒");
    if (cat.sizeClass <= 1) goods.set("InsideMaterial", "涤纶里布");
    goods.set("UnitPrice", g.unitPrice);
    goods.set("WholeSalePrice", g.unitPrice * 0.55);
    // DpPrice2 to DpPrice12 are unitPrice × (1 − 0.04k); DpPrice12, for example, is 0.52 of the
    // unit price.
    for (int k = 2; k <= 12; ++k) goods.set(fmt("DpPrice%lld", k), g.unitPrice * (1.0 - 0.04 * k));
    goods.set("QiPrice", g.unitPrice * 0.5);
    goods.set("BuPrice", g.unitPrice * 0.6);
    goods.set("PuPrice", g.purchasePrice);
    goods.set("MaiPrice", g.unitPrice * 0.45);
    // Even goods get an empty string rather than no value.
    goods.set("Reserve1", i % 2 ? "主推" : "");
    // Reads w.shops, so writeShops must have run first.
    goods.set("Reserve3", w.shops[i % w.shops.size()].code);
    if (i % 7 == 0) goods.set("GoodsRemark", "面料洗涤请勿漂白");
    goods.insert();

    plan.set("Goods_No", g.code);
    plan.set("MachiningPrice", static_cast<double>(rng.between(10, 80)));
    // Goods with i % 11 == 3 have no MaterialPrice value.
    if (i % 11 != 3) plan.set("MaterialPrice", g.purchasePrice * 0.6);
    plan.insert();

    for (const auto& l : g.lengths) {
      lengths.set("Goods_No", g.code);
      lengths.set("Long", l);
      lengths.insert();
    }
    for (std::size_t c = 0; c < g.colors.size(); ++c) {
      colors.set("Goods_No", g.code);
      colors.set("ColorID", g.colors[c]);
      colors.insert();
      // About one colour in four gets a goods-specific name. The find_if always succeeds because
      // g.colors holds only ids taken from kColors.
      if ((i + static_cast<int>(c)) % 4 == 0) {
        const auto* color = std::find_if(std::begin(kColors), std::end(kColors),
                                         [&](const ColorRow& r) { return g.colors[c] == r.id; });
        goodsColors.set("Goods_No", g.code);
        goodsColors.set("ColorID", g.colors[c]);
        goodsColors.set("Color", std::string(kColorPrefixes[(i + c) % std::size(kColorPrefixes)]) + color->name);
        goodsColors.insert();
      }
      // Only shoes get a made-description row, one per colour.
      if (cat.sizeClass == 2) {
        made.set("Goods_No", g.code);
        made.set("ColorID", g.colors[c]);
        made.set("Leather", i % 2 ? "头层牛皮" : "超纤");
        made.set("LeatherName", i % 2 ? "荔枝纹牛皮" : "合成革");
        made.set("OuterBottom", "橡胶");
        made.set("Undersole", "EVA");
        made.set("Inwardly", "猪皮");
        made.set("Heel", "平跟");
        made.set("HeelHigh", "3cm");
        made.set("Halfsole", "无");
        made.set("Toplife", "耐磨橡胶");
        made.set("CanisterHigh", "低帮");
        made.set("Block", fmt("XT-%03lld", i));
        made.set("WoodPattern", fmt("MX-%03lld", i));
        made.set("ShoeFlower", i % 3 ? "无" : "冲孔");
        made.set("MachiningTechnics", "胶粘");
        made.set("TextleLabel", "合格证");
        made.set("Pack", "鞋盒");
        made.insert();
      }
      // One barcode for each colour, length and size. Trousers with two colours get 2 × 2 × 8 = 32
      // barcodes, and shoes with three colours 3 × 1 × 10 = 30.
      for (const auto& l : g.lengths) {
        const auto& sizes = w.sizeClasses[g.sizeClass].sizes;
        for (const auto& size : sizes) {
          barcodes.set("BarCode", fmt("69%011lld", 12345000000LL + ++barcode));
          barcodes.set("Goods_No", g.code);
          barcodes.set("ColorID", g.colors[c]);
          barcodes.set("Long", l);
          barcodes.set("Size", size);
          barcodes.insert();
        }
      }
    }
    // Moved only after every row above has read g.
    w.goods.push_back(std::move(g));
  }
}

// Prices and stock places. Between the standard shops, agents and goods any pair may have a row;
// an added shop, agent or goods item gets a few, so the tables grow with the counts and not with
// their product. The pairs of the three parts never meet, which keeps every key unique.
void writePricesAndLocations(sqlite3* db, World& w, Rng& standard, Rng& added) {
  TableWriter price(db, "Price"), secPrice(db, "SecPrice"), location(db, "Location");
  // The standard part is the first kStandardShops shops and kStandardGoods goods; entries from
  // those indexes on are added.
  const std::size_t shops = std::min<std::size_t>(w.shops.size(), kStandardShops);
  const std::size_t goods = std::min<std::size_t>(w.goods.size(), kStandardGoods);
  // The agents of standard shops come first in w.agents, so this count marks where the added
  // agents begin.
  const std::size_t agents = static_cast<std::size_t>(
      std::count_if(w.agents.begin(), w.agents.end(), [](const SecondLevelAgent& a) { return a.shop < kStandardShops; }));

  // Each writer takes the stream as a parameter, so one lambda serves the standard and the added
  // parts, each with its own stream.
  auto writePrice = [&](Rng& rng, const Shop& shop, const GoodsItem& g) {
    price.set("Customer_ID", shop.code);
    price.set("Goods_No", g.code);
    price.set("UnitPrice", g.unitPrice);
    // Franchise shops get 60 % of the unit price and the others 85 %.
    price.set("BalancePrice", g.unitPrice * (shop.franchise ? 0.6 : 0.85));
    price.set("FuturesPrice", g.unitPrice * 0.5);
    price.set("ModifyDate", formatMoment(moment(2025, 1, 1) + rng.between(0, 300) * kDay));
    price.insert();
  };
  auto writeSecPrice = [&](Rng& rng, const SecondLevelAgent& a, const GoodsItem& g) {
    secPrice.set("SecCustomer_ID", a.code);
    secPrice.set("Goods_No", g.code);
    secPrice.set("BalancePrice", g.unitPrice * 0.7);
    secPrice.set("ModifyDate", formatMoment(moment(2025, 2, 1) + rng.between(0, 300) * kDay + rng.between(0, 86399)));
    secPrice.insert();
  };
  auto writeLocation = [&](Rng& rng, const std::string& warehouse, const GoodsItem& g) {
    location.set("Warehouse_No", warehouse);
    location.set("Goods_No", g.code);
    // One pick from w.locations plus a shelf suffix, for example A-01-07.
    location.set("Location", rng.pick(w.locations) + fmt("-%02lld", rng.between(1, 20)));
    location.insert();
  };

  // Only even-indexed standard shops have prices. Every pair costs one percent() draw, plus
  // writePrice's draw when it is chosen.
  for (std::size_t s = 0; s < shops; s += 2) {
    for (std::size_t g = 0; g < goods; ++g) {
      if (standard.percent(35)) writePrice(standard, w.shops[s], w.goods[g]);
    }
  }
  for (std::size_t a = 0; a < agents; ++a) {
    for (std::size_t g = 0; g < goods; ++g) {
      if (standard.percent(20)) writeSecPrice(standard, w.agents[a], w.goods[g]);
    }
  }
  for (const auto& h : w.warehouses) {
    for (std::size_t g = 0; g < goods; ++g) {
      if (standard.percent(50)) writeLocation(standard, h, w.goods[g]);
    }
  }

  // Every second added shop has prices for three standard goods, every added agent for two; an
  // added goods item has prices at two shops and one agent, and a place in about half the warehouses.
  for (std::size_t s = shops; s < w.shops.size(); s += 2) {
    // The three goods indexes are offsets of 0, goods/3 and 2·goods/3. With 240 goods, shop 64
    // gets goods 208, 48 and 128, so the three keys of one shop are always distinct.
    for (std::size_t k = 0; k < 3; ++k) writePrice(added, w.shops[s], w.goods[(s * 7 + k * goods / 3) % goods]);
  }
  for (std::size_t a = agents; a < w.agents.size(); ++a) {
    // Offsets 0 and goods/2: with 240 goods, agent a gets goods (3a) % 240 and (3a + 120) % 240,
    // which always differ.
    for (std::size_t k = 0; k < 2; ++k) writeSecPrice(added, w.agents[a], w.goods[(a * 3 + k * goods / 2) % goods]);
  }
  for (std::size_t g = goods; g < w.goods.size(); ++g) {
    // Shop offsets 0 and shops/2 (32 with the standard count). The count of all shops is at least
    // 64, so the two shops always differ, and they may be standard or added shops.
    for (std::size_t k = 0; k < 2; ++k) writePrice(added, w.shops[(g * 5 + k * shops / 2) % w.shops.size()], w.goods[g]);
    // One agent per added goods item, cycling over all agents.
    writeSecPrice(added, w.agents[(g * 7) % w.agents.size()], w.goods[g]);
    for (const auto& h : w.warehouses) {
      // Each warehouse and added goods pair costs one percent() draw from the added stream.
      if (added.percent(50)) writeLocation(added, h, w.goods[g]);
    }
  }
}

// Needs w.directShops to be non-empty and w.sizeClasses filled, so it runs after writeDictionaries
// and writeShops.
void writePeople(sqlite3* db, World& w, Rng& rng) {
  {
    TableWriter t(db, "BuisnessMan");
    // 48 salesmen, YG0001 to YG0048, given to direct shops in turn.
    for (int i = 0; i < 48; ++i) {
      const std::string id = fmt("YG%04lld", i + 1);
      t.set("BuisnessManID", id);
      t.set("CustomerID", w.shops[w.directShops[i % w.directShops.size()]].code);
      t.set("Name", personName(rng));
      t.set("EnglishName", i % 3 ? "Lily" : "Tom");
      t.set("Sex", i % 3 ? "女" : "男");
      // Every eighth salesman, counting from index 3, has no birth date.
      if (i % 8 != 3) t.set("BirthDate", formatMoment(moment(1980 + i % 20, 1 + i % 12, 1 + i % 28)));
      // The year runs from 2015 to 2025, and the month and day come from the index, not from a
      // draw.
      t.set("WorkDate", formatMoment(moment(2015 + i % 11, 1 + (i * 5) % 12, 1 + (i * 7) % 28)));
      // The fixed prefix plus eight digits from one draw.
      t.set("IDCard", fmt("3101011990%08lld", static_cast<long long>(rng.next() % 100000000)));
      t.set("Department", i % 4 ? "零售部" : "培训部");
      t.set("Learning", i % 3 ? "大专" : "本科");
      t.set("Marriage", i % 2 ? "已婚" : "未婚");
      t.set("NativePlace", kCities[i % std::size(kCities)].province);
      t.set("People", "汉族");
      t.set("Speciality", "服装陈列");
      t.set("Status", i % 10 == 9 ? "离职" : "在职");
      t.set("Type", i % 5 == 4 ? "兼职" : "全职");
      t.set("Accomplished", rng.money(0, 200000));
      t.set("Address", std::string(kCities[i % std::size(kCities)].city) + "市某小区");
      t.set("Tel1", mobile(rng));
      t.set("Tel2", phone(rng));
      if (i % 6 == 0) t.set("Remark", "店长");
      t.insert();
      w.salesmen.push_back(id);
    }
  }
  {
    TableWriter t(db, "CustomerVIP");
    const char* grades[] = {"普通卡", "银卡", "金卡", "钻石卡"};
    // 400 cards, V00000001 to V00000400.
    for (int i = 0; i < 400; ++i) {
      const std::string vip = fmt("V%08lld", i + 1);
      t.set("VIP", vip);
      // The issuing shop is unknown for a few cards (NULL or empty), which must still pass the rights clause.
      if (i % 25 == 7) t.setNull("Customer_ID");
      else if (i % 25 == 13) t.set("Customer_ID", "");
      else t.set("Customer_ID", w.shops[w.directShops[i % w.directShops.size()]].code);
      t.set("Name", personName(rng));
      t.set("EngName", i % 2 ? "Amy" : "Jack");
      t.set("Sex", i % 3 ? "女" : "男");
      if (i % 10 != 4) t.set("BirthDate", formatMoment(moment(1965 + i % 40, 1 + i % 12, 1 + i % 28)));
      // The start day is (i * 7) % 700 days after the first day of 2025. Every third card,
      // starting with card 0, also has 36000 + i added to the moment.
      t.set("BegainDate", formatMoment(moment(2025, 1, 1) + (i * 7 % 700) * kDay + (i % 3 ? 0 : 36000 + i)));
      t.set("ExpireDate", formatMoment(moment(2026, 12, 31)));
      t.set("City", kCities[i % std::size(kCities)].city);
      t.set("InCity", kCities[i % std::size(kCities)].province);
      t.set("Address", std::string(kCities[i % std::size(kCities)].city) + "市某路" + std::to_string(i) + "号");
      t.set("Discount", 0.8 + 0.05 * (i % 4));
      t.set("VipGrade", grades[i % 4]);
      t.set("LeiBie", i % 2 ? "消费型" : "储值型");
      t.set("Group", kGroups[i % std::size(kGroups)]);
      t.set("HisIntegral", static_cast<double>(rng.between(0, 20000)));
      t.set("Imprest", i % 2 ? rng.money(0, 5000) : 0.0);
      t.set("Earning", 1000.0 * rng.between(3, 30));
      t.set("MobileTel", mobile(rng));
      t.set("Tel", phone(rng));
      t.set("EMail", vip + "@mail.example");
      t.set("PostCode", fmt("%06lld", rng.between(100000, 850000)));
      t.set("IDCard", fmt("4401011985%08lld", static_cast<long long>(rng.next() % 100000000)));
      t.set("Work", i % 3 ? "职员" : "教师");
      t.set("NativePlace", kCities[(i * 3) % std::size(kCities)].province);
      t.set("Height", 150.0 + rng.between(0, 40));
      t.set("Weight", 45.0 + rng.between(0, 40));
      t.set("WaistLine", 60.0 + rng.between(0, 30));
      // Clothes, trouser and shoe sizes cycle through their classes by index, so the three usually
      // point to different positions.
      t.set("FrockSize", w.sizeClasses[0].sizes[i % w.sizeClasses[0].sizes.size()]);
      t.set("DownSize", w.sizeClasses[1].sizes[i % w.sizeClasses[1].sizes.size()]);
      t.set("ShoeSize", w.sizeClasses[2].sizes[i % w.sizeClasses[2].sizes.size()]);
      t.set("UseStatus", i % 30 == 29 ? "挂失" : "正常");
      // The card number's hash is shifted right by one and printed as sixteen zero-padded
      // upper-case hex digits.
      t.set("EncryptVIP", fmt("%016llX", static_cast<long long>(Rng::hash(vip) >> 1)));
      t.set("JBUser", "admin");
      t.set("RGUser", "clerk");
      t.set("PayCardUser", i % 2 ? "clerk" : "admin");
      if (i % 5 == 0) t.set("Information", "喜欢简约风格");
      // Card 3's remark carries both a double quote and an apostrophe.
      if (i == 3) t.set("Remark", "客户说 \"it's fine\"");
      t.insert();
      w.vipCards.push_back(vip);
    }
  }
  {
    TableWriter t(db, "Shops");
    // Six shops, MD01 to MD06, in cities 0, 5, 10, 15, 20 and 25 of kCities.
    for (int i = 0; i < 6; ++i) {
      const auto& city = kCities[i * 5];
      t.set("Shops_ID", fmt("MD%02lld", i + 1));
      t.set("Shops_Na", std::string(city.city) + "形象店");
      t.set("Shops_Abv", city.city);
      t.set("Address", std::string(city.city) + "市中心");
      t.set("Tel", phone(rng));
      t.set("Fax", phone(rng));
      t.set("KeyMan", personName(rng));
      t.insert();
    }
  }
  {
    TableWriter t(db, "RetailPayment");
    // The stored-value card id is ten characters long, against two or three for the others.
    const char* rows[][2] = {{"XJ", "现金"}, {"YHK", "银行卡"}, {"WX", "微信"}, {"ZFB", "支付宝"}, {"DYQ", "代用券"},
                             {"HYK0000001", "会员储值卡"}};
    for (auto& r : rows) {
      t.set("PaymentID", r[0]);
      t.set("PaymentName", r[1]);
      t.insert();
      w.retailPayments.push_back(r[0]);
    }
  }
  TableWriter t(db, "Prod");
  // Thirty production orders, SC250001 to SC250030, with clients cycling through the four company
  // abbreviations.
  for (int i = 0; i < 30; ++i) {
    const std::string code = fmt("SC25%04lld", i + 1);
    t.set("Prod_No", code);
    t.set("Jo", fmt("JO-%03lld", i + 1));
    t.set("Client", kCompanies[i % std::size(kCompanies)].abbreviation);
    t.insert();
    w.productionOrders.push_back(code);
  }
}

}  // namespace

// civil() splits the moment into fields, and the result always has the form YYYY-MM-DD hh:mm:ss,
// such as 2025-01-01 00:00:00.
std::string formatMoment(Moment t) {
  const Civil c = civil(t);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                c.second);
  return buffer;
}

World writeMasterData(sqlite3* db, std::uint64_t seed, int goodsCount, int shopCount) {
  World w;
  // The standard stream runs through companies, shops, goods, prices and people in that order.
  // Each added part has its own stream, so the standard draws do not change with the goods and
  // shop counts.
  Rng rng(seed, "master data");
  Rng addedShops(seed, "added shops"), addedGoods(seed, "added goods"), addedPrices(seed, "added prices");
  // The order is required: dictionaries before goods and prices, shops before users, goods and
  // prices, and agents before prices. Moving a call that uses rng also changes every standard
  // value written after it.
  writeDictionaries(db, w);
  writeCompaniesWarehousesSuppliers(db, w, rng);
  writeShops(db, w, rng, addedShops, shopCount);
  writeUsersAndRights(db, w);
  writeGoods(db, w, rng, addedGoods, goodsCount);
  writePricesAndLocations(db, w, rng, addedPrices);
  writePeople(db, w, rng);
  return w;
}

}  // namespace demo::detail
