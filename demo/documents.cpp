// Documents of the demo back office. Most families share one shape — a header, its goods lines
// and their size-quantity lines — so one engine walks a table of families and fills each column
// by what its name means (a shop, a warehouse, a date after the document date, a price …).
// The few families of another shape (price adjustments, VIP points, box stock-in) have their
// own small writers at the end.

#include "demo/documents.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "demo/random.h"
#include "demo/table_writer.h"

namespace demo::detail {

namespace {

// Which shops a family's documents belong to.
enum class Parties { Any, Direct, Franchise };

// One goods-line table and its size-quantity table under a document header. A group whose `detail`
// is nullptr is skipped by writeFamily, so `{}` entries add no tables. When `goods` is nullptr,
// the detail rows point straight at the header: resolve gives `detailParent` the OwnKey role, and
// the line id stays 0.
struct LineGroup {
  const char* goods;         // goods-line table, or nullptr when the detail hangs on the header
  const char* goodsKey;      // its INTEGER line key
  const char* detail;        // size-quantity table, or nullptr
  const char* detailParent;  // the detail's reference to the goods line (or to the header)
};

// One document family: a header table plus at most two line groups, generated docs × scale times.
// Families with minLines and maxLines 0 and empty `lines` get header rows only. The writers at the
// end of DocumentWriter may add other lines for them, found through the keys made from `key` and
// `prefix`.
struct Family {
  const char* header;
  const char* key;         // header key column, nullptr for tables without one
  const char* prefix;      // text keys: prefix + yyyymm + sequence in the month
  const char* dateColumn;  // the document date, nullptr when the table has none
  int docs;                // documents per unit of scale
  int minLines, maxLines;  // goods lines per document
  const char* types;       // values of the Type column, '|'-separated
  Parties parties;
  LineGroup lines[2];
};

// Shared by Orders and Sorting. writeRow picks one value per row with equal weight, and stores it
// as a number when the Type column is not text.
constexpr const char* kOrderTypes = "期货|补货|铺货|买断";

// Order matters only for readability; links between families are resolved from keys made up
// front, so a document may refer to a family written later.
constexpr Family kFamilies[] = {
    // Orders and purchasing
    {"Orders", "OrderID", "DD", "Order_Date", 3800, 3, 12, kOrderTypes, Parties::Any,
     {{"OrderGoods", "OrderGoodsID", "OrderDetail", "OrderGoodsID"}}},
    {"Apply", "ApplyID", "SQ", "ApplyDate", 300, 2, 8, nullptr, Parties::Any,
     {{"ApplyGoods", "ApplyGoodsID", "ApplyDetail", "ApplyGoodsID"}}},
    {"Purchase", "Purchase_ID", "CG", "Purch_Date", 500, 2, 10, nullptr, Parties::Any,
     {{"PurchaseGoods", "PurchaseGoodsID", "PurchaseDetail", "PurchaseGoodsID"}}},
    {"PuReNotice", "PuReNoticeID", "TT", "Esti_Date", 300, 2, 8, "1|2", Parties::Any,
     {{"PuReNoticeGoods", "PuReNoticeGoodsID", "PuReNoticeDetail", "PuReNoticeGoodsID"}}},
    {"Arrival", "ArrivalID", "DH", "Esti_Date", 400, 2, 8, "1|2", Parties::Any,
     {{"ArrivalGoods", "ArrivalGoodsID", "ArrivalDetail", "ArrivalGoodsID"}}},
    {"PuReceipt", "PuReceiptID", "RK", "Receipt_Date", 600, 2, 8, "1|2|3", Parties::Any,
     {{"PuReceiptGoods", "PuReceiptGoodsID", "PuReceiptDetail", "PuReceiptGoodsID"}}},
    {"PuReturn", "PuReturnID", "TH", "Receipt_Date", 300, 2, 8, nullptr, Parties::Any,
     {{"PuReturnGoods", "PuReturnGoodsID", "PuReturnDetail", "PuReturnGoodsID"}}},
    {"OrderCancel", "OrderCancelID", "DQ", "Cancel_Date", 300, 2, 8, "0|1", Parties::Any,
     {{"OrderCancelGoods", "OrderCancelGoodsID", "OrderCancelDetail", "OrderCancelGoodsID"}}},
    {"PurchaseCancel", "PurchaseCancelID", "CQ", "Cancel_Date", 300, 2, 8, "0|1", Parties::Any,
     {{"PurchaseCancelGoods", "PurchaseCancelGoodsID", "PurchaseCancelDetail", "PurchaseCancelGoodsID"}}},
    {"Pubudget", nullptr, nullptr, "BuildDate", 60, 0, 0, nullptr, Parties::Any, {}},
    // Warehouse and distribution
    {"Carton", "CartonID", "ZX", "CartonDate", 400, 2, 8, "1|2|3", Parties::Any,
     {{"CartonGoods", "CartonGoodsID", "CartonDetail", "CartonGoodsID"}}},
    {"ApplyOut", "ApplyOutID", "DB", "Esti_Date", 300, 2, 8, nullptr, Parties::Any,
     {{"ApplyOutGoods", "ApplyOutGoodsID", "ApplyOutDetail", "ApplyOutGoodsID"}}},
    {"Sorting", "SortingID", "FH", "Sorting_Date", 500, 2, 10, kOrderTypes, Parties::Any,
     {{"SortingGoods", "SortingGoodsID", "SortingDetail", "SortingGoodsID"}}},
    {"TempSorting", "SortingID", "LF", "Sorting_Date", 200, 2, 8, nullptr, Parties::Any,
     {{"TempSortingGoods", "SortingGoodsID", "TempSortingDetail", "SortingGoodsID"}}},
    {"Delivery", "DeliveryID", "FC", "Delivery_Date", 800, 2, 10, "1|2|3", Parties::Any,
     {{"DeliveryGoods", "DeliveryGoodsID", "DeliveryDetail", "DeliveryGoodsID"}}},
    {"Balance", "BalanceID", "JS", "Balance_Date", 400, 2, 8, "1|2", Parties::Any,
     {{"BalanceGoods", "BalanceGoodsID", "BalanceDetail", "BalanceGoodsID"}}},
    {"HStock", "StockCode", nullptr, "StockDate", 1200, 1, 1, nullptr, Parties::Any,
     {{nullptr, nullptr, "HStockDetail", "StockCode"}}},
    {"PdStock", "PdStockID", "PD", "PdStock_Date", 300, 2, 10, "1|2", Parties::Any,
     {{"PdStockGoods", "PdStockGoodsID", "PdStockDetail", "PdStockGoodsID"}}},
    {"SecDelivery", "SecDeliveryID", "EF", "Delivery_Date", 300, 2, 8, "1|2", Parties::Franchise,
     {{"SecDeliveryGoods", "SecDeliveryGoodsID", "SecDeliveryDetail", "SecDeliveryGoodsID"}}},
    {"Boxes", "BoxNo", "XH", "Input_Date", 600, 1, 4, nullptr, Parties::Any, {{nullptr, nullptr, "BoxDetail", "BoxNo"}}},
    {"BoxExchange", nullptr, nullptr, "ExchangeDate", 60, 0, 0, nullptr, Parties::Any, {}},
    {"PBoxes", "BoxNo", "PX", "Input_Date", 500, 1, 3, nullptr, Parties::Any, {{nullptr, nullptr, "PBoxDetail", "BoxNo"}}},
    {"PStockIn", "StockIn_ID", "PI", "Add_Date", 60, 0, 0, nullptr, Parties::Any, {}},
    {"PStockOut", "StockOut_ID", "PO", "Add_Date", 60, 0, 0, nullptr, Parties::Any, {}},
    {"WareLoadOutCarton", "WareLoadOutCartonID", "ZC", "WareLoadOutCarton_Date", 300, 2, 8, nullptr, Parties::Any,
     {{"WareLoadOutCartonGoods", "WareLoadOutCartonGoodsID", "WareLoadOutCartonDetail", "WareLoadOutCartonGoodsID"}}},
    // Shop documents
    {"ShopTin", "ShopTinID", "DR", "Tin_Date", 600, 2, 8, "1|2|3", Parties::Any,
     {{"ShopTinGoods", "ShopTinGoodsID", "ShopTinDetail", "ShopTinGoodsID"}}},
    {"ShopTOut", "ShopTOutID", "DC", "Tout_Date", 400, 2, 8, nullptr, Parties::Any,
     {{"ShopToutGoods", "ShopTOutGoodsID", "ShopTOutDetail", "ShopTOutGoodsID"}}},
    {"ShopApplyOut", "ShopApplyOutID", "DS", "Esti_Date", 300, 2, 8, nullptr, Parties::Any,
     {{"ShopApplyOutGoods", "ShopApplyOutGoodsID", "ShopApplyOutDetail", "ShopApplyOutGoodsID"}}},
    {"ShopMove", "ShopMoveID", "YK", "Move_Date", 300, 2, 8, nullptr, Parties::Any,
     {{"ShopMoveGoods", "ShopMoveGoodsID", "ShopMoveDetail", "ShopMoveGoodsID"}}},
    // Retail sales: direct shops in Check, franchise shops in its twin CheckL.
    {"Check", "CheckID", "XS", "CheckDate", 1500, 1, 4, nullptr, Parties::Direct,
     {{"CheckGoods", "CheckGoodsID", "CheckDetail", "CheckGoodsID"}}},
    {"CheckL", "CheckID", "XL", "CheckDate", 800, 1, 4, nullptr, Parties::Franchise,
     {{"CheckLGoods", "CheckGoodsID", "CheckLDetail", "CheckGoodsID"}}},
    {"Renotice", "RenoticeID", "TZ", "Esti_Date", 300, 2, 8, nullptr, Parties::Any,
     {{"RenoticeGoods", "RenoticeGoodsID", "RenoticeDetail", "RenoticeGoodsID"}}},
    {"DealeReturn", "DealeReturnID", "DT", "Return_Date", 400, 2, 8, "1|2", Parties::Any,
     {{"DealeReturnGoods", "DealeReturnGoodsID", "DealeReturnDetail", "DealeReturnGoodsID"}}},
    {"HCStock", "StockCode", nullptr, "StockDate", 600, 1, 1, nullptr, Parties::Any,
     {{nullptr, nullptr, "HCStockDetail", "StockCode"}}},
    {"RGAdjust", "AdjustID", "RG", "Adjust_Date", 40, 0, 0, nullptr, Parties::Any, {}},
    {"ScBackstore", "BackID", "SB", "Back_Date", 200, 2, 8, nullptr, Parties::Any,
     {{"ScBackstoreGoods", "BackGoodsID", "ScBackstoreDetail", "BackGoodsID"}}},
    {"ScReturnCust", "ReturnID", "SR", "Return_Date", 200, 2, 8, nullptr, Parties::Any,
     {{"ScReturnCustGoods", "ReturnGoodsID", "ScReturnCustDetail", "ReturnGoodsID"}}},
    {"ScRushAcctCust", "RushID", "SC", "Rush_Date", 200, 2, 8, nullptr, Parties::Any,
     {{"ScRushAcctCustGoods", "RushGoodsID", "ScRushAcctCustDetail", "RushGoodsID"}}},
    {"ScBackfactory", "BackID", "SF", "Back_Date", 200, 2, 8, nullptr, Parties::Any,
     {{"ScBackfactoryGoods", "BackGoodsID", "ScBackfactoryDetail", "BackGoodsID"}}},
    {"ScReturnStore", "ReturnID", "ST", "Return_Date", 200, 2, 8, nullptr, Parties::Any,
     {{"ScReturnStoreGoods", "ReturnGoodsID", "ScReturnStoreDetail", "ReturnGoodsID"}}},
    {"ScRushAcctStore", "RushID", "SZ", "Rush_Date", 200, 2, 8, nullptr, Parties::Any,
     {{"ScRushAcctStoreGoods", "RushGoodsID", "ScRushAcctStoreDetail", "RushGoodsID"}}},
    // Prices and adjustments
    {"PriceChg", nullptr, nullptr, "TakeEffectDt", 500, 0, 0, nullptr, Parties::Any, {}},
    {"ColorPriceChg", nullptr, nullptr, "TakeEffectDt", 400, 0, 0, nullptr, Parties::Any, {}},
    {"PriceAdjust", "AdjustNo", "TJ", "Adjust_Date", 60, 0, 0, nullptr, Parties::Any, {}},
    {"PriceBatchAdjust", "AdjustNo", "PT", "Adjust_Date", 40, 0, 0, nullptr, Parties::Any, {}},
    {"WarePriceBatchAdjust", "AdjustNo", "WT", "Adjust_Date", 40, 0, 0, nullptr, Parties::Any, {}},
    {"CompanyPriceAdjust", "AdjustNo", "GT", "Adjust_Date", 40, 0, 0, nullptr, Parties::Any, {}},
    {"MarketPlaceDiscount", "MarketPlaceDiscountID", "SCZ", "MarketPlaceDiscountDate", 40, 0, 0, nullptr, Parties::Any, {}},
    // Finance
    {"PayMent", "PayMent_No", "SK", "Received_Date", 600, 0, 0, nullptr, Parties::Any, {}},
    {"Charges", "Charge_no", "FY", "Charge_Date", 400, 0, 0, nullptr, Parties::Any, {}},
    {"ChargesEx", "Charge_no", "FX", "Charge_Date", 200, 0, 0, nullptr, Parties::Any, {}},
    {"SecPayMent", "PayMent_No", "ES", "Received_Date", 200, 0, 0, nullptr, Parties::Franchise, {}},
    {"SecCharges", "Charge_no", "EY", "Charge_Date", 80, 0, 0, nullptr, Parties::Franchise, {}},
    {"PayMents", "PayMent_No", "FK", "Pay_Date", 400, 0, 0, nullptr, Parties::Any, {}},
    {"AgentPayment", "PayMent_No", "DK", "Received_Date", 200, 0, 0, nullptr, Parties::Franchise, {}},
    {"AgentCharges", "Charge_no", "DY", "Charge_Date", 80, 0, 0, nullptr, Parties::Franchise, {}},
    {"Subscription", "SubscriptionID", "DJ", "Subscription_Date", 200, 0, 0, nullptr, Parties::Any, {}},
    {"SubscriptionCf", "SubscriptionCfID", "DQR", "SubscriptionCf_Date", 200, 0, 0, nullptr, Parties::Any, {}},
    {"CreditShort", "CreditShortNo", "XE", "AppDate", 60, 0, 0, nullptr, Parties::Any, {}},
    {"PayCharge", "PayCharge_no", "FF", "PayCharge_Date", 200, 0, 0, nullptr, Parties::Any, {}},
    {"PrepayCharge", "PrepayCharge_no", "YF", "PrepayCharge_Date", 200, 0, 0, nullptr, Parties::Any, {}},
    {"PrepayChargeCF", "PrepayChargeCF_ID", "YC", "PrepayChargeCF_Date", 60, 0, 0, nullptr, Parties::Any, {}},
    {"CompanyBalance", "CompanyBalanceID", "GJ", "BalanceDate", 60, 0, 0, nullptr, Parties::Any, {}},
    {"CompanyCharge", "CompanyChargeID", "GF", "ChargeDate", 60, 0, 0, nullptr, Parties::Any, {}},
    // VIP points, shop simulations and market places
    {"VIPIntegral", "IntegralNo", "JF", "Integral_Date", 40, 0, 0, nullptr, Parties::Any, {}},
    {"Emulant", "EmulantID", "MN", "BillDate", 400, 0, 0, nullptr, Parties::Direct, {}},
    {"MarketPlaceExplain", "MarketExplainID", "SM", nullptr, 60, 0, 0, nullptr, Parties::Any, {}},
    {"MarketPlaceOrder", "MarketOrderID", "SO", nullptr, 60, 0, 0, nullptr, Parties::Any, {}},
    // Packing lists (packed and split lines) and token coils
    {"Pack", "PackID", "BZ", "Pack_Date", 300, 1, 5, nullptr, Parties::Any,
     {{"PackSRCGoods", "PackGoodsID", "PackSRCDetail", "PackGoodsID"},
      {"PackDSTGoods", "PackGoodsID", "PackDSTDetail", "PackGoodsID"}}},
    {"TokenCoil", "TokenCoilID", "JQ", "Input_Date", 500, 0, 0, nullptr, Parties::Any, {}},
};

// Columns that refer to another family's documents.
struct LinkRow {
  // Matched case-insensitively against column names by resolve, after the own-key, date, party,
  // price and choice rules have all failed. A column named here that is also the family's own key
  // becomes OwnKey instead.
  const char* column;
  // Must name a family with a key column, since resolve reads keys_.at(family). Its values are
  // that family's whole key list, with no regard to document date.
  const char* family;
};
// Each entry gives a column whose text is filled with the key of a random document of the named
// family. The column stays unset in 30% of rows.
constexpr LinkRow kLinks[] = {
    {"OrderID", "Orders"},         {"OrderID1", "Orders"},         {"OrderID2", "Orders"},
    {"Purchase_ID", "Purchase"},   {"ApplyID", "Apply"},           {"ApplyOutID", "ApplyOut"},
    {"ArrivalID", "Arrival"},      {"DeliveryID", "Delivery"},     {"DealeReturnID", "DealeReturn"},
    {"PuDealeReturnID", "DealeReturn"}, {"SortingID", "Sorting"},  {"CartonID", "Carton"},
    {"PuReNoticeID", "PuReNotice"}, {"RenoticeID", "Renotice"},    {"ShopTinID", "ShopTin"},
    {"ShopTOutID", "ShopTOut"},    {"ShopApplyOutID", "ShopApplyOut"}, {"PuReceiptID", "PuReceipt"},
    {"BackstoreID", "ScBackstore"}, {"BoxNo", "Boxes"},            {"BoxNo2", "Boxes"},
    {"CheckID", "Check"},          {"PayMent_No", "PayMent"},
};

// Text columns filled from a fixed list of values.
struct ChoiceRow {
  // Either a bare column name, which applies in every table, or "Table.Column", which resolve
  // tries first. For example "PBoxes.BoxStatus" wins over "BoxStatus" in PBoxes.
  const char* column;
  // Values repeat to weight the draw, since rng.pick chooses each entry alike. "RMB" holds three
  // of five entries in Currency, so about 60% of rows get it; Status is half 销售.
  const char* values;  // '|'-separated
};
// Split once in the constructor into choices_. writeRow then picks one entry per row for every
// column whose role is Choice.
constexpr ChoiceRow kChoices[] = {
    {"Mode", "普通|加急|预订"},
    {"ReceiptMode", "整单|分批"},
    {"ReturnMode", "质量问题|滞销|换季"},
    {"ReturnType", "正品|次品"},
    {"PriceType", "零售价|结算价|批发价"},
    {"FreightMode", "汽运|铁路|空运|快递"},
    {"FreightCorp", "顺丰速运|德邦物流|中通快递"},
    {"BusinessType", "正常|盘亏|报损"},
    {"Kind", "张明|李华|王芳|赵强"},
    {"Currency", "RMB|RMB|RMB|USD|HKD"},
    {"ClassName", "A|B|C|D"},
    {"Weather", "晴|多云|阴|小雨|大雨|雪"},
    {"GoodsType", "正品|次品|样品"},
    {"BoxType", "整箱|散箱|混箱"},
    {"BoxStatus", "0|1|2|3"},
    {"Payment", "现金|转账|支票|汇票"},
    {"FundType", "货款|预付款|保证金"},
    {"Bank", "中国工商银行|中国建设银行|招商银行|中国银行"},
    {"Accounts", "6222020200112233|6227000011223344|6214830000556677"},
    {"AccountsName", "雅韵服饰股份有限公司|北辰服装贸易有限公司"},
    {"Item", "运费|装修费|广告费|管理费|促销费"},
    {"Status", "销售|销售|销售|销售|退货|赠送|团购|促销"},
    {"Grade", "A|A|A|B|C"},
    {"CartonMark", "A|B|C|D"},
    {"Spromo", "满减|折扣|赠品|无"},
    {"MarketPlace", "万达广场|银泰百货|大悦城|太古汇"},
    {"Floor", "1F|2F|3F|B1"},
    {"Shoppe", "女装区|男装区|童装区"},
    {"EmulantName", "春季新品模拟|夏季促销模拟|秋冬上新模拟"},
    {"Client", "雅韵服饰|北辰贸易|城市狐狸"},
    {"PBoxes.BoxStatus", "0|1|2"},  // production boxes have no fourth state
};

// Remark texts drawn with rng.next() modulo the count. The trailing empty string gives a written
// but empty remark, unlike the rows where Remark stays unset.
constexpr const char* kRemarks[] = {
    "客户要求加急", "按合同执行", "O'Neil 客户的补单", "换季清货", "含赠品", "请核对数量", "",
};

// ASCII case-insensitive equality, byte by byte after std::tolower. Strings of different byte
// length are never equal, so blank-padded names do not match.
bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Splits on '|' and keeps empty fields. "0|1" gives {"0","1"}, "a|" gives {"a",""}, and an empty
// text gives one empty string. The last field is taken by substr with npos - start, which reads to
// the end.
std::vector<std::string> split(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto bar = text.find('|', start);
    // When `bar` is npos, `bar - start` still reaches past the end, so substr takes the rest of
    // the text.
    out.emplace_back(text.substr(start, bar - start));
    if (bar == std::string_view::npos) return out;
    start = bar + 1;
  }
}

// What a column is filled with.
enum class Role {
  // Null leaves the column unset; every other role is handled by a case in writeRow's switch.
  Null, OwnKey, LineKey, Size, Goods, Color, Length,
  // Date roles are measured from the document date: SameDay on its calendar day, Later by days
  // after it, EstimatedDate 7–60 days later, Earlier up to 3 days before.
  MainDate, SameDay, Later, EstimatedDate, PostedDate, PostedLater, DeposeDate, TakeEffect, Lapse, Earlier,
  // Posted and Depose copy the document's flags. Bit draws a fresh flag with Filler::low as its
  // percent chance of being set.
  Posted, Depose, Bit,
  Shop, OtherShop, Agent, Warehouse, OtherWarehouse, Supplier, Company, OtherCompany,
  Operator, PostUser, DeposeOperator, Manual, Remark, Type, Choice, Link,
  ProductionOrder, RetailPayment, VipCard, Salesman, AddressID, Brand, Category, Location,
  UnitPrice, BalancePrice, NotTaxPrice, PurchasePrice, MaterialPrice, CurrencyPrice, FuturesPrice, BuPrice, MaiPrice,
  Discount, Amount, Integer, Real,
};

// The rule chosen for one column, kept in the same order as TableWriter::columns(). writeRow
// indexes the two lists together.
struct Filler {
  Role role = Role::Null;
  // Size puts the 1-based size position in `low`. Remark uses `low` as the percent chance the
  // remark stays unset. Amount, Integer and Real draw between `low` and `high`.
  int low = 0, high = 0;                          // Size: position; Bit: percent; Later: days; Integer/Real: range
  // Points into choices_, typeValues_ or keys_. The constructor fills choices_ and keys_ and
  // nothing changes them later, so the pointers stay valid for the writer's life.
  const std::vector<std::string>* values = nullptr;  // Choice, Type, Link
  // Set for a Type column whose kind is not text. writeRow then stores the chosen value through
  // std::stoi, for example "2" as 2.
  bool typeIsNumber = false;
};

// Which table of a family a column belongs to. resolve uses it to tell the header's own key from a
// line key, and the main date only counts at header level.
enum class Level { Header, Goods, Detail };

// The state of one document while its rows are written.
struct Document {
  // Points into the family's KeySet when the family has a key; nullptr otherwise, and then an
  // OwnKey role is never resolved.
  const std::string* key = nullptr;
  // index + 1: the same number makeKeys writes as the text key of integer-keyed families. This way
  // INTEGER and text key columns agree.
  long long integerKey = 0;
  // Start of the document's day plus the time of day, in the units of kDay. Every later and
  // earlier date of its rows is measured from it.
  Moment date = 0;
  bool dateIsNull = false;
  bool posted = false, depose = false;
  // Indexes into the World lists. agent is always set, even for documents that do not belong to an
  // agent, because SecCustomer_ID columns read it.
  int shop = 0, otherShop = 0, agent = -1, warehouse = 0, otherWarehouse = 0, supplier = 0, company = 0, otherCompany = 0;
  int goods = -1;        // header-level goods (stock and price-change tables)
  Moment takeEffect = 0;
  // Written into the Shop, Warehouse and Supplier columns in place of the master codes. OtherShop
  // and OtherWarehouse always get the exact code.
  std::string shopCode, warehouseCode, supplierCode;  // possibly in another letter case or blank-padded
};

// One goods line while its rows are written. The goods row and every size row of the line share
// goods, id and discount; color and length change per size row.
struct Line {
  int goods;
  long long id;
  std::string color, length;
  double discount;
};

// Keys and dates of one family, in document order, made before any row is written. keys[i] and
// dates[i] belong to the same document.
struct KeySet {
  std::vector<std::string> keys;
  std::vector<Moment> dates;
  // True for families without a prefix: their keys are "1", "2", … matching Document::integerKey.
  bool integer = false;
};

// The first document day. Earlier dates are clamped to it.
constexpr Moment kFirstDay = moment(2025, 1, 1);
constexpr Moment kLastDocumentDay = moment(2026, 10, 31);  // later dates (deliveries, postings) stay in 2026
// Every written date is capped here by clampDay, so no date passes the end of 2026.
constexpr Moment kLastDay = moment(2026, 12, 31, 23, 59, 59);

// Writes all document families into `db_`. The constructor makes every family's keys first.
// writeAll then writes each family from kFamilies with one generic engine, then the tables of
// other shapes. All values come from Rng streams seeded with `seed_` and a fixed name.
class DocumentWriter {
 public:
  DocumentWriter(sqlite3* db, const World& world, int scale, std::uint64_t seed)
      : db_(db), world_(world), scale_(scale), seed_(seed) {
    // Indexed by the raw column text, including any "Table." prefix. choice() then scans these
    // names case-insensitively.
    for (const auto& row : kChoices) choices_[row.column] = split(row.values);
    for (const auto& f : kFamilies) {
      // Only families with a key column get keys. Links, keyed documents and the writers for other
      // shapes all read keys_.at(), which throws for a family that has none.
      if (f.key) keys_[f.header] = makeKeys(f);
    }
    for (std::size_t i = 0; i < world_.shops.size(); ++i) {
      // The index of the shop whose code is SH0003, kept for the forced case variant in Orders. It
      // stays -1 when the world has no such shop.
      if (world_.shops[i].code == "SH0003") caseVariantShop_ = static_cast<int>(i);
    }
  }

  // Order of the calls: every generic family first, then the line writers that read the keys of
  // RGAdjust, the price adjustments, MarketPlaceDiscount, VIPIntegral, PStockIn/PStockOut and
  // PBoxes. Those keys exist since construction, so the order only affects which rows come first,
  // not which values they hold.
  void writeAll() {
    for (const auto& f : kFamilies) writeFamily(f);
    writeRGAdjustLines();
    writePriceAdjustLines("PriceAdjust", "Customer_ID");
    writePriceAdjustLines("PriceBatchAdjust", "Customer_ID");
    writePriceAdjustLines("WarePriceBatchAdjust", "Warehouse_No");
    writePriceAdjustLines("CompanyPriceAdjust", "Company_ID");
    writeMarketPlaceDiscountLines();
    writeVipIntegralLines();
    writeBoxStockLines("PStockIn", "PStockIn_D", "StockIn_ID");
    writeBoxStockLines("PStockOut", "PStockOut_D", "StockOut_ID");
    writeCustomerDiscounts();
  }

 private:
  // Documents per family: for example Orders at scale 10 gives 3800 × 10 = 38000 headers.
  int documentCount(const Family& f) const { return f.docs * scale_; }

  // Keys and dates of a family, made before any row so that links can point anywhere.
  // Documents are spread evenly over the calendar, in key order.
  KeySet makeKeys(const Family& f) {
    // Each family draws its keys and dates from an Rng named "keys " plus the header. The stream
    // used later for rows is a different one, so row draws do not shift these keys.
    KeySet set;
    Rng rng(seed_, std::string("keys ") + f.header);
    const int n = documentCount(f);
    set.integer = f.prefix == nullptr;
    // Count of calendar days from kFirstDay through kLastDocumentDay inclusive, hence the + 1.
    const long long days = (kLastDocumentDay - kFirstDay) / kDay + 1;
    int month = -1, sequence = 0;
    for (int i = 0; i < n; ++i) {
      // Even spread: document i lands on day floor(i × days / n). With 100 days and n = 200,
      // documents 0 and 1 fall on day 0, documents 2 and 3 on day 1. Dates never decrease with i.
      const Moment day = kFirstDay + (static_cast<long long>(i) * days / n) * kDay;
      // A quarter of the documents are stamped exactly at midnight, the others during the day.
      const Moment at = rng.percent(25) ? day : day + rng.between(8 * 3600, 22 * 3600 - 1);
      // The time of day is 08:00 to just before 22:00 for three quarters of the documents.
      set.dates.push_back(at);
      if (set.integer) {
        set.keys.push_back(std::to_string(i + 1));
        continue;
      }
      // Text keys restart their sequence each month. This works because dates rise with i, so a
      // month never comes back.
      const Civil c = civil(at);
      const int m = c.year * 100 + c.month;
      // For example the third document of March 2025 gets m = 202503 and sequence 3.
      sequence = m == month ? sequence + 1 : 1;
      month = m;
      char buffer[48];
      // prefix + six-digit yyyymm + four-digit sequence. "DD" in March 2025, sequence 3, gives
      // "DD2025030003". From sequence 10000 on the sequence takes five digits, so such keys are
      // one character longer.
      std::snprintf(buffer, sizeof buffer, sequence > 9999 ? "%s%06d%05d" : "%s%06d%04d", f.prefix, m, sequence);
      set.keys.emplace_back(buffer);
    }
    return set;
  }

  // A linear scan so that table and column names match whatever letter case the schema uses. It
  // returns nullptr when no entry matches.
  const std::vector<std::string>* choice(std::string_view column) const {
    for (const auto& [name, values] : choices_) {
      if (iequals(name, column)) return &values;
    }
    return nullptr;
  }

  // Chooses the role of column `c` in `table`. The order of the tests is the rule: keys, size
  // positions, goods/colour/length, then by column kind (dates, bits), then parties, prices, fixed
  // ranges, choices and links. A column that no rule claims stops generation with
  // std::logic_error, so every schema column must be covered here.
  Filler resolve(const Family& f, const LineGroup* group, Level level, const TableWriter& table, const ColumnInfo& c) {
    const std::string_view n = c.name;
    auto is = [&](std::initializer_list<const char*> names) {
      for (const char* x : names) {
        if (iequals(n, x)) return true;
      }
      return false;
    };
    Filler fill;
    // Sets role and range on the shared Filler and returns a copy. The Type and Choice branches
    // set `values` before calling it.
    auto role = [&](Role r, int low = 0, int high = 0) {
      fill.role = r;
      fill.low = low;
      fill.high = high;
      return fill;
    };
    // Keys first: a column named like a link may be this family's own key.
    if (level == Level::Header && f.key && iequals(n, f.key)) return role(Role::OwnKey);
    // Goods-line tables carry the header key as their parent reference. It gets OwnKey, the
    // document's key.
    if (level == Level::Goods && iequals(n, f.key)) return role(Role::OwnKey);
    if (level == Level::Goods && iequals(n, group->goodsKey)) return role(Role::LineKey);
    if (level == Level::Detail && iequals(n, group->detailParent))
      return role(group->goods ? Role::LineKey : Role::OwnKey);
    // S1, S2, … (any case) are size positions: "S10" becomes position 10. Status and Supply_No
    // fail the digit test and fall through.
    if (n.size() >= 2 && (n[0] == 'S' || n[0] == 's') && std::isdigit(static_cast<unsigned char>(n[1])))
      return role(Role::Size, std::stoi(std::string(n.substr(1))));
    if (is({"Goods_No"})) return role(Role::Goods);
    if (is({"ColorID"})) return role(Role::Color);
    if (is({"Long"})) return role(Role::Length);
    // Date columns not named below get Later 0–5 days. The document's own dateColumn only counts
    // on the header.
    if (c.kind == ColumnKind::DateTime) {
      if (level == Level::Header && f.dateColumn && iequals(n, f.dateColumn)) return role(Role::MainDate);
      if (is({"PostedDate"})) return role(Role::PostedDate);
      if (is({"Input_Date", "ModifyDate", "CheckTime"})) return role(Role::SameDay);
      if (is({"Modi_Date"})) return role(Role::Later, 0, 10);
      if (is({"JiZhangDate", "JzDate"})) return role(Role::PostedLater);
      if (is({"DeposeDate"})) return role(Role::DeposeDate);
      if (is({"TakeEffectDt"})) return role(Role::TakeEffect);
      if (is({"LapseDate"})) return role(Role::Lapse);
      if (is({"InputDt"})) return role(Role::Earlier);
      if (is({"Esti_Date", "deliver_date", "deliverdate"})) return role(Role::EstimatedDate);
      return role(Role::Later, 0, 5);
    }
    // Bit columns without their own rule are set in 30% of rows.
    if (c.kind == ColumnKind::Bit) {
      if (is({"Posted"})) return role(Role::Posted);
      if (is({"Depose"})) return role(Role::Depose);
      if (is({"Flag"})) return role(Role::Bit, 50);
      if (is({"Waster"})) return role(Role::Bit, 20);
      return role(Role::Bit, 30);
    }
    if (is({"Customer_ID", "CustomerID", "TinShop", "CustomerDefault", "Customer_ID1"})) return role(Role::Shop);
    if (is({"ToutShop", "SendCardCust", "Customer_ID2"})) return role(Role::OtherShop);
    if (is({"SecCustomer_ID"})) return role(Role::Agent);
    if (is({"Warehouse_No", "TinWarehouse_No"})) return role(Role::Warehouse);
    if (is({"FmWarehouse_No", "ToWarehouse_No", "ToutWarehouse_No"})) return role(Role::OtherWarehouse);
    if (is({"Supply_No"})) return role(Role::Supplier);
    if (is({"Company_ID", "FmCompany_ID"})) return role(Role::Company);
    if (is({"ToCompany_ID"})) return role(Role::OtherCompany);
    if (is({"Operator", "JzOperator", "JiZhangOperator"})) return role(Role::Operator);
    if (is({"PostUser"})) return role(Role::PostUser);
    if (is({"DeposeOperator"})) return role(Role::DeposeOperator);
    if (is({"Manual_ID"})) return role(Role::Manual);
    // The remark stays unset in 40% of header rows and 75% of line rows.
    if (is({"Remark", "Remarks", "Explain"})) return role(Role::Remark, level == Level::Header ? 40 : 75);
    if (is({"Type"})) {
      // A table with a Type column needs `types` on its family; otherwise this throws at
      // preparation, before any row is written.
      if (!f.types) throw std::logic_error("demo documents: no Type values for " + std::string(f.header));
      // emplace keeps the first split for a header. Later Type columns of the same family reuse
      // it, and the map keeps the element's address.
      fill.values = &typeValues_.emplace(f.header, split(f.types)).first->second;
      fill.typeIsNumber = c.kind != ColumnKind::Text;
      return role(Role::Type);
    }
    if (is({"Prod_No"})) return role(Role::ProductionOrder);
    if (is({"PaymentID"})) return role(Role::RetailPayment);
    if (is({"VIP_Card"})) return role(Role::VipCard);
    if (is({"BusiManID"})) return role(Role::Salesman);
    if (is({"AddressID"})) return role(Role::AddressID);
    if (is({"Brand"})) return role(Role::Brand);
    if (is({"Category"})) return role(Role::Category);
    if (is({"Location"})) return role(Role::Location);
    if (is({"UnitPrice"})) return role(Role::UnitPrice);
    if (is({"BalancePrice", "DiscountPrice"})) return role(Role::BalancePrice);
    if (is({"NotTaxPrice"})) return role(Role::NotTaxPrice);
    if (is({"Price", "InPrice", "PuPrice"})) return role(Role::PurchasePrice);
    if (is({"MaterialPrice"})) return role(Role::MaterialPrice);
    if (is({"CurrencyPrice"})) return role(Role::CurrencyPrice);
    if (is({"FuturesPrice", "QiPrice"})) return role(Role::FuturesPrice);
    if (is({"BuPrice"})) return role(Role::BuPrice);
    if (is({"MaiPrice"})) return role(Role::MaiPrice);
    if (is({"Discount", "FDiscount", "LoadInDiscount", "LoadOutDiscount"})) return role(Role::Discount);
    // Money amounts drawn by rng.money over these ranges; BudgetMoney uses a higher range.
    if (is({"Amount", "SalesAmount", "IntegralAmount"})) return role(Role::Amount, 100, 50000);
    if (is({"BudgetMoney"})) return role(Role::Amount, 50000, 900000);
    if (is({"Months", "Month"})) return role(Role::Integer, 1, 12);
    if (is({"Year"})) return role(Role::Integer, 2025, 2026);
    if (is({"CartonQt"})) return role(Role::Integer, 1, 30);
    if (is({"PdTimes"})) return role(Role::Integer, 1, 3);
    if (is({"Quantity", "InShopQuantity", "TryOnQuantity"})) return role(Role::Integer, 0, 500);
    if (is({"OrderNum"})) return role(Role::Integer, 1, 60);
    if (is({"JiZhang"})) return role(Role::Integer, 0, 1);
    // Temperatures with one decimal, from -5.0 to 35.0; see the Real case in writeRow.
    if (is({"Temperature1", "Temperature2"})) return role(Role::Real, -5, 35);
    // A table-specific list such as "PBoxes.BoxStatus" takes precedence over the plain column
    // name.
    const auto* values = choice(table.name() + "." + std::string(n));
    if (!values) values = choice(n);
    if (values) {
      fill.values = values;
      return role(Role::Choice);
    }
    for (const auto& link : kLinks) {
      if (iequals(n, link.column)) {
        // keys_.at throws std::out_of_range if the linked family has no key column.
        fill.values = &keys_.at(link.family).keys;
        return role(Role::Link);
      }
    }
    throw std::logic_error("demo documents: no rule for " + table.name() + "." + std::string(n));
  }

  struct Prepared {
    std::unique_ptr<TableWriter> table;
    std::vector<Filler> fillers;
  };

  // Opens a TableWriter on `name` and resolves every column once, so rows are only filled by index
  // afterwards.
  Prepared prepare(const Family& f, const LineGroup* group, Level level, const char* name) {
    Prepared p;
    p.table = std::make_unique<TableWriter>(db_, name);
    for (const auto& c : p.table->columns()) p.fillers.push_back(resolve(f, group, level, *p.table, c));
    return p;
  }

  // A party code as a clerk may have typed it: another letter case or a trailing blank. The
  // server's collation still matches it to the master row.
  static std::string variant(const std::string& code, int how, std::size_t width) {
    // `how` 0 lowercases, 1 appends a blank, 2 does both. SH0003 with how 2 and width 10 gives
    // 'sh0003 '. The blank is added only while the code is shorter than `width`, so it never grows
    // past the column width.
    std::string out = code;
    if (how != 1) {
      for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (how != 0 && out.size() < width) out += ' ';
    return out;
  }

  std::string partyCode(Rng& rng, const std::string& code, std::size_t width) {
    // About 2% of party codes are altered, with the three variants equally likely.
    if (!rng.percent(2)) return code;
    return variant(code, rng.between(0, 2), width);
  }

  // Sets up `d` for document `index`: key and date, flags, parties and header goods. The draws
  // come in a fixed order from the family's `rng`, so moving or adding a draw here changes every
  // later value of the family.
  void startDocument(const Family& f, const KeySet* keys, int index, bool agentDocuments, Rng& rng, Document& d) {
    const auto& w = world_;
    if (keys) {
      // `keys` is null for families without a key column. Their dates use the same even spread,
      // but the time of day is drawn from the row stream instead.
      d.key = &keys->keys[index];
      d.integerKey = index + 1;
      d.date = keys->dates[index];
    } else {
      d.key = nullptr;
      const long long days = (kLastDocumentDay - kFirstDay) / kDay + 1;
      d.date = kFirstDay + (static_cast<long long>(index) * days / documentCount(f)) * kDay +
               (rng.percent(25) ? 0 : rng.between(8 * 3600, 22 * 3600 - 1));
    }
    // Indexes 11, 208, 405, … (every 197th from 11) leave the main date column unset. Other dates
    // are still derived from `d.date`.
    d.dateIsNull = index % 197 == 11;  // a few documents without a date
    d.posted = rng.percent(70);
    d.depose = rng.percent(20);
    const std::vector<int>* pool = f.parties == Parties::Direct      ? &w.directShops
                                   : f.parties == Parties::Franchise ? &w.franchiseShops
                                                                     : nullptr;
    d.agent = -1;
    // Direct and Franchise families take a shop from the matching pool of shop indexes; Any takes
    // any shop.
    d.shop = pool ? rng.pick(*pool) : rng.between(0, static_cast<int>(w.shops.size()) - 1);
    // Documents of second-level agents belong to the agent's first-level shop.
    if (agentDocuments || (f.parties == Parties::Franchise && rng.percent(70))) {
      d.agent = rng.between(0, static_cast<int>(w.agents.size()) - 1);
      // An agent document takes the agent's shop as its own shop. This applies to every document
      // of headers with SecCustomer_ID, and to 70% of franchise-family documents.
      d.shop = w.agents[d.agent].shop;
    }
    if (d.agent < 0) d.agent = rng.between(0, static_cast<int>(w.agents.size()) - 1);
    d.otherShop = rng.between(0, static_cast<int>(w.shops.size()) - 1);
    d.warehouse = rng.between(0, static_cast<int>(w.warehouses.size()) - 1);
    // Adding 1 to size - 1 before the modulo keeps it from ever equalling `warehouse` when there
    // are at least two. For example with 4 warehouses, warehouse 3 and offset 2, it gives (3 + 2)
    // % 4 = 1.
    d.otherWarehouse = (d.warehouse + rng.between(1, static_cast<int>(w.warehouses.size()) - 1)) %
                       static_cast<int>(w.warehouses.size());
    d.supplier = rng.between(0, static_cast<int>(w.suppliers.size()) - 1);
    d.company = rng.between(0, static_cast<int>(w.companies.size()) - 1);
    // The next company in the list, so it differs from `company` whenever there are at least two
    // companies.
    d.otherCompany = (d.company + 1) % static_cast<int>(w.companies.size());
    d.goods = rng.between(0, static_cast<int>(w.goods.size()) - 1);
    // Midnight of a day 1–7 days after the document's day, shared by TakeEffect and Lapse columns.
    d.takeEffect = (d.date / kDay + rng.between(1, 7)) * kDay;
    d.shopCode = partyCode(rng, w.shops[d.shop].code, 10);
    d.warehouseCode = partyCode(rng, w.warehouses[d.warehouse], 8);
    d.supplierCode = partyCode(rng, w.suppliers[d.supplier], 10);
    // The third Orders document always carries the lowercased, blank-padded code of SH0003. This
    // gives a known row whose shop code differs only in case and trailing blank.
    if (std::string_view(f.header) == "Orders" && index == 2 && caseVariantShop_ >= 0) {
      d.shop = caseVariantShop_;
      d.shopCode = variant(w.shops[d.shop].code, 2, 10);  // 'sh0003 ' for SH0003
    }
  }

  // Caps derived dates such as deliveries and lapses at the last second of 2026.
  static Moment clampDay(Moment t) { return std::min(t, kLastDay); }

  void setDate(TableWriter& t, int i, Moment m) { t.setText(i, formatMoment(clampDay(m))); }

  // Prices of the line's goods item, or of the header's goods when `line` is null. round2 rounds
  // half up to cents: a 199 item at discount 0.85 gives 169.15, and NotTaxPrice gives 169.15 /
  // 1.13 = 149.69.
  double goodsPrice(const Line* line, const Document& d, Role role) const {
    const auto& g = world_.goods[line ? line->goods : d.goods];
    const double discount = line ? line->discount : 1.0;
    auto round2 = [](double x) { return static_cast<double>(static_cast<long long>(x * 100.0 + 0.5)) / 100.0; };
    switch (role) {
      case Role::UnitPrice: return g.unitPrice;
      case Role::BalancePrice: return round2(g.unitPrice * discount);
      case Role::NotTaxPrice: return round2(g.unitPrice * discount / 1.13);
      case Role::PurchasePrice: return g.purchasePrice;
      case Role::MaterialPrice: return round2(g.purchasePrice * 0.4);
      case Role::CurrencyPrice: return round2(g.purchasePrice / 7.1);
      case Role::FuturesPrice: return round2(g.unitPrice * 0.5);
      case Role::BuPrice: return round2(g.unitPrice * 0.6);
      case Role::MaiPrice: return round2(g.unitPrice * 0.45);
      default: return 0;
    }
  }

  // Fills and writes one row of `p` for document `d` (and goods line `line` below the header).
  void writeRow(Prepared& p, const Document& d, const Line* line, Rng& rng, bool nullBeyondSizes, int maxQuantity) {
    // Fills the columns in filler order and draws from `rng` as it goes. The column order of the
    // table therefore fixes which random number each column receives.
    auto& t = *p.table;
    const auto& w = world_;
    const GoodsItem& goods = w.goods[line ? line->goods : d.goods];
    // The number of sizes of the goods item's size class; size columns past it are not real sizes.
    const int sizeCount = static_cast<int>(w.sizeClasses[goods.sizeClass].sizes.size());
    bool anyQuantity = false;
    int firstSize = -1;
    for (std::size_t i = 0; i < p.fillers.size(); ++i) {
      const Filler& f = p.fillers[i];
      const int c = static_cast<int>(i);
      switch (f.role) {
        case Role::Null: break;
        case Role::OwnKey:
          if (t.columns()[i].declaredType == "INTEGER") t.setInt(c, d.integerKey);
          else t.setText(c, *d.key);
          break;
        case Role::LineKey: t.setInt(c, line->id); break;
        case Role::Size: {
          // For a goods item with 5 sizes, S6 and up are either left unset or written as 0, by the
          // family's nullBeyondSizes choice. No quantity is drawn for them.
          if (f.low > sizeCount) {
            if (!nullBeyondSizes) t.setInt(c, 0);
            break;
          }
          if (firstSize < 0) firstSize = c;
          // 30% of sizes are empty, the rest hold 1 up to maxQuantity (2 at the till, 12
          // elsewhere).
          const int q = rng.percent(30) ? 0 : rng.between(1, maxQuantity);
          anyQuantity = anyQuantity || q > 0;
          t.setInt(c, q);
          break;
        }
        case Role::Goods: t.setText(c, goods.code); break;
        case Role::Color: t.setText(c, line ? line->color : rng.pick(goods.colors)); break;
        // Without a line, a header-level Long takes the goods item's first length.
        case Role::Length: t.setText(c, line ? line->length : goods.lengths.front()); break;
        case Role::MainDate:
          if (!d.dateIsNull) setDate(t, c, d.date);
          break;
        // On the document's calendar day between 08:00 and 22:00, whatever its own time.
        case Role::SameDay: setDate(t, c, d.date / kDay * kDay + rng.between(8 * 3600, 22 * 3600)); break;
        // low to high whole days later, plus up to an hour.
        case Role::Later: setDate(t, c, d.date + rng.between(f.low, f.high) * kDay + rng.between(0, 3600)); break;
        case Role::EstimatedDate:
          // Unset in 10% of rows; otherwise midnight 7 to 60 days after the document day.
          if (!rng.percent(10)) setDate(t, c, (d.date / kDay + rng.between(7, 60)) * kDay);
          break;
        case Role::PostedDate:
          // Only posted documents get a posting date: 0–3 days later plus 1 minute to 2 hours.
          if (d.posted) setDate(t, c, d.date + rng.between(0, 3) * kDay + rng.between(60, 7200));
          break;
        case Role::PostedLater:
          if (d.posted) setDate(t, c, d.date + rng.between(1, 5) * kDay);
          break;
        case Role::DeposeDate:
          if (d.depose) setDate(t, c, d.date + rng.between(30, 90) * kDay);
          break;
        case Role::TakeEffect: setDate(t, c, d.takeEffect); break;
        case Role::Lapse: setDate(t, c, d.takeEffect + rng.between(90, 365) * kDay); break;
        // Up to 3 days before the document, but never before kFirstDay.
        case Role::Earlier: setDate(t, c, std::max(kFirstDay, d.date - rng.between(0, 3) * kDay)); break;
        case Role::Posted: t.setInt(c, d.posted); break;
        case Role::Depose: t.setInt(c, d.depose); break;
        case Role::Bit: t.setInt(c, rng.percent(f.low)); break;
        case Role::Shop: t.setText(c, d.shopCode); break;
        case Role::OtherShop: t.setText(c, w.shops[d.otherShop].code); break;
        case Role::Agent: t.setText(c, w.agents[d.agent].code); break;
        case Role::Warehouse: t.setText(c, d.warehouseCode); break;
        case Role::OtherWarehouse: t.setText(c, w.warehouses[d.otherWarehouse]); break;
        case Role::Supplier: t.setText(c, d.supplierCode); break;
        // The company column follows the document shop's own company, not `d.company`.
        case Role::Company: t.setText(c, w.shops[d.shop].company); break;
        case Role::OtherCompany: t.setText(c, w.companies[d.otherCompany]); break;
        case Role::Operator: t.setText(c, rng.pick(w.operators)); break;
        case Role::PostUser:
          if (d.posted) t.setText(c, "admin");
          break;
        case Role::DeposeOperator:
          if (d.depose) t.setText(c, rng.pick(w.operators));
          break;
        case Role::Manual: {
          const int r = rng.between(0, 99);
          // r is 0–99: below 10 leaves the hand number unset (10%), 10 gives the apostrophe form
          // (1%), the rest the plain form.
          if (r < 10) break;
          char buffer[32];
          // A few hand-written numbers carry an apostrophe, as typed.
          std::snprintf(buffer, sizeof buffer, r == 10 ? "SG'%06d" : "SG%06d", rng.between(1, 999999));
          t.setText(c, buffer);
          break;
        }
        case Role::Remark:
          if (rng.percent(f.low)) break;
          // Picked by rng.next() modulo the list size, so the empty entry is one choice among
          // seven.
          t.setText(c, kRemarks[rng.next() % std::size(kRemarks)]);
          break;
        case Role::Type: {
          const std::string& v = f.values->at(rng.next() % f.values->size());
          if (f.typeIsNumber) t.setInt(c, std::stoi(v));
          else t.setText(c, v);
          break;
        }
        case Role::Choice: t.setText(c, rng.pick(*f.values)); break;
        case Role::Link: {
          // 30% of link columns stay unset, and so do all of them when the linked family has no
          // documents.
          if (rng.percent(30) || f.values->empty()) {
            if (t.name() == "TokenCoil" && rng.percent(50)) t.setText(c, "");  // '' = not redeemed, like NULL
            break;
          }
          t.setText(c, rng.pick(*f.values));
          break;
        }
        case Role::ProductionOrder: t.setText(c, rng.pick(w.productionOrders)); break;
        case Role::RetailPayment: t.setText(c, rng.pick(w.retailPayments)); break;
        case Role::VipCard:
          if (rng.percent(40)) t.setText(c, rng.pick(w.vipCards));
          break;
        case Role::Salesman: t.setText(c, rng.pick(w.salesmen)); break;
        case Role::AddressID:
          if (rng.percent(80)) t.setText(c, "01");
          break;
        case Role::Brand: t.setText(c, line || d.goods >= 0 ? goods.brand : rng.pick(w.brands)); break;
        case Role::Category: t.setText(c, goods.category); break;
        case Role::Location: t.setText(c, rng.pick(w.locations)); break;
        case Role::UnitPrice:
        case Role::BalancePrice:
        case Role::NotTaxPrice:
        case Role::PurchasePrice:
        case Role::MaterialPrice:
        case Role::CurrencyPrice:
        case Role::FuturesPrice:
        case Role::BuPrice:
        case Role::MaiPrice: t.setReal(c, goodsPrice(line, d, f.role)); break;
        // A header without a line draws its own discount from 0.50 to 1.00 in steps of 0.05, like
        // the line discount.
        case Role::Discount: t.setReal(c, line ? line->discount : 0.5 + 0.05 * rng.between(0, 10)); break;
        case Role::Amount: t.setReal(c, rng.money(f.low, f.high)); break;
        case Role::Integer: t.setInt(c, rng.between(f.low, f.high)); break;
        // Drawing whole tenths keeps one decimal: low -5 and high 35 draw from -50 to 350 and
        // divide by 10.
        case Role::Real: t.setReal(c, rng.between(f.low * 10, f.high * 10) / 10.0); break;
      }
    }
    // When every in-range size drew 0, the first size column is set to 1. This keeps each size
    // row's total above zero.
    if (firstSize >= 0 && !anyQuantity) t.setInt(firstSize, 1);  // every size line holds something
    t.insert();
  }

  void writeFamily(const Family& f) {
    // The family's row stream, separate from its key stream. The draws of the header, the goods
    // lines and the size lines interleave on it in document order.
    Rng rng(seed_, f.header);
    const KeySet* keys = f.key ? &keys_.at(f.header) : nullptr;
    Prepared header = prepare(f, nullptr, Level::Header, f.header);
    struct Group {
      const LineGroup* lines;
      Prepared goods, detail;
      long long nextId = 1;
    };
    std::vector<Group> groups;
    for (const auto& g : f.lines) {
      // Empty LineGroup entries have no detail table and are skipped, so keyed families without
      // lines write headers only.
      if (!g.detail) continue;
      // nextId restarts at 1 for each group, so line ids are unique within one goods table.
      Group group{&g, {}, {}};
      if (g.goods) group.goods = prepare(f, &g, Level::Goods, g.goods);
      group.detail = prepare(f, &g, Level::Detail, g.detail);
      groups.push_back(std::move(group));
    }
    // Half of the families leave the positions beyond a goods item's sizes NULL, the others 0.
    const bool nullBeyondSizes = Rng::hash(f.header) % 2 == 0;
    // A till sells one or two of a size; the warehouse moves dozens.
    const bool retail = std::string_view(f.header).starts_with("Check");
    // `retail` is true for Check and CheckL, whose headers start with "Check".
    const int maxQuantity = retail ? 2 : 12;
    // Stock and price-change headers carry their own Goods_No. Such documents get exactly one
    // line, for that goods item.
    const bool headerHasGoods = header.table->find("Goods_No") >= 0;
    // Headers with a SecCustomer_ID column make every document an agent's; see startDocument.
    const bool agentDocuments = header.table->find("SecCustomer_ID") >= 0;

    Document d;
    std::vector<Line> lines;
    const int n = documentCount(f);
    for (int i = 0; i < n; ++i) {
      startDocument(f, keys, i, agentDocuments, rng, d);
      writeRow(header, d, nullptr, rng, nullBeyondSizes, maxQuantity);
      for (auto& group : groups) {
        // Line counts are drawn per group, so Pack's packed and split groups get independent
        // numbers of lines.
        const int lineCount = headerHasGoods ? 1 : rng.between(f.minLines, f.maxLines);
        std::vector<int> chosen;
        for (int l = 0; l < lineCount; ++l) {
          // Goods are distinct within a group of one document. A taken index steps to the next
          // one, wrapping. This needs at least maxLines goods items in the world (12 for Orders),
          // or the probing would not end.
          int g = headerHasGoods ? d.goods : rng.between(0, static_cast<int>(world_.goods.size()) - 1);
          while (std::find(chosen.begin(), chosen.end(), g) != chosen.end()) g = (g + 1) % world_.goods.size();
          chosen.push_back(g);
          const GoodsItem& item = world_.goods[g];
          // The id is 0 when the group has no goods table; detail rows then refer to the header
          // key instead.
          Line line{g, group.lines->goods ? group.nextId++ : 0, "", "", 0.5 + 0.05 * rng.between(0, 10)};
          if (group.lines->goods) writeRow(group.goods, d, &line, rng, nullBeyondSizes, maxQuantity);
          // One size line per colour (and length) taken, at most three colours.
          const int colors = rng.between(1, std::min<int>(3, static_cast<int>(item.colors.size())));
          // Colours are consecutive from a random start, wrapping. With 5 colours, start 4 and 3
          // colours taken, the size rows get colours 4, 0 and 1.
          const int start = rng.between(0, static_cast<int>(item.colors.size()) - 1);
          for (int k = 0; k < colors; ++k) {
            line.color = item.colors[(start + k) % item.colors.size()];
            // Each size row draws its own length, so two colours of one line may differ in length.
            line.length = rng.pick(item.lengths);
            writeRow(group.detail, d, &line, rng, nullBeyondSizes, maxQuantity);
          }
        }
      }
    }
  }

  // --- Families of another shape -------------------------------------------------------------

  const KeySet& keysOf(const char* family) const { return keys_.at(family); }

  void writeRGAdjustLines() {
    // RGAdjust headers were written by writeFamily; here each key gets 1–3 shop rows and 2–6 goods
    // rows.
    Rng rng(seed_, "RGAdjust lines");
    TableWriter cust(db_, "RGAdjustCust"), goods(db_, "RGAdjustGoods");
    const auto& keys = keysOf("RGAdjust");
    for (const auto& key : keys.keys) {
      const int shops = rng.between(1, 3);
      const int first = rng.between(0, static_cast<int>(world_.shops.size()) - 1);
      for (int s = 0; s < shops; ++s) {
        cust.set("AdjustID", key);
        // Shops five apart in the list, wrapping: with 20 shops, first 18 and three shops, the
        // rows get shops 18, 3 and 8.
        cust.set("Customer_ID", world_.shops[(first + s * 5) % world_.shops.size()].code);
        cust.insert();
      }
      for (int l = rng.between(2, 6); l > 0; --l) {
        goods.set("AdjustID", key);
        // Goods rows are tied to the first shop only.
        goods.set("Customer_ID", world_.shops[first].code);
        goods.set("Goods_No", rng.pick(world_.goods).code);
        goods.set("BuExchangeCyc", rng.between(0, 60));
        // Rates from 0.00 to 0.30 in steps of 0.05; cycles from 0 to 60.
        goods.set("BuExchangeRate", 0.05 * rng.between(0, 6));
        goods.set("PuExchangeCyc", rng.between(0, 60));
        goods.set("PuExchangeRate", 0.05 * rng.between(0, 6));
        goods.set("QiExchangeCyc", rng.between(0, 60));
        goods.set("QiExchangeRate", 0.05 * rng.between(0, 6));
        goods.insert();
      }
    }
  }

  // Adjustment headers have per-party lines (AdjustCustID), each with goods prices. In
  // PriceAdjustDetail a line without ColorID and Size adjusts the goods item, one with a colour
  // but no size adjusts that colour, one with both adjusts that size.
  void writePriceAdjustLines(const std::string& header, const char* partyColumn) {
    // The party column decides the pool: shop codes for Customer_ID, warehouse codes for
    // Warehouse_No, company names otherwise.
    Rng rng(seed_, header + " lines");
    TableWriter cust(db_, header + "Cust"), detail(db_, header + "Detail");
    // The Size column's presence picks the detail layout: colour and size level with BalancePrice
    // and SpecPrice, or the QiPrice, BuPrice, PuPrice and MaiPrice layout.
    const bool byColorAndSize = detail.find("Size") >= 0;
    const auto& keys = keysOf(header.c_str());
    // AdjustCustID counts up across every header of this table, starting at 1. It links each
    // detail row to its party row.
    long long id = 0;
    for (std::size_t i = 0; i < keys.keys.size(); ++i) {
      const int parties = rng.between(1, 3);
      for (int p = 0; p < parties; ++p) {
        ++id;
        // Takes effect at midnight 1–7 days after the adjustment's date. A lapse date follows
        // 30–365 days later in 80% of party rows, clamped to the end of 2026.
        const Moment effect = (keys.dates[i] / kDay + rng.between(1, 7)) * kDay;
        cust.set("AdjustCustID", id);
        cust.set("AdjustNo", keys.keys[i]);
        if (std::string_view(partyColumn) == "Customer_ID") cust.set(partyColumn, rng.pick(world_.shops).code);
        else if (std::string_view(partyColumn) == "Warehouse_No") cust.set(partyColumn, rng.pick(world_.warehouses));
        else cust.set(partyColumn, rng.pick(world_.companies));
        cust.set("TakeEffectDt", formatMoment(effect));
        if (rng.percent(80)) cust.set("LapseDate", formatMoment(clampDay(effect + rng.between(30, 365) * kDay)));
        cust.insert();
        for (int l = rng.between(2, 6); l > 0; --l) {
          const GoodsItem& g = rng.pick(world_.goods);
          // Adjusted prices are 70%–100% of the unit price in steps of 5%.
          const double factor = 0.7 + 0.05 * rng.between(0, 6);
          detail.set("AdjustCustID", id);
          detail.set("Goods_No", g.code);
          detail.set("UnitPrice", g.unitPrice * factor);
          if (byColorAndSize) {
            // `l` counts down, so the kinds cycle by remainder: with 5 lines, l = 5, 4, 3, 2, 1
            // gives size, colour, goods, size, colour.
            const int kind = l % 3;  // 0 goods, 1 colour, 2 size
            if (kind == 0) {
              // A goods-level row leaves ColorID and Size either unset or empty, each half the
              // time. Both forms mean "none".
              if (rng.percent(50)) detail.set("ColorID", "");
              if (rng.percent(50)) detail.set("Size", "");
            } else {
              detail.set("ColorID", rng.pick(g.colors));
              if (kind == 2) detail.set("Size", rng.pick(world_.sizeClasses[g.sizeClass].sizes));
              else if (rng.percent(50)) detail.set("Size", "");
            }
            detail.set("Long", g.lengths.front());
            detail.set("BalancePrice", g.unitPrice * factor * 0.8);
            detail.set("SpecPrice", rng.between(0, 1));
          } else {
            detail.set("QiPrice", g.unitPrice * factor * 0.5);
            detail.set("BuPrice", g.unitPrice * factor * 0.6);
            detail.set("PuPrice", g.purchasePrice);
            detail.set("MaiPrice", g.unitPrice * factor * 0.45);
          }
          detail.insert();
        }
      }
    }
  }

  void writeMarketPlaceDiscountLines() {
    Rng rng(seed_, "MarketPlaceDiscount lines");
    TableWriter cust(db_, "MarketPlaceDiscountCust"), detail(db_, "MarketPlaceDiscountDetail");
    const auto& keys = keysOf("MarketPlaceDiscount");
    long long id = 0;
    for (std::size_t i = 0; i < keys.keys.size(); ++i) {
      for (int p = rng.between(1, 3); p > 0; --p) {
        ++id;
        // Same midnight rule as the price adjustments. Lapse comes 30–120 days later, and parties
        // are direct shops only.
        const Moment effect = (keys.dates[i] / kDay + rng.between(1, 7)) * kDay;
        cust.set("MarketPlaceDiscountCustID", id);
        cust.set("MarketPlaceDiscountID", keys.keys[i]);
        cust.set("Customer_ID", world_.shops[rng.pick(world_.directShops)].code);
        cust.set("TakeEffectDt", formatMoment(effect));
        cust.set("LapseDate", formatMoment(clampDay(effect + rng.between(30, 120) * kDay)));
        cust.insert();
        for (int l = rng.between(2, 5); l > 0; --l) {
          detail.set("MarketPlaceDiscountCustID", id);
          detail.set("Goods_No", rng.pick(world_.goods).code);
          // Discounts from 0.70 to 0.95 in steps of 0.05.
          detail.set("Discount", 0.7 + 0.05 * rng.between(0, 5));
          detail.insert();
        }
      }
    }
  }

  void writeVipIntegralLines() {
    Rng rng(seed_, "VIPIntegral lines");
    TableWriter cust(db_, "VIPIntegralCust");
    const auto& keys = keysOf("VIPIntegral");
    for (std::size_t i = 0; i < keys.keys.size(); ++i) {
      // Each points entry gets 1–3 party rows. The table has no line id; rows are tied only by
      // IntegralNo.
      for (int p = rng.between(1, 3); p > 0; --p) {
        const Moment effect = (keys.dates[i] / kDay + rng.between(1, 7)) * kDay;
        cust.set("IntegralNo", keys.keys[i]);
        cust.set("Customer_ID", world_.shops[rng.pick(world_.directShops)].code);
        cust.set("Brand", rng.pick(world_.brands));
        cust.set("Category", rng.pick(world_.categories));
        cust.set("Convfraction", 0.01 * rng.between(1, 10));
        cust.set("TakeEffectDt", formatMoment(effect));
        cust.set("LapseDate", formatMoment(clampDay(effect + rng.between(90, 365) * kDay)));
        cust.insert();
      }
    }
  }

  // Production boxes taken into and out of stock: each box at most once per direction.
  void writeBoxStockLines(const char* header, const char* lines, const char* keyColumn) {
    // `next` walks the PBoxes keys once for the whole table. Each box is used at most once per
    // table. Once the boxes run out, the remaining headers get no lines. The in and out tables
    // each start from the first box, so one box may appear in both.
    Rng rng(seed_, std::string(lines));
    TableWriter t(db_, lines);
    const auto& boxes = keysOf("PBoxes").keys;
    const auto& keys = keysOf(header).keys;
    std::size_t next = 0;
    for (const auto& key : keys) {
      // Each header takes 1–6 boxes while any remain.
      for (int b = rng.between(1, 6); b > 0 && next < boxes.size(); --b) {
        t.set(keyColumn, key);
        t.set("BoxNo", boxes[next++]);
        t.insert();
      }
    }
  }

  void writeCustomerDiscounts() {
    Rng rng(seed_, "CustomerDiscount");
    TableWriter t(db_, "CustomerDiscount");
    for (const auto& shop : world_.shops) {
      for (const auto& brand : world_.brands) {
        // About 40% of shop and brand pairs get a discount row, each pair at most once.
        if (!rng.percent(40)) continue;
        t.set("Customer_ID", shop.code);
        t.set("Brand", brand);
        // Discount from 0.50 to 1.00 and FDiscount from 0.50 to 0.90, both in steps of 0.05.
        t.set("Discount", 0.5 + 0.05 * rng.between(0, 10));
        t.set("FDiscount", 0.5 + 0.05 * rng.between(0, 8));
        if (rng.percent(30)) t.set("Reserve1", "季度返利");
        t.insert();
      }
    }
  }

  // Each TableWriter is given this handle; the writer only writes through it.
  sqlite3* db_;
  const World& world_;
  int scale_;
  std::uint64_t seed_;
  // Keyed by header name; filled once in the constructor and only read afterwards. Pointers held
  // in Filler and Document stay valid while the writer lives.
  std::map<std::string, KeySet> keys_;
  std::map<std::string, std::vector<std::string>> choices_;
  // Split Type values per header, created when resolve first meets a Type column of the family.
  std::map<std::string, std::vector<std::string>> typeValues_;
  // The index into world_.shops of SH0003, or -1 when no shop has that code.
  int caseVariantShop_ = -1;
};

}  // namespace

// Builds a writer, which makes every family's keys, then writes all families into `db`. The same
// world, scale and seed reproduce the same rows.
void writeDocuments(sqlite3* db, const World& world, int scale, std::uint64_t seed) {
  DocumentWriter(db, world, scale, seed).writeAll();
}

}  // namespace demo::detail
