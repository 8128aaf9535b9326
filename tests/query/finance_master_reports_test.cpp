// Finance and master-data reports end to end on the demo database, through the velquist
// command: every type runs with every field it offers for an unrestricted and a restricted
// user, in text and in the preview; its amounts equal a sum written here over the documents
// under the same conditions; and the restricted user sees no shop, supplier, warehouse, brand
// or company outside his rights.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/app.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "query/report_run.h"
#include "search/frm_search.h"
#include "platform/db/connection.h"
#include "support/database.h"
#include "support/velquist_run.h"

namespace {

using testing_support::Result;
using testing_support::velquist;

using Rows = std::vector<std::vector<std::string>>;

// Lines split at tabs; the first row is the captions.
Rows table(const std::string& tsv) {
  // Splits text into lines and each line into cells at tabs; empty lines are dropped. "a\t\tb"
  // gives {"a","","b"}, and a trailing tab gives an empty last cell, so every row has at least one
  // cell.
  Rows rows;
  std::istringstream in(tsv);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::vector<std::string> cells;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      cells.push_back(line.substr(start, tab - start));
    cells.push_back(line.substr(start));
    rows.push_back(cells);
  }
  return rows;
}

// A key as the server compares it: without trailing blanks, in one letter case.
std::string key(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // Only trailing blanks are dropped; letters are upper-cased byte by byte, so in the default C
  // locale only ASCII changes: "sh01  " gives "SH01". Bytes of Chinese text pass unchanged.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The demo database path used by every run and every independent query in this file.
const std::string& demo() { return testing_support::demoDatabase(); }

// Asks the command which field captions it offers for the type and user, and keeps the first cell
// of each output line.
std::vector<std::string> offeredCaptions(int type, const std::string& user) {
  Result r = velquist({"fields", "--db", demo(), "--type", std::to_string(type), "--user", user});
  EXPECT_EQ(r.code, 0) << r.err;
  std::vector<std::string> captions;
  for (const auto& row : table(r.out)) captions.push_back(row[0]);
  return captions;
}

// Joins with commas and no blanks: {"单号","金额"} gives "单号,金额", and no parts give "".
std::string commaJoined(const std::vector<std::string>& parts) {
  std::string s;
  for (const auto& p : parts) s += (s.empty() ? "" : ",") + p;
  return s;
}

// Extra actions such as --set, --pick or --sizes go after the fields and before the tab-separated
// output choice.
Result report(int type, const std::string& user, const std::string& fields, std::vector<std::string> actions = {}) {
  std::vector<std::string> args = {"report", "--db", demo(), "--type", std::to_string(type), "--user", user,
                                   "--fields", fields};
  args.insert(args.end(), actions.begin(), actions.end());
  args.insert(args.end(), {"--output", "tsv"});
  return velquist(args);
}

// The independent side: a statement over the documents, run on the demo database.
std::string scalar(const std::string& sql) {
  // Each call opens its own connection to the demo database, independent of the command under
  // test.
  std::unique_ptr<db::Connection> conn(db::openSqlite(demo()));
  Rows rows = table(testing_support::query(*conn, sql));
  // Returns the first cell of the first data row; with no data row, or an empty one, it returns
  // "".
  return rows.size() > 1 && !rows[1].empty() ? rows[1][0] : "";
}

std::set<std::string> keys(const std::string& sql) {
  // Collects the first column of every data row, normalised by key, so it compares like the report
  // cells checked against it.
  std::unique_ptr<db::Connection> conn(db::openSqlite(demo()));
  std::set<std::string> all;
  Rows rows = table(testing_support::query(*conn, sql));
  for (size_t i = 1; i < rows.size(); ++i) all.insert(key(rows[i][0]));
  return all;
}

// The report types checked in this file, finance documents first and master data second. everyType
// runs them in that order.
const int kFinanceTypes[] = {27, 28, 29, 45, 46, 47, 70, 71, 72, 73, 100, 180, 190, 200, 480, 490};
const int kMasterDataTypes[] = {30, 31, 32, 33, 34, 35, 41, 49, 270, 450, 460, 500, 510, 520};

std::vector<int> everyType() {
  std::vector<int> all(std::begin(kFinanceTypes), std::end(kFinanceTypes));
  all.insert(all.end(), std::begin(kMasterDataTypes), std::end(kMasterDataTypes));
  return all;
}

// Every field offered, for both users: the report runs and has rows, as text and in the
// preview window.
TEST(FinanceMasterReports, EveryTypeRunsWithEveryField) {
  // The screenshot path is removed when the test program exits.
  const std::string png = testing_support::removeAtExit(::testing::TempDir() + "fm-preview-" +
                                                        std::to_string(::getpid()) + ".png");
  for (int type : everyType()) {
    for (const char* user : {"admin", "clerk"}) {
      SCOPED_TRACE("type " + std::to_string(type) + " for " + user);
      // Every caption offered to this user is requested, so each column a builder can emit is
      // exercised once per user.
      const std::string fields = commaJoined(offeredCaptions(type, user));
      ASSERT_FALSE(fields.empty());
      Result r = report(type, user, fields);
      ASSERT_EQ(r.code, 0) << r.err;
      Rows rows = table(r.out);
      ASSERT_GE(rows.size(), 2u) << "no row:\n" << r.out;
      // The caption row must have one column per offered caption; this calls the command again to
      // count them.
      EXPECT_EQ(rows[0].size(), offeredCaptions(type, user).size()) << rows[0].size();

      // The same request with SQL output must print the statement itself.
      Result sql = velquist({"report", "--db", demo(), "--type", std::to_string(type), "--user", user, "--fields",
                             fields, "--output", "sql"});
      EXPECT_EQ(sql.code, 0) << sql.err;
      EXPECT_TRUE(sql.out.starts_with("Select ")) << sql.out.substr(0, 80);

      // Removed first, so its existence afterwards shows that this preview run wrote it.
      std::filesystem::remove(png);
      Result preview = velquist({"gui", "--db", demo(), "--type", std::to_string(type), "--user", user, "--fields",
                                 fields, "--output", "preview", "--screenshot", png});
      EXPECT_EQ(preview.code, 0) << preview.err;
      EXPECT_TRUE(std::filesystem::exists(png));
    }
  }
}

// Sums one column over the data rows; strtod turns a cell without a number, such as an empty one,
// into 0.
double total(const Rows& rows, size_t column) {
  double sum = 0;
  for (size_t i = 1; i < rows.size(); ++i) sum += std::strtod(rows[i].at(column).c_str(), nullptr);
  return sum;
}

// The report's amounts against a sum over the document table under the same conditions: the
// item condition that is always there (a null item is left out), the dialog's criteria, the
// user's rights, and the joins that drop documents without their master row.
TEST(FinanceMasterReports, AmountsEqualTheDocumentsSum) {
  // One report run and the independent sum its amount column must equal.
  struct Case {
    int type;
    const char* user;
    const char* fields;  // the amount is the last one
    std::vector<std::string> actions;
    const char* sum;  // the independent sum
  };
  // Each sum repeats what the builder applies: the non-null item, the ticked criteria, the user's
  // rights and, for 47 and 490, the existence of the joined master row.
  const Case cases[] = {
      {27, "admin", "单号,付款金额",
       {"--set", "chk_DeliverDate=1", "--set", "DTDeliver(0)=2025-03-01", "--set", "DTDeliver(1)=2025-08-31"},
       "SELECT SUM(Amount) FROM PayMent WHERE Payment IS NOT NULL AND Received_Date>='2025-03-01' AND "
       "Received_Date<='2025-08-31'"},
      {27, "clerk", "付款金额", {},
       "SELECT SUM(Amount) FROM PayMent WHERE Payment IS NOT NULL AND Customer_ID IN (SELECT Customer_ID FROM "
       "RightCust WHERE UserNo='clerk')"},
      {28, "clerk", "金额", {"--set", "OptAuditflag(1)=1"},
       "SELECT SUM(Amount) FROM Charges WHERE Item IS NOT NULL AND Posted=1 AND Customer_ID IN (SELECT Customer_ID "
       "FROM RightCust WHERE UserNo='clerk')"},
      {29, "admin", "金额", {"--set", "OptAuditflag(2)=1"},
       "SELECT SUM(Amount) FROM ChargesEx WHERE Item IS NOT NULL AND Posted=0"},
      {45, "clerk", "单号,付款金额", {},
       "SELECT SUM(p.Amount) FROM SecPayMent p INNER JOIN SecCustomer s ON p.SecCustomer_ID=s.SecCustomer_ID WHERE "
       "p.Payment IS NOT NULL AND s.Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk')"},
      {46, "admin", "单号,金额", {},
       "SELECT SUM(Amount) FROM SecCharges WHERE Item IS NOT NULL"},
      {47, "clerk", "付款金额", {},
       "SELECT SUM(Amount) FROM PayMents WHERE Payment IS NOT NULL AND Supply_No IN (SELECT Supply_No FROM "
       "RightSupply WHERE UserNo='clerk') AND Supply_No IN (SELECT Supply_No FROM Supply)"},
      {70, "admin", "付款金额", {}, "SELECT SUM(Amount) FROM AgentPayment WHERE Payment IS NOT NULL"},
      {71, "clerk", "金额", {},
       "SELECT SUM(Amount) FROM AgentCharges WHERE Item IS NOT NULL AND Customer_ID IN (SELECT Customer_ID FROM "
       "RightCust WHERE UserNo='clerk')"},
      {72, "clerk", "订金收入单,金额", {},
       "SELECT SUM(Amount) FROM Subscription WHERE Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE "
       "UserNo='clerk')"},
      {73, "admin", "订金结转单,金额", {}, "SELECT SUM(Amount) FROM SubscriptionCf"},
      {100, "admin", "金额", {"--pick", "listSelCust=JMGY0009"},
       "SELECT SUM(Amount) FROM CreditShort WHERE Customer_ID='JMGY0009'"},
      {180, "admin", "金额", {"--pick", "ListSelSupply=GYS001"},
       "SELECT SUM(Amount) FROM PayCharge WHERE Supply_No='GYS001'"},
      {190, "clerk", "金额", {},
       "SELECT SUM(Amount) FROM PrepayCharge WHERE Supply_No IN (SELECT Supply_No FROM RightSupply WHERE "
       "UserNo='clerk')"},
      {200, "admin", "金额", {}, "SELECT SUM(Amount) FROM PrepayChargeCF"},
      {480, "clerk", "金额", {},
       "SELECT SUM(Amount) FROM CompanyBalance WHERE FmCompany_ID IN (SELECT Company_ID FROM RightCompany WHERE "
       "UserNo='clerk') AND ToCompany_ID IN (SELECT Company_ID FROM RightCompany WHERE UserNo='clerk')"},
      {490, "admin", "金额", {},
       "SELECT SUM(Amount) FROM CompanyCharge WHERE FmCompany_ID IN (SELECT Company_ID FROM Company) AND "
       "ToCompany_ID IN (SELECT Company_ID FROM Company)"},
      {500, "clerk", "单据号,销售额", {},
       "SELECT SUM(SalesAmount) FROM Emulant WHERE Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE "
       "UserNo='clerk')"},
      {520, "admin", "单据号,生意额", {}, "SELECT SUM(Amount) FROM MarketPlaceOrder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " for " + c.user + ": " + c.fields);
    Result r = report(c.type, c.user, c.fields, c.actions);
    ASSERT_EQ(r.code, 0) << r.err;
    Rows rows = table(r.out);
    ASSERT_GE(rows.size(), 2u) << r.out;
    // A sum over no documents would give an empty or zero result, so the positive check keeps a
    // case from passing trivially.
    const double expected = std::strtod(scalar(c.sum).c_str(), nullptr);
    EXPECT_GT(expected, 0) << c.sum;
    // The tolerance is 0.005, or half a hundredth of a percent of larger totals. For 250 it is
    // 0.0125; anything up to 100 gets 0.005.
    EXPECT_NEAR(total(rows, rows[0].size() - 1), expected, 0.005 * std::max(1.0, std::fabs(expected) / 100)) << c.sum;
  }
}

// Master-data lists: as many rows as the master table holds under the same conditions.
TEST(FinanceMasterReports, MasterListsCountTheirRows) {
  // One master-data report and a count over its master table under the same rights.
  struct Case {
    int type;
    const char* user;
    const char* fields;
    const char* count;
  };
  const Case cases[] = {
      {30, "clerk", "供应商编号",
       "SELECT COUNT(*) FROM Supply WHERE Supply_No IN (SELECT Supply_No FROM RightSupply WHERE UserNo='clerk')"},
      {31, "clerk", "仓库编号",
       "SELECT COUNT(*) FROM Warehouse WHERE Company_ID IN (SELECT Company_ID FROM RightCompany WHERE "
       "UserNo='clerk')"},
      {32, "clerk", "客户编号",
       "SELECT COUNT(*) FROM Customer WHERE Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk')"},
      {33, "admin", "编号", "SELECT COUNT(*) FROM BuisnessMan"},
      {34, "clerk", "VIP卡号",
       "SELECT COUNT(DISTINCT VIP) FROM CustomerVIP WHERE ISNULL(Customer_ID,'')='' OR Customer_ID IN (SELECT "
       "Customer_ID FROM RightCust WHERE UserNo='clerk')"},
      {35, "admin", "货号,颜色编号,内长,尺码",
       "SELECT COUNT(*) FROM Goods g INNER JOIN GoodsColor c ON g.Goods_No=c.Goods_No INNER JOIN GoodsLong l ON "
       "g.Goods_No=l.Goods_No INNER JOIN DictColor d ON c.ColorID=d.ColorID INNER JOIN DictSize s ON "
       "g.Size_Class=s.Size_Class"},
      {41, "clerk", "代理编号",
       "SELECT COUNT(*) FROM SecCustomer WHERE Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE "
       "UserNo='clerk')"},
      {49, "clerk", "条码",
       "SELECT COUNT(DISTINCT b.BarCode) FROM BarCode b INNER JOIN Goods g ON b.Goods_No=g.Goods_No WHERE g.Brand "
       "IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk')"},
      {450, "clerk", "公司编号",
       "SELECT COUNT(*) FROM Company WHERE Company_ID IN (SELECT Company_ID FROM RightCompany WHERE UserNo='clerk')"},
      {460, "clerk", "商场编号", "SELECT COUNT(*) FROM Shops"},
      {510, "admin", "单据号", "SELECT COUNT(*) FROM MarketPlaceExplain"},
  };
  // Each type runs with a single key column, so the number of rows depends only on the conditions.
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " for " + c.user);
    Result r = report(c.type, c.user, c.fields);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string expected = scalar(c.count);
    // A count of zero would make an empty report pass, so the demo data must have rows.
    EXPECT_NE(expected, "0") << c.count;
    // Data rows are output lines minus the caption line, compared as decimal text with the
    // server's count.
    EXPECT_EQ(std::to_string(table(r.out).size() - 1), expected) << c.count;
  }
}

// The restricted user's rows name only shops, suppliers, warehouses, brands and companies his
// rights tables grant (warehouses by their company where company rights are set up for him,
// second-level agents by their shop, VIP members also without an issuing shop).
TEST(FinanceMasterReports, RestrictedUserSeesOnlyHisKeys) {
  // The allowed key sets come straight from the rights tables and are normalised like the report
  // cells.
  const std::set<std::string> shops = keys("SELECT Customer_ID FROM RightCust WHERE UserNo='clerk'");
  const std::set<std::string> suppliers = keys("SELECT Supply_No FROM RightSupply WHERE UserNo='clerk'");
  const std::set<std::string> companies = keys("SELECT Company_ID FROM RightCompany WHERE UserNo='clerk'");
  const std::set<std::string> brands = keys("SELECT Brand FROM RightBrand WHERE UserNo='clerk'");
  const std::set<std::string> warehouses = keys(
      "SELECT Warehouse_No FROM Warehouse WHERE Company_ID IN (SELECT Company_ID FROM RightCompany WHERE "
      "UserNo='clerk')");
  const std::set<std::string> agents = keys(
      "SELECT SecCustomer_ID FROM SecCustomer WHERE Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE "
      "UserNo='clerk')");
  // A VIP member without an issuing shop shows an empty cell, which key maps to "".
  std::set<std::string> shopsOrNone = shops;
  shopsOrNone.insert("");
  // An empty set would make every membership check below fail, and would say nothing about rights.
  ASSERT_FALSE(shops.empty() || suppliers.empty() || companies.empty() || brands.empty() || warehouses.empty());

  struct Case {
    int type;
    // Each checked column's caption, paired with the set its values must come from.
    std::vector<std::pair<const char*, const std::set<std::string>*>> columns;
  };
  const Case cases[] = {
      {27, {{"付款单位编号", &shops}}},   {28, {{"店铺编号", &shops}}},     {29, {{"店铺编号", &shops}}},
      {45, {{"代理单位编号", &agents}}},  {46, {{"代理编号", &agents}}},    {47, {{"供应商编号", &suppliers}}},
      {70, {{"付款单位编号", &shops}}},   {71, {{"店铺编号", &shops}}},     {72, {{"店铺编号", &shops}}},
      {73, {{"店铺编号", &shops}}},       {100, {{"店铺编号", &shops}}},    {180, {{"供应商编号", &suppliers}}},
      {190, {{"供应商编号", &suppliers}}}, {200, {{"供应商编号", &suppliers}}},
      {480, {{"支付公司编号", &companies}, {"接收公司编号", &companies}}},
      {490, {{"支付公司编号", &companies}, {"接收公司编号", &companies}}},
      {30, {{"供应商编号", &suppliers}}}, {31, {{"仓库编号", &warehouses}}}, {32, {{"客户编号", &shops}}},
      {33, {{"所属店铺", &shops}}},       {34, {{"发卡店铺", &shopsOrNone}}}, {35, {{"品牌", &brands}}},
      {41, {{"所属店铺(编号)", &shops}}}, {49, {{"品牌", &brands}}},
      {270, {{"店铺编号", &shops}, {"品牌", &brands}}},
      {450, {{"公司编号", &companies}}},  {500, {{"店铺编号", &shops}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    std::vector<std::string> captions;
    for (const auto& [caption, allowed] : c.columns) captions.push_back(caption);
    // Only the checked captions are requested, so the caption row must list them in this order.
    Result r = report(c.type, "clerk", commaJoined(captions));
    ASSERT_EQ(r.code, 0) << r.err;
    Rows rows = table(r.out);
    ASSERT_GE(rows.size(), 2u) << "the clerk has rows of this kind in the demo database";
    for (size_t column = 0; column < c.columns.size(); ++column) {
      ASSERT_EQ(rows[0].at(column), c.columns[column].first);
      // Each cell is passed through key before the lookup, so trailing blanks or letter case in
      // stored keys do not fail the check.
      for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_TRUE(c.columns[column].second->count(key(rows[i].at(column))))
            << c.columns[column].first << " " << rows[i].at(column);
    }
  }
}

// Reports without size columns whose size box can be ticked: ticked, they give the same rows.
TEST(FinanceMasterReports, ATickedSizeBoxChangesNothingWithoutSizeColumns) {
  // The first run has the size box off and the second has it on. The two outputs must be identical
  // and still hold a data row.
  for (int type : {71, 450, 460, 500, 510, 520}) {
    SCOPED_TRACE("type " + std::to_string(type));
    const std::string fields = commaJoined(offeredCaptions(type, "admin"));
    Result off = report(type, "admin", fields, {"--sizes", "off"});
    Result on = report(type, "admin", fields, {"--sizes", "on"});
    EXPECT_EQ(on.code, 0) << on.err;
    EXPECT_EQ(on.out, off.out);
    EXPECT_GE(table(on.out).size(), 2u);
  }
}

// A report type without a builder ends with the error box and a non-zero exit; no statement is
// written. A value outside the report-type table offers no field, so the dialog already stops at
// "请选择输出字段！"; asked for its query all the same, it raises the error.
TEST(FinanceMasterReports, TypesWithoutABuilderFail) {
  // Both the statement output and the table output must end with the error and write nothing to
  // standard output.
  for (const char* output : {"sql", "tsv"}) {
    SCOPED_TRACE(output);
    Result r = velquist({"report", "--db", demo(), "--type", "15", "--user", "admin", "--fields", "类别", "--output",
                         output});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("[错误] 程序错误,请重试!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("报表类型 15 没有报表查询"), std::string::npos) << r.err;

    // Type 9999 gets no fields; the command must still exit with 1 and print nothing.
    Result outside = velquist({"report", "--db", demo(), "--type", "9999", "--user", "admin", "--output", output});
    EXPECT_EQ(outside.code, 1);
    EXPECT_EQ(outside.out, "");
  }
  // Calls the query builder directly with a type outside the table. The reset afterwards keeps
  // ReportType 9999 from reaching later tests.
  vq::resetState();
  vq::state().ReportType = 9999;
  vq::frmSearch form;
  try {
    vq::BuildTypeQuery(form, false, "Select [Goods].[Category] As [类别],AAAATEST");
    ADD_FAILURE() << "a query for type 9999";
  } catch (const vq::ComponentError& e) {
    // The error carries number 5 and names the type that has no report query.
    EXPECT_EQ(e.number(), 5);
    EXPECT_EQ(e.description(), "报表类型 9999 没有报表查询");
  }
  vq::resetState();
}

}  // namespace
