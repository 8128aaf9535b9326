// The demo host database: reproducible, shaped like the host's tables, and holding the data the
// reports' rules need (rights per user, size classes, join keys that never multiply quantities).

#include <gtest/gtest.h>
#include <unistd.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "demo/generator.h"
#include "support/database.h"
#include "platform/db/sqlite/extensions.h"

namespace {

namespace fs = std::filesystem;

// Tests run in processes of their own, side by side: every file name carries the process id.
fs::path freshPath(const std::string& name) {
  // Every run shares this one directory under the gtest temporary directory; create_directories
  // does nothing when it already exists.
  fs::path dir = fs::path(testing::TempDir()) / "velquist_demo_tests";
  fs::create_directories(dir);
  // The process id prefix keeps parallel test processes apart: process 4242 asking for
  // demo_counts.db gets 4242-demo_counts.db.
  fs::path p = dir / (std::to_string(::getpid()) + "-" + name);
  // A file left by an earlier process with the same id is removed first, because demo::generate
  // refuses an existing file, as RefusesAnExistingFileAndLeavesItAlone checks.
  fs::remove(p);
  testing_support::removeAtExit(p.string());
  return p;
}

// Owns one read-only SQLite connection for the life of the object. Every query helper below goes
// through rows(), so all results arrive as '|'-joined text lines.
class Database {
 public:
  explicit Database(const fs::path& path) {
    // Opened read-only so no assertion can change the file it inspects. registerExtensions runs
    // right after opening, before any helper prepares a statement.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
      throw std::runtime_error("cannot open " + path.string());
    db::sqlite::registerExtensions(db_);
  }
  // rows() finalizes every statement it prepares before returning, so close finds none of them
  // left open.
  ~Database() { sqlite3_close(db_); }

  // Every row of the result, each value as text ("NULL" for NULL), columns separated by '|'.
  std::vector<std::string> rows(const std::string& sql) const {
    sqlite3_stmt* st = nullptr;
    // A statement that does not prepare throws with the SQL and SQLite's message, so a typo in a
    // test query fails the test with its text rather than returning no rows.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    std::vector<std::string> out;
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        // Values are joined by '|', so expectations are written in that form, such as
        // "BrowseDpPrice|0|0|0|1|0|0" for seven columns.
        if (i) row += '|';
        const auto* text = sqlite3_column_text(st, i);
        // sqlite3_column_text gives a null pointer for a NULL value, which is written as the four
        // letters NULL. Numbers come back in SQLite's text form, so 1 reads as "1".
        row += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      out.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return out;
  }
  // Parses the leading integer of the first row's text. COUNT(*) always gives one row, while an
  // empty result throws std::out_of_range from at(0). A NULL, as MAX over an empty table gives,
  // throws from std::stoll on the text NULL.
  long long number(const std::string& sql) const { return std::stoll(rows(sql).at(0)); }

  std::vector<std::string> tables() const {
    // Tables whose names start with sqlite are SQLite's own and are left out. Sorting by name
    // keeps the order the same between calls.
    return rows("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name");
  }
  // Column names, lower-cased.
  std::set<std::string> columns(const std::string& table) const {
    std::set<std::string> out;
    for (auto row : rows("SELECT name FROM pragma_table_info('" + table + "')")) {
      // SQLite keeps each name as declared, while the documented lists may spell it in another
      // case. std::set lookup is exact, so both sides are lowered.
      std::transform(row.begin(), row.end(), row.begin(), [](unsigned char c) { return std::tolower(c); });
      out.insert(row);
    }
    return out;
  }

  // A fingerprint of every table's content, in insertion order, with value types.
  std::map<std::string, std::uint64_t> fingerprints() const {
    std::map<std::string, std::uint64_t> out;
    for (const auto& t : tables()) {
      // Each table's hash starts from the same fixed value, so equal content in equal order gives
      // equal numbers across databases.
      std::uint64_t h = 0xcbf29ce484222325ULL;
      auto mix = [&h](const std::string& s) {
        // Each byte is XORed into h, then h is multiplied by the constant, wrapping modulo 2^64.
        for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ULL;
        // After each row, one extra step with 0xff marks the row's end; valid UTF-8 text never
        // holds that byte. As a result, rows "ab","c" hash differently from "a","bc".
        h = (h ^ 0xff) * 0x100000001b3ULL;
      };
      // list is empty only before the first column, which decides whether a comma is needed.
      std::string list;
      for (const auto& c : rows("SELECT name FROM pragma_table_info('" + t + "')"))
        list += (list.empty() ? "typeof([" : ",typeof([") + c + "]),[" + c + "]";
      // Rows are hashed in rowid order, so the hash depends on row order as well as on content.
      for (const auto& row : rows("SELECT " + list + " FROM [" + t + "] ORDER BY rowid")) mix(row);
      out[t] = h;
    }
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// One database at the default options, shared by the tests that only read it.
class DemoDatabase : public testing::Test {
 protected:
  // A database of its own: the one other tests share gets the component's own table added.
  static void SetUpTestSuite() {
    // Built once for the whole suite with default options, before its first test. The path lives
    // on the heap and is freed in TearDownTestSuite.
    path_ = new fs::path(freshPath("demo_default.db"));
    // freshPath has already removed any older file of this name, which generate would otherwise
    // refuse.
    demo::generate(path_->string(), demo::Options{});
  }
  static void TearDownTestSuite() {
    // Removed after the suite's last test. Tests that need other options generate files of their
    // own.
    fs::remove(*path_);
    delete path_;
  }
  static const fs::path& path() { return *path_; }

 private:
  static fs::path* path_;
};
// Null until SetUpTestSuite runs, so path() is only usable from tests of this suite.
fs::path* DemoDatabase::path_ = nullptr;

// Generates two more files, one with the same default options as the shared file and one with
// other options. It then compares the per-table fingerprints of all three.
TEST_F(DemoDatabase, SameSeedGivesTheSameContentAndAnotherSeedDoesNot) {
  const fs::path again = freshPath("demo_again.db");
  const fs::path other = freshPath("demo_other_seed.db");
  // The row counts generate returns are kept so their number can be compared with the number of
  // tables fingerprinted.
  const auto counts = demo::generate(again.string(), demo::Options{});
  // Options{1, 7} fills the first two members in declaration order and leaves the rest at their
  // defaults. The test expects it to change the content of six tables.
  demo::generate(other.string(), demo::Options{1, 7});

  // Each Database is a temporary that closes once its fingerprints are taken.
  const auto expected = Database(path()).fingerprints();
  const auto same = Database(again).fingerprints();
  const auto different = Database(other).fingerprints();
  // Comparing whole maps checks the set of table names as well as every table's content and value
  // types.
  EXPECT_EQ(same, expected);
  // generate reports one entry per table, so the counts list has as many entries as there are user
  // tables.
  EXPECT_EQ(counts.size(), expected.size());
  // Only these six must differ; the other tables may hold the same rows under both options.
  for (const char* table : {"Orders", "OrderDetail", "Customer", "Goods", "PayMent", "CheckLDetail"}) {
    EXPECT_NE(different.at(table), expected.at(table)) << table;
  }
  fs::remove(again);
  fs::remove(other);
}

// Uses a file of its own rather than the shared one, because it needs the counts generate returns.
TEST_F(DemoDatabase, ReportsTheRowCountOfEveryTable) {
  const fs::path p = freshPath("demo_counts.db");
  const auto counts = demo::generate(p.string(), demo::Options{});
  Database db(p);
  // One reported count for each table in the file, no more and no fewer.
  EXPECT_EQ(counts.size(), db.tables().size());
  for (const auto& c : counts) {
    // Each reported count must equal the rows actually stored, and no table may be empty, so every
    // report has data to read.
    EXPECT_EQ(c.rows, db.number("SELECT COUNT(*) FROM [" + c.table + "]")) << c.table;
    EXPECT_GT(c.rows, 0) << c.table << " is empty";
  }
  fs::remove(p);
}

// One host table and the columns the reports read from it. Names are matched against the database
// regardless of case.
struct DocumentedTable {
  const char* name;
  const char* columns;  // blank-separated; "S1..S10" stands for the ten size columns
};

// The host tables and columns the reports read.
constexpr DocumentedTable kDocumentedTables[] = {
    {"RightCust", "Customer_ID UserNo"},
    {"RightWare", "UserNo Warehouse_No"},
    {"RightSupply", "Supply_No UserNo"},
    {"RightBrand", "Brand UserNo"},
    {"RightCompany", "Company_ID UserNo"},
    {"RightAdd", "AddIn AddNew DeleteRec Modify ModuleID Post ReadRec UserNo"},
    {"ModuleGroup", "ModuleID"},
    {"Right", "UserName UserNo"},
    {"Customer", "Abbrev Address Area Calulate City Company_ID Country Credit Customer_ID Customer_Na Discount DpPriceType EMail ExChangeCyc ExchangeFirst ExChangeRate Fax FDiscount Fee FictitiousPerson Group KeyMan Level MarketPlaceDiscount Mathod Province Region Remark SaleMan Saletarget Sort SortCycDays Tel1 Tel2 Warehouse_No ZipCode"},
    {"CustomerAddress", "Address AddressID Customer_ID"},
    {"SecCustomer", "Abbrev Address Credit Customer_ID Discount EMail Fax KeyMan SecCustomer_ID SecCustomer_na Tel1 Tel2 ZipCode"},
    {"WareHouse", "Address Company_ID Discount E_Mail Fax KeyMan Region Tele Warehouse_Na Warehouse_No ZipCode"},
    {"Supply", "Accounts AccountsName Address Bank City E_Mail Fax Group KeyMan Province Recipients Region Remark Sort Status Supply_Abv Supply_Na Supply_No TaxRate Tele1 Tele2 WebAddress ZipCode"},
    {"Company", "Accounts AccountsName Address Bank Company_Abv Company_ID Company_Na Fax KeyMan Tel"},
    {"Shops", "Address Fax KeyMan Shops_Abv Shops_ID Shops_Na Tel"},
    {"BuisnessMan", "Accomplished Address BirthDate BuisnessManID CustomerID Department EnglishName IDCard Learning Marriage Name NativePlace People Remark Sex Speciality Status Tel1 Tel2 Type WorkDate"},
    {"CustomerVIP", "Address BegainDate BirthDate City Customer_ID Discount DownSize Earning EMail EncryptVIP EngName ExpireDate FrockSize Group Height HisIntegral IDCard Imprest InCity Information JBUser LeiBie MobileTel Name NativePlace PayCardUser PostCode Remark RGUser Sex ShoeSize Tel UseStatus VIP VipGrade WaistLine Weight Work"},
    {"Goods", "Authorisation Brand BuPrice Category DpPrice10 DpPrice11 DpPrice12 DpPrice2 DpPrice3 DpPrice4 DpPrice5 DpPrice6 DpPrice7 DpPrice8 DpPrice9 ExecuteStandard FillMaterial Goods_Name Goods_No GoodsRemark HelpRemember InsideMaterial Item MaiPrice ManuFacturer Material Material1 Material2 Material3 NewOld Pattern ProducingArea Property PuPrice QiPrice Range Reserve1 Reserve2 Reserve3 Reserve4 Season Sex Size_Class SizeTypeID Supply_No Unit UnitPrice WholeSalePrice XingZhi Year"},
    {"GoodsColor", "ColorID Goods_No"},
    {"GoodsLong", "Goods_No Long"},
    {"GoodsMadeDescription", "Block CanisterHigh ColorID Goods_No Halfsole Heel HeelHigh Inwardly Leather LeatherName MachiningTechnics OuterBottom Pack ShoeFlower TextleLabel Toplife Undersole WoodPattern"},
    {"BarCode", "BarCode ColorID Goods_No Long Size"},
    {"Location", "Goods_No Location Warehouse_No"},
    {"Prod", "Client Jo Prod_No"},
    {"RetailPayment", "PaymentID PaymentName"},
    {"DictColor", "Color ColorID"},
    {"DictGoodsColor", "Color ColorID Goods_No"},
    {"DictSize", "FieldName Size Size_Class"},
    {"DictSizeType", "FieldName SizeType SizeTypeID"},
    {"VGoodsSize", "FieldName Goods_No Size"},
    {"vGetPrice", "BalancePrice Customer_ID Goods_No UnitPrice"},
    {"DictCurrency", "Currency Huilv"},
    {"DictRegion", "Region"},
    {"DictGroup", "Group"},
    {"DictMathod", "Mathod"},
    {"DictProvince", "Province"},
    {"DictCity", "City"},
    {"DictFictitiousPerson", "FictitiousPerson"},
    {"DictSort", "Sort"},
    {"DictRange", "Range"},
    {"DictCategory", "Category"},
    {"DictYear", "Year"},
    {"DictSeason", "Season"},
    {"DictBrand", "Brand"},
    {"DictPattern", "Pattern"},
    {"DictMaterial", "Material"},
    {"DictItem", "Item"},
    {"DictAuthorisation", "Authorisation"},
    {"DictSex", "Sex"},
    {"DictPayway", "Payway"},
    {"DictFeeitem", "FeeItem"},
    {"DictLocation", "Location"},
    {"DictBoxDetail", "BoxType"},
    {"Orders", "Currency Customer_ID Flag Manual_ID Mode Operator Order_Date OrderID Posted PostedDate PostUser Remark Type"},
    {"OrderGoods", "ApplyID deliver_date Explain Goods_No NotTaxPrice OrderGoodsID OrderID Purchase_ID UnitPrice"},
    {"OrderDetail", "ColorID Long OrderGoodsID S1..S10"},
    {"Apply", "ApplyDate ApplyID Manual_ID Mode Operator Posted PostedDate PostUser Warehouse_No"},
    {"ApplyGoods", "ApplyGoodsID ApplyID BalancePrice deliverdate Goods_No"},
    {"ApplyDetail", "ApplyGoodsID ColorID Long S1..S10"},
    {"Purchase", "Company_ID Currency Flag Kind Manual_ID Posted PostedDate PostUser Purch_Date Purchase_ID Remark Supply_No"},
    {"PurchaseGoods", "CurrencyPrice deliver_date Discount Explain Goods_No MaterialPrice NotTaxPrice Price Purchase_ID PurchaseGoodsID Warehouse_No"},
    {"PurchaseDetail", "ColorID Long PurchaseGoodsID S1..S10"},
    {"PuReceipt", "AddressID ArrivalID Company_ID Currency Customer_ID DealeReturnID DeliveryID FmWarehouse_No GoodsType Input_Date Manual_ID Modi_Date Operator Posted PostedDate PostUser PriceType Purchase_ID PuReceiptID Receipt_Date ReceiptMode Remark ReturnMode ReturnType Supply_No Type Warehouse_No Waster"},
    {"PuReceiptGoods", "BalancePrice CurrencyPrice Discount Explain Goods_No MaterialPrice NotTaxPrice PuReceiptGoodsID PuReceiptID UnitPrice"},
    {"PuReceiptDetail", "ColorID Long PuReceiptGoodsID S1..S10"},
    {"Arrival", "ArrivalID Customer_ID Esti_Date GoodsType Manual_ID Operator Posted PostedDate PostUser Purchase_ID ReceiptMode Remark Type Warehouse_No"},
    {"ArrivalGoods", "ArrivalGoodsID ArrivalID Goods_No"},
    {"ArrivalDetail", "ArrivalGoodsID ColorID Long S1..S10"},
    {"PuReNotice", "Company_ID Customer_ID Esti_Date GoodsType Manual_ID Operator Posted PostedDate PostUser Purchase_ID PuReNoticeID Remark Supply_No Type Warehouse_No"},
    {"PuReNoticeGoods", "Goods_No NotTaxPrice PuReNoticeGoodsID PuReNoticeID"},
    {"PuReNoticeDetail", "ColorID Long PuReNoticeGoodsID S1..S10"},
    {"PuReturn", "Company_ID Currency Input_Date Manual_ID Modi_Date Operator Posted PostedDate PostUser Purchase_ID PuReNoticeID PuReturnID Receipt_Date ReceiptMode Remark Supply_No Warehouse_No"},
    {"PuReturnGoods", "CurrencyPrice Explain Goods_No MaterialPrice NotTaxPrice PuReturnGoodsID PuReturnID UnitPrice"},
    {"PuReturnDetail", "ColorID Long PuReturnGoodsID S1..S10"},
    {"OrderCancel", "Cancel_Date Manual_ID Operator OrderCancelID OrderID Posted PostedDate PostUser Remark Type"},
    {"OrderCancelGoods", "Explain Goods_No OrderCancelGoodsID OrderCancelID"},
    {"OrderCancelDetail", "ColorID Long OrderCancelGoodsID S1..S10"},
    {"PurchaseCancel", "Cancel_Date Manual_ID Posted PostedDate PostUser Purchase_ID PurchaseCancelID Remark Type"},
    {"PurchaseCancelGoods", "Explain Goods_No PurchaseCancelGoodsID PurchaseCancelID"},
    {"PurchaseCancelDetail", "ColorID Long PurchaseCancelGoodsID S1..S10"},
    {"Pubudget", "Brand BudgetMoney BuildDate Category Months Operator"},
    {"Carton", "ApplyOutID CartonDate CartonID CartonQt Customer_ID Manual_ID Operator Posted PostedDate PostUser Remark SortingID Type Warehouse_No"},
    {"CartonGoods", "CartonGoodsID CartonID CartonMark Explain Goods_No"},
    {"CartonDetail", "CartonGoodsID ColorID Long S1..S10"},
    {"ApplyOut", "ApplyID ApplyOutID Esti_Date Manual_ID Operator Posted PostedDate PostUser Remark TinWarehouse_No ToutWarehouse_No"},
    {"ApplyOutGoods", "ApplyOutGoodsID ApplyOutID BalancePrice Goods_No"},
    {"ApplyOutDetail", "ApplyOutGoodsID ColorID Long S1..S10"},
    {"Sorting", "Customer_ID Flag FreightMode Manual_ID Operator OrderID Posted PostedDate PostUser Remark Sorting_Date SortingID Type Warehouse_No"},
    {"SortingGoods", "Explain Goods_No SortingGoodsID SortingID UnitPrice"},
    {"SortingDetail", "ColorID Long SortingGoodsID S1..S10"},
    {"TempSorting", "Customer_ID Manual_ID Remark Sorting_Date SortingID Warehouse_No"},
    {"TempSortingGoods", "Goods_No SortingGoodsID SortingID UnitPrice"},
    {"TempSortingDetail", "ColorID Long SortingGoodsID S1..S10"},
    {"Delivery", "AddressID ApplyOutID CartonID Customer_ID Delivery_Date DeliveryID FreightCorp FreightMode Manual_ID Mode Operator OrderID Posted PostedDate PostUser Remark SortingID ToWarehouse_No Type Warehouse_No"},
    {"DeliveryGoods", "BalancePrice DeliveryGoodsID DeliveryID Discount Explain Goods_No NotTaxPrice UnitPrice"},
    {"DeliveryDetail", "ColorID DeliveryGoodsID Long S1..S10"},
    {"Balance", "Balance_Date BalanceID BusinessType Customer_ID Input_Date Manual_ID Operator Posted PostedDate PostUser Remark Type Warehouse_No"},
    {"BalanceGoods", "BalanceGoodsID BalanceID BalancePrice Goods_No Grade Remark UnitPrice"},
    {"BalanceDetail", "BalanceGoodsID ColorID Long S1..S10"},
    {"HStock", "Goods_No Grade StockCode StockDate Warehouse_No"},
    {"HStockDetail", "ColorID Long StockCode S1..S10"},
    {"PdStock", "Customer_ID Manual_ID Operator PdStock_Date PdStockID PdTimes Posted PostedDate PostUser Remark Type Warehouse_No"},
    {"PdStockGoods", "Explain Goods_No Grade Location PdStockGoodsID PdStockID"},
    {"PdStockDetail", "ColorID Long PdStockGoodsID S1..S10"},
    {"SecDelivery", "Customer_ID Delivery_Date Operator Posted PostedDate PostUser SecCustomer_ID SecDeliveryID Type"},
    {"SecDeliveryGoods", "Goods_No SecDeliveryGoodsID SecDeliveryID UnitPrice"},
    {"SecDeliveryDetail", "ColorID Long SecDeliveryGoodsID S1..S10"},
    {"Boxes", "BoxNo BoxStatus BoxType Customer_ID Input_Date Manual_ID Modi_Date Operator OrderID Purchase_ID Remark Supply_No Warehouse_No"},
    {"BoxDetail", "BoxNo ColorID Goods_No Long S1..S10"},
    {"BoxExchange", "BoxNo BoxNo2 Customer_ID1 Customer_ID2 ExchangeDate Input_Date Operator OrderID1 OrderID2 Remark"},
    {"PBoxes", "BoxNo BoxStatus Client Input_Date Operator OrderID Prod_No Warehouse_No"},
    {"PBoxDetail", "BoxNo ColorID Goods_No Long S1..S10"},
    {"PStockIn", "Add_Date StockIn_ID Warehouse_No"},
    {"PStockIn_D", "BoxNo StockIn_ID"},
    {"PStockOut", "Add_Date Client StockOut_ID Warehouse_No"},
    {"PStockOut_D", "BoxNo StockOut_ID"},
    {"WareLoadOutCarton", "ApplyOutID Manual_ID Operator Posted PostedDate PostUser TinWarehouse_No ToutWarehouse_No WareLoadOutCarton_Date WareLoadOutCartonID"},
    {"WareLoadOutCartonGoods", "CartonMark Goods_No WareLoadOutCartonGoodsID WareLoadOutCartonID"},
    {"WareLoadOutCartonDetail", "ColorID Long WareLoadOutCartonGoodsID S1..S10"},
    {"ShopTin", "ArrivalID Company_ID DeliveryID FmWarehouse_No JiZhang JiZhangDate JiZhangOperator Manual_ID Operator Posted PostedDate PostUser Purchase_ID Remark ShopTinID ShopTOutID Supply_No Tin_Date TinShop ToutShop Type"},
    {"ShopTinGoods", "BalancePrice Goods_No ShopTinGoodsID ShopTinID UnitPrice"},
    {"ShopTinDetail", "ColorID Long ShopTinGoodsID S1..S10"},
    {"ShopTOut", "Manual_ID Operator Posted PostedDate PostUser Remark ShopApplyOutID ShopTOutID TinShop Tout_Date ToutShop"},
    {"ShopToutGoods", "BalancePrice Goods_No InPrice ShopTOutGoodsID ShopTOutID UnitPrice"},
    {"ShopTOutDetail", "ColorID Long ShopTOutGoodsID S1..S10"},
    {"ShopApplyOut", "Esti_Date Manual_ID Modi_Date Operator Posted PostedDate PostUser Remark ShopApplyOutID TinShop ToutShop"},
    {"ShopApplyOutGoods", "Goods_No ShopApplyOutGoodsID ShopApplyOutID"},
    {"ShopApplyOutDetail", "ColorID Long ShopApplyOutGoodsID S1..S10"},
    {"ShopMove", "DealeReturnID DeliveryID Manual_ID Move_Date Operator OrderID Posted PostedDate PostUser PuReceiptID Remark ShopMoveID ShopTinID ShopTOutID TinShop ToutShop"},
    {"ShopMoveGoods", "BalancePrice Goods_No InPrice LoadInDiscount LoadOutDiscount ShopMoveGoodsID ShopMoveID UnitPrice"},
    {"ShopMoveDetail", "ColorID Long ShopMoveGoodsID S1..S10"},
    {"Check", "BusinessType CheckDate CheckID CheckTime ClassName Customer_ID IntegralAmount JiZhang JzDate JzOperator Manual_ID Operator Posted PostedDate PostUser Remark Temperature1 Temperature2 VIP_Card Weather"},
    {"CheckGoods", "BalancePrice BusiManID CheckGoodsID CheckID Discount DiscountPrice Goods_No NotTaxPrice Status UnitPrice"},
    {"CheckDetail", "CheckGoodsID ColorID Long S1..S10"},
    {"CheckL", "BusinessType CheckDate CheckID CheckTime ClassName Customer_ID IntegralAmount JiZhang JzDate JzOperator Manual_ID Operator Posted PostedDate PostUser Remark Temperature1 Temperature2 VIP_Card Weather"},
    {"CheckLGoods", "BalancePrice BusiManID CheckGoodsID CheckID Discount DiscountPrice Goods_No NotTaxPrice Status UnitPrice"},
    {"CheckLDetail", "CheckGoodsID ColorID Long S1..S10"},
    {"Renotice", "AddressID Customer_ID Esti_Date Manual_ID Modi_Date Operator Posted PostedDate PostUser PriceType Remark RenoticeID ReturnMode ReturnType Warehouse_No Waster"},
    {"RenoticeGoods", "BalancePrice Discount Goods_No NotTaxPrice RenoticeGoodsID RenoticeID UnitPrice"},
    {"RenoticeDetail", "ColorID Long RenoticeGoodsID S1..S10"},
    {"DealeReturn", "Company_ID Customer_ID DealeReturnID JiZhang JiZhangDate JiZhangOperator Manual_ID Modi_Date Operator Posted PostedDate PostUser PuDealeReturnID Purchase_ID PuReNoticeID Remark RenoticeID Return_Date Supply_No Type Warehouse_No"},
    {"DealeReturnGoods", "BalancePrice DealeReturnGoodsID DealeReturnID Goods_No UnitPrice"},
    {"DealeReturnDetail", "ColorID DealeReturnGoodsID Long S1..S10"},
    {"HCStock", "Customer_ID Goods_No Grade StockCode StockDate"},
    {"HCStockDetail", "ColorID Long StockCode S1..S10"},
    {"RGAdjust", "Adjust_Date AdjustID Manual_ID Operator PostedDate PostUser TakeEffectDt"},
    {"RGAdjustCust", "AdjustID Customer_ID"},
    {"RGAdjustGoods", "AdjustID BuExchangeCyc BuExchangeRate Customer_ID Goods_No PuExchangeCyc PuExchangeRate QiExchangeCyc QiExchangeRate"},
    {"ScBackstore", "Back_Date BackID Customer_ID Manual_ID Modi_Date Operator Posted PostedDate PostUser Remark"},
    {"ScBackstoreGoods", "BackGoodsID BackID BalancePrice Explain Goods_No"},
    {"ScBackstoreDetail", "BackGoodsID ColorID Long S1..S10"},
    {"ScReturnCust", "BackstoreID Customer_ID Manual_ID Modi_Date Operator Posted PostedDate PostUser Remark Return_Date ReturnID"},
    {"ScReturnCustGoods", "BalancePrice Goods_No ReturnGoodsID ReturnID UnitPrice"},
    {"ScReturnCustDetail", "ColorID Long ReturnGoodsID S1..S10"},
    {"ScRushAcctCust", "BackstoreID Customer_ID Manual_ID Modi_Date Operator Posted PostedDate PostUser Remark Rush_Date RushID"},
    {"ScRushAcctCustGoods", "BalancePrice Goods_No RushGoodsID RushID UnitPrice"},
    {"ScRushAcctCustDetail", "ColorID Long RushGoodsID S1..S10"},
    {"ScBackfactory", "Back_Date BackID BackstoreID Input_Date Manual_ID Modi_Date Operator Posted PostedDate PostUser Remark Supply_No"},
    {"ScBackfactoryGoods", "BackGoodsID BackID Goods_No UnitPrice"},
    {"ScBackfactoryDetail", "BackGoodsID ColorID Long S1..S10"},
    {"ScReturnStore", "BackstoreID Input_Date Manual_ID Modi_Date Operator Posted PostedDate PostUser Remark Return_Date ReturnID Supply_No"},
    {"ScReturnStoreGoods", "Goods_No ReturnGoodsID ReturnID UnitPrice"},
    {"ScReturnStoreDetail", "ColorID Long ReturnGoodsID S1..S10"},
    {"ScRushAcctStore", "BackstoreID Input_Date Manual_ID Modi_Date Operator Posted PostedDate PostUser Remark Rush_Date RushID Supply_No"},
    {"ScRushAcctStoreGoods", "Goods_No RushGoodsID RushID UnitPrice"},
    {"ScRushAcctStoreDetail", "ColorID Long RushGoodsID S1..S10"},
    {"Price", "BalancePrice Customer_ID FuturesPrice Goods_No ModifyDate UnitPrice"},
    {"SecPrice", "BalancePrice Goods_No ModifyDate SecCustomer_ID"},
    {"Plan", "Goods_No MachiningPrice MaterialPrice"},
    {"PriceChg", "BalancePrice Customer_ID FuturesPrice Goods_No InputDt Operator TakeEffectDt UnitPrice"},
    {"ColorPriceChg", "BalancePrice ColorID Customer_ID FuturesPrice Goods_No InputDt Operator TakeEffectDt UnitPrice"},
    {"CustomerDiscount", "Brand Customer_ID Discount FDiscount Reserve1"},
    {"PriceAdjust", "Adjust_Date AdjustNo Depose Manual_ID Operator PostedDate PostUser"},
    {"PriceAdjustCust", "AdjustCustID AdjustNo Customer_ID LapseDate TakeEffectDt"},
    {"PriceAdjustDetail", "AdjustCustID BalancePrice ColorID Goods_No Long Size SpecPrice UnitPrice"},
    {"PriceBatchAdjust", "Adjust_Date AdjustNo Depose Manual_ID Operator PostedDate PostUser"},
    {"PriceBatchAdjustCust", "AdjustCustID AdjustNo Customer_ID LapseDate TakeEffectDt"},
    {"PriceBatchAdjustDetail", "AdjustCustID BuPrice Goods_No MaiPrice PuPrice QiPrice UnitPrice"},
    {"WarePriceBatchAdjust", "Adjust_Date AdjustNo Depose Manual_ID Operator PostedDate PostUser"},
    {"WarePriceBatchAdjustCust", "AdjustCustID AdjustNo LapseDate TakeEffectDt Warehouse_No"},
    {"WarePriceBatchAdjustDetail", "AdjustCustID BuPrice Goods_No MaiPrice PuPrice QiPrice UnitPrice"},
    {"CompanyPriceAdjust", "Adjust_Date AdjustNo Depose Manual_ID Operator PostedDate PostUser"},
    {"CompanyPriceAdjustCust", "AdjustCustID AdjustNo Company_ID LapseDate TakeEffectDt"},
    {"CompanyPriceAdjustDetail", "AdjustCustID BuPrice Goods_No MaiPrice PuPrice QiPrice UnitPrice"},
    {"MarketPlaceDiscount", "Input_Date Manual_ID MarketPlaceDiscountDate MarketPlaceDiscountID Operator PostedDate PostUser"},
    {"MarketPlaceDiscountCust", "Customer_ID LapseDate MarketPlaceDiscountCustID MarketPlaceDiscountID TakeEffectDt"},
    {"MarketPlaceDiscountDetail", "Discount Goods_No MarketPlaceDiscountCustID"},
    {"PayMent", "Accounts AccountsName Amount Bank Currency Customer_ID FundType Manual_ID Operator Payment PayMent_No Posted PostUser Received_Date Remarks"},
    {"Charges", "Amount Charge_Date Charge_no Customer_ID Item Manual_ID Modi_Date Operator Posted PostedDate PostUser Remarks"},
    {"ChargesEx", "Amount Charge_Date Charge_no Customer_ID Item Manual_ID Modi_Date Operator Posted PostedDate PostUser Remarks"},
    {"SecPayMent", "Amount Operator Payment PayMent_No Posted PostUser Received_Date SecCustomer_ID"},
    {"SecCharges", "Amount Charge_Date Charge_no Item Posted PostedDate PostUser SecCustomer_ID"},
    {"PayMents", "Accounts AccountsName Amount Bank FundType Manual_ID Operator Pay_Date Payment PayMent_No Posted PostUser Supply_No"},
    {"AgentPayment", "Accounts Amount Bank Customer_ID FundType Manual_ID Operator Payment PayMent_No Posted PostUser Received_Date Remarks"},
    {"AgentCharges", "Amount Charge_Date Charge_no Customer_ID Item Manual_ID Posted PostedDate PostUser"},
    {"Subscription", "Accounts AccountsName Amount Bank Customer_ID Input_Date Manual_ID Operator Posted PostedDate PostUser Remark Subscription_Date SubscriptionID"},
    {"SubscriptionCf", "Amount Customer_ID Input_Date Manual_ID Operator PayMent_No Posted PostedDate PostUser Remark SubscriptionCf_Date SubscriptionCfID"},
    {"CreditShort", "Amount AppDate CreditShortNo Customer_ID LapseDate Manual_ID Posted PostedDate PostUser TakeEffectDt"},
    {"PayCharge", "Accounts Amount Bank Item Manual_ID Modi_Date Operator PayCharge_Date PayCharge_no Posted PostedDate PostUser Remark Supply_No"},
    {"PrepayCharge", "Accounts Amount Bank Item Manual_ID Modi_Date Operator Posted PostedDate PostUser PrepayCharge_Date PrepayCharge_no Remark Supply_No"},
    {"PrepayChargeCF", "Amount Manual_ID Operator Posted PostedDate PostUser PrepayChargeCF_Date PrepayChargeCF_ID Remark Supply_No"},
    {"CompanyBalance", "Amount BalanceDate CompanyBalanceID FmCompany_ID Manual_ID Payment Posted PostedDate ToCompany_ID"},
    {"CompanyCharge", "Amount ChargeDate CompanyChargeID FmCompany_ID Manual_ID Payment Posted PostedDate ToCompany_ID"},
    {"VIPIntegral", "Input_Date Integral_Date IntegralNo Operator PostedDate PostUser Remarks"},
    {"VIPIntegralCust", "Brand Category Convfraction Customer_ID IntegralNo LapseDate TakeEffectDt"},
    {"Emulant", "BillDate Brand Customer_ID EmulantID EmulantName InShopQuantity Quantity Remark SalesAmount Spromo TryOnQuantity"},
    {"MarketPlaceExplain", "Floor MarketExplainID MarketPlace Month Remark Spromo Year"},
    {"MarketPlaceOrder", "Amount MarketOrderID MarketPlace Month OrderNum Remark Shoppe Year"},
    {"Pack", "Input_Date Manual_ID Modi_Date Operator Pack_Date PackID Posted PostedDate PostUser Remark Warehouse_No"},
    {"PackSRCGoods", "Goods_No Grade PackGoodsID PackID"},
    {"PackSRCDetail", "ColorID Long PackGoodsID S1..S10"},
    {"PackDSTGoods", "Goods_No Grade PackGoodsID PackID"},
    {"PackDSTDetail", "ColorID Long PackGoodsID S1..S10"},
    {"TokenCoil", "Amount CheckID CustomerDefault Depose DeposeDate DeposeOperator Discount Input_Date LapseDate Manual_ID Operator PaymentID Posted PostedDate PostUser Remarks SendCardCust TakeEffectDt TokenCoilID"},
};

// Checks that every documented table exists, has at least its listed columns, and has the ten size
// columns exactly when S1..S10 is listed.
TEST_F(DemoDatabase, HasEveryHostTableWithItsColumnsAndTenSizeColumns) {
  Database db(path());
  for (const auto& t : kDocumentedTables) {
    const auto actual = db.columns(t.name);
    // ASSERT ends the test at the first missing table, since each of that table's column checks
    // would fail too.
    ASSERT_FALSE(actual.empty()) << "missing table " << t.name;
    std::istringstream words(t.columns);
    std::string column;
    bool sized = false;
    while (words >> column) {
      // The placeholder stands for S1 to S10 and is not itself a column name; it only switches on
      // the size-column checks below.
      if (column == "S1..S10") {
        sized = true;
        continue;
      }
      std::transform(column.begin(), column.end(), column.begin(), [](unsigned char c) { return std::tolower(c); });
      EXPECT_TRUE(actual.count(column)) << t.name << " lacks " << column;
    }
    // Counts columns named s followed only by digits. Sex and size are not counted, but s0 or s11
    // would be, so a sized table needs exactly ten such columns and any other table none.
    const auto sizeColumns = std::count_if(actual.begin(), actual.end(), [](const std::string& c) {
      return c.size() >= 2 && c[0] == 's' && std::all_of(c.begin() + 1, c.end(), ::isdigit);
    });
    EXPECT_EQ(sizeColumns, sized ? 10 : 0) << t.name;
    if (sized) {
      // The count alone would accept s0 to s9, so each of s1 to s10 is also looked up.
      for (const char* s : {"s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9", "s10"})
        EXPECT_TRUE(actual.count(s)) << t.name << " " << s;
    }
  }
  // The component creates its own query table.
  EXPECT_TRUE(db.columns("TmpQuery").empty());
}

// Checks the declared types of chosen columns, and checks that every text column declares the
// host-like collation.
TEST_F(DemoDatabase, DeclaresTheTypesTheBackendTranslatesBy) {
  struct Case {
    const char* table;
    const char* column;
    const char* type;
  };
  const Case cases[] = {
      {"Orders", "Order_Date", "DATETIME"},   {"Orders", "Posted", "BIT"},
      {"Orders", "Customer_ID", "VARCHAR(10)"}, {"Orders", "Remark", "TEXT"},
      {"OrderGoods", "OrderGoodsID", "INTEGER"}, {"OrderGoods", "UnitPrice", "REAL"},
      {"OrderDetail", "S10", "INT"},          {"Customer", "Discount", "REAL"},
      {"RightAdd", "Post", "BIT"},            {"PriceAdjustDetail", "SpecPrice", "BIT"},
      {"Goods", "Goods_No", "VARCHAR(15)"},
  };
  Database db(path());
  for (const auto& c : cases) {
    // Equality with a one-element vector also requires the column to exist exactly once; a missing
    // column gives an empty result.
    EXPECT_EQ(db.rows(std::string("SELECT type FROM pragma_table_info('") + c.table + "') WHERE name = '" + c.column + "'"),
              std::vector<std::string>{c.type})
        << c.table << "." << c.column;
  }
  // Every text column compares as the host server does: case-insensitive, trailing blanks ignored.
  const std::regex withoutCollation(R"((VARCHAR\(\d+\)|\bTEXT\b)(?! COLLATE TSQL_CI))", std::regex::icase);
  // Every CREATE TABLE statement in the schema is searched, so no text column anywhere may lack
  // the collation.
  for (const auto& sql : db.rows("SELECT sql FROM sqlite_schema WHERE type = 'table'")) {
    EXPECT_FALSE(std::regex_search(sql, withoutCollation)) << sql;
  }
  // The lower-case literal with a trailing blank still finds SH0003, because the comparison uses
  // the column's declared collation.
  EXPECT_EQ(db.rows("SELECT Customer_ID FROM Customer WHERE Customer_ID = 'sh0003 '"), std::vector<std::string>{"SH0003"});
}

struct JoinKey {
  const char* table;
  const char* columns;
};

// Each columns string is pasted into GROUP BY as it stands, so it must be valid SQL for that
// table.
constexpr JoinKey kJoinKeys[] = {
    {"DictGoodsColor", "Goods_No, ColorID"}, {"Plan", "Goods_No"},
    {"Price", "Customer_ID, Goods_No"},      {"SecPrice", "SecCustomer_ID, Goods_No"},
    {"CustomerAddress", "Customer_ID, AddressID"}, {"DictCurrency", "Currency"},
    {"DictColor", "ColorID"},                {"DictSize", "Size_Class, FieldName"},
    {"Location", "Warehouse_No, Goods_No"},  {"GoodsColor", "Goods_No, ColorID"},
    {"Customer", "Customer_ID"},             {"WareHouse", "Warehouse_No"},
    {"Supply", "Supply_No"},                 {"Company", "Company_ID"},
    {"Goods", "Goods_No"},                   {"SecCustomer", "SecCustomer_ID"},
    {"Orders", "OrderID"},                   {"OrderGoods", "OrderGoodsID"},
    {"vGetPrice", "Customer_ID, Goods_No"},  {"VGoodsSize", "Goods_No, FieldName"},
};

// Grouping uses the columns' collation, so codes differing only by case or trailing blanks count as one.
void expectUniqueJoinKeys(const Database& db) {
  // The inner query yields one row for each key value held more than once, and the outer count of
  // those groups must be zero. For example, Customer rows 'SH0003' and 'sh0003 ' would form one
  // group of two, and the check would fail.
  for (const auto& k : kJoinKeys) {
    EXPECT_EQ(db.number(std::string("SELECT COUNT(*) FROM (SELECT 1 FROM [") + k.table + "] GROUP BY " + k.columns +
                        " HAVING COUNT(*) > 1)"),
              0)
        << k.table << " (" << k.columns << ")";
  }
}

// Applied to the shared default database; the volume test runs the same check on its larger file.
TEST_F(DemoDatabase, JoinKeysAreUniqueSoJoinsNeverMultiplyQuantities) { expectUniqueJoinKeys(Database(path())); }

// More goods and shops than the standard set: exactly the counts asked for, the standard rows
// first and unchanged, the added ones in every mode and size class and as consistent as the rest.
TEST(DemoGenerate, AddsGoodsAndShopsToTheStandardMasterData) {
  const fs::path p = freshPath("demo_volume.db");
  // Starts from default options and changes only the two counts.
  demo::Options options;
  options.goods = 500;
  options.shops = 100;
  demo::generate(p.string(), options);
  Database db(p);
  // The prebuilt default database from the test support code is the reference. Its whole Goods and
  // Customer lists must equal the first 240 and 64 rows here, so it holds exactly 240 goods and 64
  // shops.
  Database standard(testing_support::demoDatabase());

  // The counts asked for are totals that include the standard rows, not numbers added on top.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM Goods"), 500);
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM Customer"), 100);
  // A prefix comparison in rowid order: the standard rows come first and keep their codes, names
  // and prices.
  EXPECT_EQ(db.rows("SELECT Goods_No, Goods_Name, UnitPrice FROM Goods ORDER BY rowid LIMIT 240"),
            standard.rows("SELECT Goods_No, Goods_Name, UnitPrice FROM Goods ORDER BY rowid"));
  EXPECT_EQ(db.rows("SELECT Customer_ID, Customer_Na, Mathod, Credit FROM Customer ORDER BY rowid LIMIT 64"),
            standard.rows("SELECT Customer_ID, Customer_Na, Mathod, Credit FROM Customer ORDER BY rowid"));
  // Duplicated codes among the added rows would multiply quantities in joins, so the unique-key
  // check runs on this file too.
  expectUniqueJoinKeys(db);

  // LIMIT -1 means no limit in SQLite, so these subqueries select every row after the standard
  // ones.
  const std::string addedShops = "(SELECT * FROM Customer ORDER BY rowid LIMIT -1 OFFSET 64)";
  const std::string addedGoods = "(SELECT * FROM Goods ORDER BY rowid LIMIT -1 OFFSET 240)";
  // The added shops alone must cover six Mathod values, the number HoldsTheEdgeCasesTheReportsMeet
  // lists for the default file.
  EXPECT_EQ(db.number("SELECT COUNT(DISTINCT Mathod) FROM " + addedShops), 6);
  // Four size classes, the number of DictSize groups that
  // QuantitiesFillOnlyTheSizesOfTheGoodsSizeClass expects.
  EXPECT_EQ(db.number("SELECT COUNT(DISTINCT Size_Class) FROM " + addedGoods), 4);
  // Every added goods item has two to four colours, bar codes for exactly its colours, lengths and
  // sizes, and a size class the dictionary knows.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM " + addedGoods + " G WHERE (SELECT COUNT(*) FROM GoodsColor C "
                      "WHERE C.Goods_No = G.Goods_No) NOT BETWEEN 2 AND 4"),
            0);
  // Bar codes per goods item must equal its colours times its lengths times the sizes in its
  // class. For example, three colours, two lengths and a class of eight sizes require 48 bar
  // codes.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM " + addedGoods + " G WHERE (SELECT COUNT(*) FROM BarCode B "
                      "WHERE B.Goods_No = G.Goods_No) <> (SELECT COUNT(*) FROM GoodsColor C WHERE C.Goods_No = G.Goods_No) "
                      "* (SELECT COUNT(*) FROM GoodsLong L WHERE L.Goods_No = G.Goods_No) "
                      "* (SELECT COUNT(*) FROM DictSize D WHERE D.Size_Class = G.Size_Class)"),
            0);
  // This check covers all goods, standard and added: no bar code may name a colour its goods item
  // lacks.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM BarCode B LEFT JOIN GoodsColor C ON C.Goods_No = B.Goods_No AND "
                      "C.ColorID = B.ColorID WHERE C.Goods_No IS NULL"),
            0);
  // Added shops have their warehouse and company, and agents hang under 代理 and 加盟 shops only.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM " + addedShops + " C LEFT JOIN WareHouse W ON W.Warehouse_No = "
                      "C.Warehouse_No LEFT JOIN Company M ON M.Company_ID = C.Company_ID "
                      "WHERE W.Warehouse_No IS NULL OR M.Company_ID IS NULL"),
            0);
  // Checked over every shop, standard or added.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM SecCustomer S JOIN Customer C ON C.Customer_ID = S.Customer_ID "
                      "WHERE C.Mathod NOT IN ('代理', '加盟')"),
            0);
  // At least one agent must sit under an added shop, so the added shops are not bare master rows.
  EXPECT_GT(db.number("SELECT COUNT(*) FROM SecCustomer S JOIN " + addedShops + " C ON C.Customer_ID = S.Customer_ID"), 0);
  // The documents refer to added goods and shops as well.
  EXPECT_GT(db.number("SELECT COUNT(*) FROM OrderGoods O JOIN " + addedGoods + " G ON G.Goods_No = O.Goods_No"), 0);
  EXPECT_GT(db.number("SELECT COUNT(*) FROM Orders O JOIN " + addedShops + " C ON C.Customer_ID = O.Customer_ID"), 0);
  fs::remove(p);
}

// Checks the per-user rights rows for admin, clerk and viewer, the module grants in RightAdd, and
// the Options settings.
TEST_F(DemoDatabase, UsersHaveTheirRights) {
  Database db(path());
  // Each pair names a rights table and the column holding the code that the right grants.
  const char* rightsTables[][2] = {{"RightCust", "Customer_ID"}, {"RightWare", "Warehouse_No"}, {"RightSupply", "Supply_No"},
                                   {"RightBrand", "Brand"}, {"RightCompany", "Company_ID"}};
  for (const auto& r : rightsTables) {
    const std::string t = r[0], key = r[1];
    // admin holds a single row per table, and that row holds '全部'.
    EXPECT_EQ(db.rows("SELECT " + key + " FROM " + t + " WHERE UserNo = 'admin'"), std::vector<std::string>{"全部"}) << t;
    // clerk holds at least two specific codes and never '全部', and viewer holds no rows in any of
    // the five tables.
    EXPECT_GE(db.number("SELECT COUNT(*) FROM " + t + " WHERE UserNo = 'clerk'"), 2) << t;
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM " + t + " WHERE UserNo = 'clerk' AND " + key + " = '全部'"), 0) << t;
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM " + t + " WHERE UserNo = 'viewer'"), 0) << t;
  }
  // Every module has a fully granted row for admin.
  const std::vector<std::string> modules = {
      "AllowToExcel", "BrowseBalancePrice", "BrowseCostPrice", "BrowseDiscountPrice", "BrowseDpPrice",
      "BrowseUnitPrice", "BrowseWholeSalePrice", "OrderShowUnitPrice", "PurchaseShowMaterialPrice",
      "PurchaseShowPurPrice", "ShopReceiveShowBalancePriceForLeague", "ShopReturnShowBalancePriceForLeague",
      "ShowTaxPrice", "WareReceiveShowMaterialPrice", "WareReceiveShowPurPrice", "WareReturnShowMaterialPrice",
      "WareReturnShowPurPrice"};
  // COLLATE BINARY overrides the column's declared collation, so the order is plain byte order and
  // fixed. Equality with the list also means admin has no fully granted module beyond these.
  EXPECT_EQ(db.rows("SELECT ModuleID FROM RightAdd WHERE UserNo = 'admin' AND AddNew = 1 AND Modify = 1 AND "
                    "DeleteRec = 1 AND ReadRec = 1 AND Post = 1 AND AddIn = 1 ORDER BY ModuleID COLLATE BINARY"),
            modules);
  // Columns come back as ModuleID, AddNew, Modify, DeleteRec, ReadRec, Post, AddIn. So
  // ShowTaxPrice|0|0|0|0|1|0 grants clerk Post alone, and each of the other three rows grants
  // ReadRec alone.
  EXPECT_EQ(db.rows("SELECT ModuleID, AddNew, Modify, DeleteRec, ReadRec, Post, AddIn FROM RightAdd "
                    "WHERE UserNo = 'clerk' ORDER BY ModuleID COLLATE BINARY"),
            (std::vector<std::string>{"BrowseDpPrice|0|0|0|1|0|0", "BrowseUnitPrice|0|0|0|1|0|0",
                                      "OrderShowUnitPrice|0|0|0|1|0|0", "ShowTaxPrice|0|0|0|0|1|0"}));
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM RightAdd WHERE UserNo = 'viewer'"), 0);
  // Right is written [Right] because RIGHT is an SQL keyword.
  EXPECT_EQ(db.rows("SELECT UserNo FROM [Right] ORDER BY UserNo"), (std::vector<std::string>{"admin", "clerk", "viewer"}));
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM ModuleGroup WHERE ModuleID = 'AllowToExcel'"), 1);
  // Options holds Name and Data pairs; the four settings are read back as Name=Data strings in
  // byte order.
  EXPECT_EQ(db.rows("SELECT Name || '=' || Data FROM Options ORDER BY Name COLLATE BINARY"),
            (std::vector<std::string>{"DayBefore=7", "EnableMaterialPrice=1", "ShowPriceOfSH=1", "ShowPriceOfTH=1"}));
}

// Links a detail table that has ten size columns to the table holding its Goods_No, through a key
// column both share.
struct SizeLines {
  const char* detail;
  const char* goodsTable;  // the table holding Goods_No for a detail row (the detail itself for boxes)
  const char* key;
};

// For HStock and HCStock the header row itself holds Goods_No, keyed by StockCode. For the two box
// tables the detail names itself, so no extra join is made.
constexpr SizeLines kSizeLines[] = {
    {"OrderDetail", "OrderGoods", "OrderGoodsID"},
    {"ApplyDetail", "ApplyGoods", "ApplyGoodsID"},
    {"PurchaseDetail", "PurchaseGoods", "PurchaseGoodsID"},
    {"PuReceiptDetail", "PuReceiptGoods", "PuReceiptGoodsID"},
    {"ArrivalDetail", "ArrivalGoods", "ArrivalGoodsID"},
    {"PuReNoticeDetail", "PuReNoticeGoods", "PuReNoticeGoodsID"},
    {"PuReturnDetail", "PuReturnGoods", "PuReturnGoodsID"},
    {"OrderCancelDetail", "OrderCancelGoods", "OrderCancelGoodsID"},
    {"PurchaseCancelDetail", "PurchaseCancelGoods", "PurchaseCancelGoodsID"},
    {"CartonDetail", "CartonGoods", "CartonGoodsID"},
    {"ApplyOutDetail", "ApplyOutGoods", "ApplyOutGoodsID"},
    {"SortingDetail", "SortingGoods", "SortingGoodsID"},
    {"TempSortingDetail", "TempSortingGoods", "SortingGoodsID"},
    {"DeliveryDetail", "DeliveryGoods", "DeliveryGoodsID"},
    {"BalanceDetail", "BalanceGoods", "BalanceGoodsID"},
    {"PdStockDetail", "PdStockGoods", "PdStockGoodsID"},
    {"SecDeliveryDetail", "SecDeliveryGoods", "SecDeliveryGoodsID"},
    {"WareLoadOutCartonDetail", "WareLoadOutCartonGoods", "WareLoadOutCartonGoodsID"},
    {"ShopTinDetail", "ShopTinGoods", "ShopTinGoodsID"},
    {"ShopTOutDetail", "ShopToutGoods", "ShopTOutGoodsID"},
    {"ShopApplyOutDetail", "ShopApplyOutGoods", "ShopApplyOutGoodsID"},
    {"ShopMoveDetail", "ShopMoveGoods", "ShopMoveGoodsID"},
    {"CheckDetail", "CheckGoods", "CheckGoodsID"},
    {"CheckLDetail", "CheckLGoods", "CheckGoodsID"},
    {"RenoticeDetail", "RenoticeGoods", "RenoticeGoodsID"},
    {"DealeReturnDetail", "DealeReturnGoods", "DealeReturnGoodsID"},
    {"ScBackstoreDetail", "ScBackstoreGoods", "BackGoodsID"},
    {"ScReturnCustDetail", "ScReturnCustGoods", "ReturnGoodsID"},
    {"ScRushAcctCustDetail", "ScRushAcctCustGoods", "RushGoodsID"},
    {"ScBackfactoryDetail", "ScBackfactoryGoods", "BackGoodsID"},
    {"ScReturnStoreDetail", "ScReturnStoreGoods", "ReturnGoodsID"},
    {"ScRushAcctStoreDetail", "ScRushAcctStoreGoods", "RushGoodsID"},
    {"PackSRCDetail", "PackSRCGoods", "PackGoodsID"},
    {"PackDSTDetail", "PackDSTGoods", "PackGoodsID"},
    {"HStockDetail", "HStock", "StockCode"},
    {"HCStockDetail", "HCStock", "StockCode"},
    {"BoxDetail", "BoxDetail", "BoxNo"},
    {"PBoxDetail", "PBoxDetail", "BoxNo"},
};

// Checks every size-line table: each line reaches a goods item with a known size class, fills only
// that class's size positions, and carries a positive total.
TEST_F(DemoDatabase, QuantitiesFillOnlyTheSizesOfTheGoodsSizeClass) {
  Database db(path());
  std::string outside, inside;
  // Builds two fragments over the ten size columns. For i = 3, outside gains (Z.N < 3 AND
  // IFNULL(D.S3, 0) <> 0), which is true when a class with fewer than three sizes has a quantity
  // in S3. inside becomes the sum of all ten columns, with NULL read as 0.
  for (int i = 1; i <= 10; ++i) {
    const std::string n = std::to_string(i);
    const std::string s = std::string("IFNULL(D.S").append(n).append(", 0)");
    outside.append(i > 1 ? " OR " : "").append("(Z.N < ").append(n).append(" AND ").append(s).append(" <> 0)");
    inside.append(i > 1 ? " + " : "").append(s);
  }
  for (const auto& t : kSizeLines) {
    // The alias whose Goods_No is used: the detail itself when it is its own goods table,
    // otherwise the joined goods table L.
    const std::string self = t.detail == std::string(t.goodsTable) ? "D" : "L";
    // Inner joins to the goods row, to the Goods master, and to Z, the number of sizes per class.
    // A line whose goods or size class is missing drops out of this FROM.
    const std::string from =
        std::string(" FROM [") + t.detail + "] D " +
        (self == "L" ? std::string("JOIN [") + t.goodsTable + "] L ON L." + t.key + " = D." + t.key + " " : "") +
        "JOIN Goods G ON G.Goods_No = " + self + ".Goods_No "
        "JOIN (SELECT Size_Class, COUNT(*) AS N FROM DictSize GROUP BY Size_Class) Z ON Z.Size_Class = G.Size_Class";
    const long long rows = db.number(std::string("SELECT COUNT(*) FROM [") + t.detail + "]");
    EXPECT_GT(rows, 0) << t.detail;
    // Equal counts mean no line dropped out of the joins, and none was duplicated by a goods table
    // holding its key twice.
    EXPECT_EQ(db.number("SELECT COUNT(*)" + from), rows) << t.detail << ": lines without their goods";
    // No line may hold a nonzero quantity in a size position past its class's size count.
    EXPECT_EQ(db.number("SELECT COUNT(*)" + from + " WHERE " + outside), 0) << t.detail;
    // Each line's total must be positive. A line of all zeros or NULLs fails, and so does one
    // whose negatives outweigh its positives.
    EXPECT_EQ(db.number("SELECT COUNT(*)" + from + " WHERE " + inside + " <= 0"), 0) << t.detail << ": empty lines";
  }
  // The size classes differ in length.
  EXPECT_EQ(db.rows("SELECT COUNT(*) FROM DictSize GROUP BY Size_Class ORDER BY 1"),
            (std::vector<std::string>{"1", "6", "8", "10"}));
}

// Checks that every DATETIME value anywhere is text in one fixed pattern and, except for personal
// dates, falls in 2025 or 2026.
TEST_F(DemoDatabase, StoresEveryDatetimeInTheOneCanonicalForm) {
  Database db(path());
  // GLOB is case-sensitive and matches each bracket class to exactly one character. 2025-03-07
  // 14:05:00 matches, while 2025-3-7, or a value with a T or a fraction, does not.
  const std::string canonical = "'[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-5][0-9]'";
  int columns = 0;
  for (const auto& t : db.tables()) {
    // Only columns whose declared type is exactly DATETIME are checked.
    for (const auto& c : db.rows("SELECT name FROM pragma_table_info('" + t + "') WHERE type = 'DATETIME'")) {
      ++columns;
      // People were born and hired before the calendar of the documents starts.
      const bool personal = c == "BirthDate" || c == "WorkDate";
      // A text comparison serves as a date range because the canonical form sorts in time order.
      // BirthDate and WorkDate skip the range check.
      const std::string outside =
          personal ? "" : " OR [" + c + "] NOT BETWEEN '2025-01-01 00:00:00' AND '2026-12-31 23:59:59'";
      // typeof must be 'text', so a date stored as a number fails even before the GLOB.
      EXPECT_EQ(db.number("SELECT COUNT(*) FROM [" + t + "] WHERE [" + c + "] IS NOT NULL AND (typeof([" + c +
                          "]) <> 'text' OR [" + c + "] NOT GLOB " + canonical + outside + ")"),
                0)
          << t << "." << c;
    }
  }
  // More than a hundred DATETIME columns must be seen, so a schema that declared its dates under
  // another type cannot pass by checking nothing.
  EXPECT_GT(columns, 100);
  // Range ends need documents at midnight, during the day and without a date.
  EXPECT_GT(db.number("SELECT COUNT(*) FROM Orders WHERE Order_Date LIKE '% 00:00:00'"), 0);
  EXPECT_GT(db.number("SELECT COUNT(*) FROM Orders WHERE Order_Date NOT LIKE '% 00:00:00'"), 0);
  EXPECT_GT(db.number("SELECT COUNT(*) FROM Orders WHERE Order_Date IS NULL"), 0);
}

TEST_F(DemoDatabase, HoldsTheEdgeCasesTheReportsMeet) {
  Database db(path());
  // A party code typed in another case with a trailing blank still joins its master row.
  EXPECT_EQ(db.rows("SELECT C.Customer_ID FROM Orders O JOIN Customer C ON C.Customer_ID = O.Customer_ID "
                    "WHERE O.Customer_ID = 'sh0003 ' COLLATE BINARY LIMIT 1"),
            std::vector<std::string>{"SH0003"});
  // No order may name a shop missing from Customer.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM Orders O LEFT JOIN Customer C ON C.Customer_ID = O.Customer_ID "
                      "WHERE C.Customer_ID IS NULL"),
            0);
  // In SQL, the doubled quote inside '%''%' stands for one apostrophe, so these queries find names
  // and remarks that contain an apostrophe.
  EXPECT_EQ(db.rows("SELECT Customer_Na FROM Customer WHERE Customer_Na LIKE '%''%'"),
            std::vector<std::string>{"O'Neil 专柜"});
  EXPECT_GT(db.number("SELECT COUNT(*) FROM Orders WHERE Remark LIKE '%''%'"), 0);
  // The exact sets, in byte order, of shop Mathod values and of order Type values.
  EXPECT_EQ(db.rows("SELECT DISTINCT Mathod FROM Customer ORDER BY Mathod COLLATE BINARY"),
            (std::vector<std::string>{"专柜", "代理", "加盟", "加盟店", "批发", "自营"}));
  EXPECT_EQ(db.rows("SELECT DISTINCT Type FROM Orders ORDER BY Type COLLATE BINARY"),
            (std::vector<std::string>{"买断", "期货", "补货", "铺货"}));
  // BoxStatus is read back as text, so the four status numbers compare as strings.
  EXPECT_EQ(db.rows("SELECT DISTINCT BoxStatus FROM Boxes ORDER BY 1"), (std::vector<std::string>{"0", "1", "2", "3"}));
  EXPECT_GT(db.number("SELECT COUNT(*) FROM Supply WHERE Supply_Abv IS NULL"), 0);
  // Both a NULL and an empty Customer_ID must occur, so readers meet both kinds of missing code.
  EXPECT_GT(db.number("SELECT COUNT(*) FROM CustomerVIP WHERE Customer_ID IS NULL"), 0);
  EXPECT_GT(db.number("SELECT COUNT(*) FROM CustomerVIP WHERE Customer_ID = ''"), 0);
  // Price adjustments by goods, by colour and by size.
  EXPECT_EQ(db.number("SELECT COUNT(DISTINCT (IFNULL(ColorID, '') = '') * 2 + (IFNULL(Size, '') = '')) "
                      "FROM PriceAdjustDetail"),
            3);
  // Code widths the readers cut to, in bytes.
  struct Width {
    const char* sql;
    long long most;
  };
  // CAST AS BLOB makes LENGTH count bytes rather than characters. A code of four three-byte UTF-8
  // characters counts 12 and exceeds a limit of 10.
  const Width widths[] = {{"SELECT MAX(LENGTH(CAST(Customer_ID AS BLOB))) FROM Customer", 10},
                          {"SELECT MAX(LENGTH(CAST(Warehouse_No AS BLOB))) FROM WareHouse", 8},
                          {"SELECT MAX(LENGTH(CAST(Supply_No AS BLOB))) FROM Supply", 10},
                          {"SELECT MAX(LENGTH(CAST(Goods_No AS BLOB))) FROM Goods", 15},
                          {"SELECT MAX(LENGTH(CAST(Company_ID AS BLOB))) FROM Company", 20},
                          {"SELECT MAX(LENGTH(CAST(PaymentID AS BLOB))) FROM RetailPayment", 10},
                          {"SELECT MAX(LENGTH(CAST(Customer_ID AS BLOB))) FROM Orders", 10}};
  for (const auto& w : widths) EXPECT_LE(db.number(w.sql), w.most) << w.sql;
  // Without the cast, LENGTH counts characters; some codes must still be at most 8, 4 and 8
  // characters long.
  EXPECT_GT(db.number("SELECT COUNT(*) FROM Customer WHERE LENGTH(Customer_ID) <= 8"), 0);
  EXPECT_GT(db.number("SELECT COUNT(*) FROM WareHouse WHERE LENGTH(Warehouse_No) <= 4"), 0);
  EXPECT_GT(db.number("SELECT COUNT(*) FROM Supply WHERE LENGTH(Supply_No) <= 8"), 0);
}

// A file that already exists, even one that is not a database, must make generate throw and must
// stay as it was.
TEST(DemoGenerate, RefusesAnExistingFileAndLeavesItAlone) {
  const fs::path p = freshPath("demo_existing.db");
  { std::ofstream(p) << "keep me"; }
  // generate must throw std::runtime_error rather than overwrite the file or append to it.
  EXPECT_THROW(demo::generate(p.string(), demo::Options{}), std::runtime_error);
  std::ifstream in(p);
  // Reads the whole file back to show its bytes are untouched.
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "keep me");
  fs::remove(p);
}

// Failing calls must throw and leave no file: bad options, option counts below the standard set,
// and a path in a missing directory.
TEST(DemoGenerate, LeavesNoFileBehindWhenItFails) {
  const fs::path p = freshPath("demo_bad_scale.db");
  // Options{0, 1} sets the first member to zero, which generate must reject, and the failed call
  // must not leave behind the file it started.
  EXPECT_THROW(demo::generate(p.string(), demo::Options{0, 1}), std::runtime_error);
  EXPECT_FALSE(fs::exists(p));
  // Fewer goods or shops than the standard set would lose rows the reports' rules rely on.
  EXPECT_THROW(demo::generate(p.string(), demo::Options{1, 1, 100, 0}), std::runtime_error);
  EXPECT_THROW(demo::generate(p.string(), demo::Options{1, 1, 0, 10}), std::runtime_error);
  EXPECT_FALSE(fs::exists(p));
  // freshPath removed no_such_dir and created only its parent, so the file's directory does not
  // exist and generate cannot create the file.
  const fs::path unreachable = freshPath("no_such_dir") / "demo.db";
  EXPECT_THROW(demo::generate(unreachable.string(), demo::Options{}), std::runtime_error);
  EXPECT_FALSE(fs::exists(unreachable));
}

}  // namespace
