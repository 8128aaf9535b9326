// Report queries of the master data: whole statements per report type, built from the query
// dialog as the host opens it on the demo database, and run there. The expected statements
// are written out in full; the goods report's is a golden file.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "component/cquery.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "query/builder_engine.h"
#include "query/selection_tables.h"
#include "search/frm_search.h"
#include "support/database.h"
#include "support/query_dialog.h"

namespace {

using testing_support::choose;
using testing_support::query;
using testing_support::replaced;
using testing_support::tick;
using vq::state;

// Select text passed to every builder. Count(*) As N gives each statement a single row headed N.
// The ",AAAATEST" tail appears in no expected statement, so the builders leave it out.
constexpr const char* kSelect = "Select Count(*) As N,AAAATEST";


// Fills the {cust} and {goods} placeholders with the selection table names held in state(). It
// reads them when called, so it reflects the dialog opened last.
std::string withTables(std::string s) {
  s = replaced(s, "{cust}", state().SelCustTable);
  return replaced(s, "{goods}", state().SelGoodsTable);
}

// Reads a golden statement from tests/golden under the source directory. A missing or empty file
// records a failure and yields an empty string. One trailing newline is stripped so that a file's
// final line break does not break the comparison.
std::string golden(const std::string& name) {
  std::ifstream in(std::string(VELQUIST_SOURCE_DIR) + "/tests/golden/" + name);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(text.empty()) << name;
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Ticks a date filter: it sets the check box, then the picker pair at first and first + 1. For
// example, first = 2 sets pickers[2] to from and pickers[3] to to.
void tick(vq::CheckBox& box, auto& pickers, int first, vq::Date from, vq::Date to) {
  box.value = 1;
  pickers[static_cast<size_t>(first)].setValue(from);
  pickers[static_cast<size_t>(first) + 1].setValue(to);
}

class MasterDataBuilders : public testing_support::QueryDialogTest {
 protected:
  // Opens the query dialog for a type through the fixture's openDialog, with the demo database
  // unless another copy is given.
  vq::frmSearch& open(int type, const char* user, const std::string& database = testing_support::demoDatabase()) {
    return openDialog(type, 1, user, database);
  }

  // A type with no builder records a failure and returns an empty string, so a case loop goes on.
  // sizes is passed through to RunBuilder.
  std::string build(int type, bool sizes = false) {
    const vq::BuilderDescription* d = vq::findBuilder(type);
    if (!d) {
      ADD_FAILURE() << "type " << type << " has no builder";
      return {};
    }
    return vq::RunBuilder(*d, *form_, sizes, kSelect);
  }

  // Compares the built text after placeholder substitution, then runs it on the state's
  // connection. The result must start with the header line "N". Any exception becomes a failure
  // that shows the statement.
  static void expectStatement(const std::string& sql, const std::string& expected, const std::string& label) {
    EXPECT_EQ(sql, withTables(expected)) << label;
    try {
      std::string rows = query(state().conn(), sql);
      EXPECT_TRUE(rows.starts_with("N\n")) << label << ": " << rows.substr(0, 80);
    } catch (const std::exception& e) {
      ADD_FAILURE() << label << ": " << e.what() << "\n" << sql;
    }
  }

};

struct Case {
  int type;
  const char* user;
  std::string statement;
};

// Nothing chosen, by an unrestricted user and by a restricted one. Suppliers, warehouses, shops
// and staff end in their always-true condition; a restricted user's rights follow it. For
// warehouses the company rights set up for the clerk decide; second-level agents follow their
// shop's rights, VIP points the shop and brand rights, the competitor notes the shop rights.
TEST_F(MasterDataBuilders, NothingChosen) {
  // Admin and clerk rows for each type show the rights condition a restricted user adds. Types
  // 460, 510 and 520 are checked only for the clerk, and they add none.
  const Case cases[] = {
      {30, "admin", "Select Count(*) As N From [Supply] where 1 = 1 "},
      {30, "clerk",
       "Select Count(*) As N From [Supply] where 1 = 1  and [Supply].[Supply_No] IN (SELECT Supply_No FROM "
       "RightSupply WHERE UserNo='clerk' ) "},
      {31, "admin", "Select Count(*) As N From [Warehouse] where 1 = 1 "},
      {31, "clerk",
       "Select Count(*) As N From [Warehouse] where 1 = 1  AND [Warehouse].[Company_ID] IN (SELECT Company_ID FROM "
       "RightCompany WHERE UserNo='clerk') "},
      {32, "admin", "Select Count(*) As N From [Customer] where 1 = 1 "},
      {32, "clerk",
       "Select Count(*) As N From [Customer] where 1 = 1  and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM "
       "RightCust WHERE UserNo='clerk' ) "},
      {33, "admin",
       "Select Count(*) As N From BuisnessMan LEFT JOIN Customer ON BuisnessMan.CustomerID = Customer.Customer_ID "
       "WHERE 1 = 1 "},
      {33, "clerk",
       "Select Count(*) As N From BuisnessMan LEFT JOIN Customer ON BuisnessMan.CustomerID = Customer.Customer_ID "
       "WHERE 1 = 1  and CustomerID IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) "},
      {34, "admin",
       "Select Count(*) As N From CustomerVIP LEFT JOIN [Customer] ON [CustomerVIP].[Customer_ID]=[Customer]."
       "[Customer_ID]"},
      {34, "clerk",
       "Select Count(*) As N From CustomerVIP LEFT JOIN [Customer] ON [CustomerVIP].[Customer_ID]=[Customer]."
       "[Customer_ID] WHERE  (ISNULL([CustomerVIP].[Customer_ID],'')='' OR [CustomerVIP].[Customer_ID] IN (SELECT "
       "Customer_ID FROM RightCust WHERE UserNo='clerk' )) "},
      {35, "admin", golden("report_type35_admin.sql")},
      {35, "clerk", golden("report_type35_clerk.sql")},
      {41, "admin",
       "Select Count(*) As N FROM  [SecCustomer],[Customer]  WHERE [SecCustomer].[Customer_ID]=[Customer].[Customer_ID]"
       "  "},
      {41, "clerk",
       "Select Count(*) As N FROM  [SecCustomer],[Customer]  WHERE [SecCustomer].[Customer_ID]=[Customer].[Customer_ID]"
       "   and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) "},
      {49, "admin",
       "Select Count(*) As N From [BarCode] INNER JOIN [Goods] ON [BarCode].[Goods_No]=[Goods].[Goods_No] LEFT JOIN "
       "[DictColor] ON [BarCode].[ColorID]=[DictColor].[ColorID] "},
      {49, "clerk",
       "Select Count(*) As N From [BarCode] INNER JOIN [Goods] ON [BarCode].[Goods_No]=[Goods].[Goods_No] LEFT JOIN "
       "[DictColor] ON [BarCode].[ColorID]=[DictColor].[ColorID]  WHERE [Goods].[Brand] IN (SELECT Brand FROM "
       "RightBrand WHERE UserNo='clerk') "},
      {270, "admin",
       "Select Count(*) As N FROM VIPIntegral INNER JOIN VIPIntegralCust ON VIPIntegral.IntegralNo = "
       "VIPIntegralCust.IntegralNo                  INNER JOIN Customer ON VIPIntegralCust.Customer_ID = "
       "Customer.Customer_ID"},
      {270, "clerk",
       "Select Count(*) As N FROM VIPIntegral INNER JOIN VIPIntegralCust ON VIPIntegral.IntegralNo = "
       "VIPIntegralCust.IntegralNo                  INNER JOIN Customer ON VIPIntegralCust.Customer_ID = "
       "Customer.Customer_ID WHERE  [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE "
       "UserNo='clerk' )  and [VIPIntegralCust].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk') "},
      {450, "admin", "Select Count(*) As N From [Company]  "},
      {450, "clerk",
       "Select Count(*) As N From [Company]   WHERE  [Company].[Company_ID] IN (SELECT Company_ID FROM RightCompany "
       "WHERE UserNo='clerk') "},
      {460, "clerk", "Select Count(*) As N From [Shops]  "},
      {500, "admin", "Select Count(*) As N From [Emulant] INNER JOIN Customer ON Emulant.Customer_ID = Customer.Customer_ID"},
      {500, "clerk",
       "Select Count(*) As N From [Emulant] INNER JOIN Customer ON Emulant.Customer_ID = Customer.Customer_ID WHERE  "
       "[Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) "},
      {510, "clerk", "Select Count(*) As N From [MarketPlaceExplain] "},
      {520, "clerk", "Select Count(*) As N From [MarketPlaceOrder] "},
  };
  // Each type is built with and without sizes and must give the same statement both times. For
  // type 35, the sizes build is compared only in GoodsAlwaysJoinSizesAndBarCodes, and only for
  // admin.
  for (const Case& c : cases) {
    open(c.type, c.user);
    const std::string label = "type " + std::to_string(c.type) + " for " + c.user;
    expectStatement(build(c.type), c.statement, label);
    // The label gets " with sizes" so a failure shows which of the two builds differed.
    if (c.type != 35) expectStatement(build(c.type, true), c.statement, label + " with sizes");
  }
}

// Without company rights set up for him, the clerk's warehouses are those of RightWare; with a
// "全部" company row every warehouse is his, whatever RightWare says.
TEST_F(MasterDataBuilders, WarehousesFollowCompanyRightsFirst) {
  // copyDatabase applies the SQL to a copy, so the demo database other tests open keeps its
  // company rights.
  const std::string noCompanies = testing_support::copyDatabase(testing_support::demoDatabase(), "md-no-company-rights",
                                                                "DELETE FROM RightCompany WHERE UserNo='clerk';");
  open(31, "clerk", noCompanies);
  // With no RightCompany rows, the clerk's warehouses are limited through RightWare instead.
  expectStatement(build(31),
                  "Select Count(*) As N From [Warehouse] where 1 = 1  AND [Warehouse].[Warehouse_No] IN (SELECT "
                  "Warehouse_No FROM RightWare WHERE UserNo='clerk' ) ",
                  "without company rights");
  const std::string allCompanies = testing_support::copyDatabase(
      testing_support::demoDatabase(), "md-all-companies", "INSERT INTO RightCompany VALUES ('clerk', '全部');");
  // This copy adds a company row for the clerk, and the builder drops the rights condition
  // entirely.
  open(31, "clerk", allCompanies);
  expectStatement(build(31), "Select Count(*) As N From [Warehouse] where 1 = 1 ", "with a 全部 company row");
}

// The goods report joins sizes and bar codes because its field table offers "条形码": also when
// the size is not chosen.
TEST_F(MasterDataBuilders, GoodsAlwaysJoinSizesAndBarCodes) {
  open(35, "admin");
  // The golden statement is the same for both flags, because the goods report always joins sizes
  // and bar codes.
  EXPECT_EQ(build(35, false), golden("report_type35_admin.sql"));
  EXPECT_EQ(build(35, true), golden("report_type35_admin.sql"));
}

// Every filter of the four frames filled: whole values compared, texts trimmed with their
// apostrophes doubled, dates as yyyy-mm-dd, the birthday parts as year, month and month-day.
TEST_F(MasterDataBuilders, FrameFilters) {
  {
    vq::frmSearch& f = open(30, "clerk");
    // The expected text shows each box becoming an equality, in the builder's own order. " O'Brien
    // " is trimmed and quoted as 'O''Brien', and "Li " becomes 'Li'.
    f.TxtSupply_No.text = "GYS001";
    f.TxtSupply_Na.text = " O'Brien ";
    f.TxtKeyMan.text = "Li ";
    f.TxtAddress.text = "A";
    f.TxtTele1.text = "1";
    f.TxtZipcode.text = "2";
    expectStatement(build(30),
                    "Select Count(*) As N From [Supply] where 1 = 1  AND Supply_No = 'GYS001' AND Supply_Na = "
                    "'O''Brien' AND KeyMan = 'Li' AND Address = 'A' AND Tele1 = '1' AND Zipcode = '2' and "
                    "[Supply].[Supply_No] IN (SELECT Supply_No FROM RightSupply WHERE UserNo='clerk' ) ",
                    "type 30");
  }
  {
    vq::frmSearch& f = open(32, "admin");
    f.TxtCustomer_ID.text = "SH0001";
    f.TxtAbbrev.text = "A";
    f.TxtCustomer_Na.text = "N";
    // A region is chosen only when the combo offers a second entry. Otherwise the text is empty
    // and the expected statement leaves out the Region condition.
    if (f.CmbRegion.listCount() > 1) f.CmbRegion.setListIndex(1);
    const std::string region = f.CmbRegion.text();
    // " 2 " is trimmed and written unquoted, as Level = 2.
    f.TxtLevel.text = " 2 ";
    // Adding a picked customer brings in the {cust} selection table condition, which follows the
    // other filters.
    f.listSelCust.addItem("SH0001    上海南京路店");
    expectStatement(build(32),
                    "Select Count(*) As N From [Customer] where 1 = 1  AND Customer_ID = 'SH0001' AND Abbrev = 'A' "
                    "AND Customer_Na = 'N'" +
                        (region.empty() ? std::string() : " AND Region = '" + region + "'") +
                        " AND Level = 2 and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )",
                    "type 32");
  }
  {
    vq::frmSearch& f = open(33, "clerk");
    // Type 33 uses pickers 0 and 1 for the work date. The birth year, month and day filters use
    // the second check boxes with pickers 2 and 3.
    tick(f.ChkWorkDate, f.dtpWorkDate, 0, {2020, 1, 5}, {2024, 12, 31});
    // Only the year part is compared: 1980-06-01 to 1999-06-01 gives '1980' to '1999'.
    tick(f.ChkBirthYear2, f.dtpBirthYear, 2, {1980, 6, 1}, {1999, 6, 1});
    tick(f.ChkBirthMonth2, f.dtpBirthMonth, 2, {2024, 3, 1}, {2024, 5, 1});
    // Month and day are compared as text: 2024-03-09 to 2024-12-20 gives '03-09' to '12-20', so
    // any birth year matches.
    tick(f.ChkBirthDate2, f.dtpBirthDate, 2, {2024, 3, 9}, {2024, 12, 20});
    f.TxtCustomer_IDByBusi.text = "SH0001";
    f.TxtBuisnessManID.text = "B01";
    f.TxtBuisnessManName.text = "王";
    f.TxtIDCard.text = "3301";
    expectStatement(
        build(33),
        "Select Count(*) As N From BuisnessMan LEFT JOIN Customer ON BuisnessMan.CustomerID = Customer.Customer_ID "
        "WHERE 1 = 1  and CustomerID IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' )  AND "
        "WorkDate>='2020-01-05' AND WorkDate<='2024-12-31' AND SUBSTRING(CONVERT(VarChar(10), BirthDate, 120), 1, "
        "4)>='1980'  AND SUBSTRING(CONVERT(VarChar(10), BirthDate, 120), 1, 4)<='1999'  AND "
        "SUBSTRING(CONVERT(varchar(10), BirthDate, 120), 6, 2)>='03'  AND SUBSTRING(CONVERT(varchar(10), BirthDate, "
        "120), 6, 2)<='05'  AND RIGHT(CONVERT(CHAR(10), BirthDate, 120), 5) >= '03-09' AND RIGHT(CONVERT(CHAR(10),"
        "BirthDate, 120), 5) <= '12-20' AND Customer_ID = 'SH0001' AND BuisnessManID = 'B01' AND Name = '王' AND "
        "IDCard = '3301'",
        "type 33");
  }
  {
    vq::frmSearch& f = open(34, "admin");
    f.listSelCust.addItem("SH0001    上海南京路店");
    // Type 34 uses pickers 0 and 1 for every date filter.
    tick(f.ChkBegainDate, f.dtpBegainDate, 0, {2024, 1, 1}, {2024, 6, 30});
    tick(f.ChkExpiredate, f.dtpExpiredate, 0, {2025, 1, 1}, {2026, 12, 31});
    tick(f.ChkBirthYear, f.dtpBirthYear, 0, {1990, 1, 1}, {2000, 1, 1});
    tick(f.ChkBirthMonth, f.dtpBirthMonth, 0, {2024, 1, 1}, {2024, 12, 1});
    // The upper bound 2024-02-29 becomes the month-day text '02-29'.
    tick(f.ChkBirthDate, f.dtpBirthDate, 0, {2024, 1, 1}, {2024, 2, 29});
    f.TxtName.text = "李";
    f.TxtLeiBie.text = "金卡";
    // Each two-element box array gives a from and a to bound. VIP, sizes and waist are compared as
    // quoted text, while the discount bounds 0.5 and 9 stay unquoted.
    f.TxtVIP[0].text = "V0001";
    f.TxtVIP[1].text = "V0999";
    f.txtDiscount[0].text = "0.5";
    f.txtDiscount[1].text = "9";
    f.TxtFrockSize[0].text = "M";
    f.TxtFrockSize[1].text = "XL";
    f.TxtDownSize[0].text = "28";
    f.TxtDownSize[1].text = "32";
    f.TxtWaistLine[0].text = "60";
    f.TxtWaistLine[1].text = "80";
    f.TxtTel.text = "0571";
    f.TxtMobileTel.text = "139";
    f.TxtInformation.text = "x";
    expectStatement(
        build(34),
        "Select Count(*) As N From CustomerVIP LEFT JOIN [Customer] ON [CustomerVIP].[Customer_ID]=[Customer]."
        "[Customer_ID] WHERE  [CustomerVIP].Customer_ID IN (SELECT Customer_ID FROM {cust} )  AND "
        "BegainDate>='2024-01-01' AND BegainDate<='2024-06-30' AND Expiredate>='2025-01-01' AND "
        "Expiredate<='2026-12-31' AND SUBSTRING(CONVERT(VarChar(10), BirthDate, 120), 1, 4)>='1990'  AND "
        "SUBSTRING(CONVERT(VarChar(10), BirthDate, 120), 1, 4)<='2000'  AND SUBSTRING(CONVERT(varchar(10), "
        "BirthDate, 120), 6, 2)>='01'  AND SUBSTRING(CONVERT(varchar(10), BirthDate, 120), 6, 2)<='12'  AND "
        "RIGHT(CONVERT(CHAR(10), BirthDate, 120), 5) >= '01-01' AND RIGHT(CONVERT(CHAR(10),BirthDate, 120), 5) <= "
        "'02-29' AND Name='李' AND LeiBie='金卡' AND VIP>='V0001' AND VIP<='V0999' AND CustomerVIP.Discount>=0.5 "
        "AND CustomerVIP.Discount<=9 AND FrockSize>='M' AND FrockSize<='XL' AND DownSize>='28' AND DownSize<='32' "
        "AND WaistLine>='60' AND WaistLine<='80' AND Tel='0571' AND MobileTel='139' AND Information='x'",
        "type 34");
  }
}

// Only the discount typed: the and-word of the only condition goes, WHERE and two blanks stay.
TEST_F(MasterDataBuilders, VipDiscountAlone) {
  vq::frmSearch& f = open(34, "admin");
  // Only the discount's upper bound is filled.
  f.txtDiscount[1].text = "8";
  expectStatement(build(34),
                  "Select Count(*) As N From CustomerVIP LEFT JOIN [Customer] ON "
                  "[CustomerVIP].[Customer_ID]=[Customer].[Customer_ID] WHERE  CustomerVIP.Discount<=8",
                  "type 34");
}

// Numbers are written without quotes, so a text that is not a plain number never reaches the
// statement: the run fails with a type-mismatch error naming the box.
TEST_F(MasterDataBuilders, NumberBoxesTakeOnlyNumbers) {
  // Each pair gives a number box's report type and the control name the error source must contain.
  const std::pair<int, const char*> boxes[] = {{32, "TxtLevel"}, {34, "txtDiscount(0)"}};
  // None of these texts is a plain number, including 1e3 and 0x10, which some notations read as
  // numbers.
  for (const char* text : {"1 OR 1=1", "2'", "1e3", "--", "0x10"}) {
    for (const auto& [type, control] : boxes) {
      // The dialog is reopened for every text so that no earlier value stays in a box.
      vq::frmSearch& f = open(type, "admin");
      (type == 32 ? f.TxtLevel : f.txtDiscount[0]).text = text;
      try {
        build(type);
        ADD_FAILURE() << control << " took " << text;
      } catch (const vq::ComponentError& e) {
        // The build must throw ComponentError with number 13, and its source must name the box.
        EXPECT_EQ(e.number(), 13) << control;
        EXPECT_NE(e.source().find(control), std::string::npos) << e.source();
      }
    }
  }
}

// A restricted user's picks replace his shop rights: the shop list of type 32 offers the shops of
// his companies, the competitor notes of type 500 his permitted shops.
TEST_F(MasterDataBuilders, RestrictedUserWithPicks) {
  {
    vq::frmSearch& f = open(32, "clerk");
    // The pick is only meaningful if SH0003 is among the shops the clerk's list offers.
    ASSERT_GE(f.ListCust.findString("SH0003"), 0) << "SH0003 belongs to one of the clerk's companies";
    f.listSelCust.addItem("SH0003    苏州专柜");
    // The RightCust condition is gone. Only the {cust} selection table limits the customers.
    expectStatement(build(32),
                    "Select Count(*) As N From [Customer] where 1 = 1  and [Customer].Customer_ID IN (SELECT "
                    "Customer_ID FROM {cust} )",
                    "type 32");
  }
  {
    vq::frmSearch& f = open(500, "clerk");
    f.listSelCust.addItem("SH0002    南京银泰百货时尚馆专柜");
    // For the competitor notes, the picked shop likewise replaces the clerk's RightCust condition.
    expectStatement(build(500),
                    "Select Count(*) As N From [Emulant] INNER JOIN Customer ON Emulant.Customer_ID = "
                    "Customer.Customer_ID WHERE  [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} ) ",
                    "type 500");
  }
}

// Goods and bar codes narrow by the picked goods, which replace the brand rights.
TEST_F(MasterDataBuilders, GoodsPicks) {
  vq::frmSearch& f = open(49, "clerk");
  // The picked goods fill the {goods} selection table, and the expected statement has no
  // RightBrand condition.
  f.ListSelProduct.addItem("25S-TX-0001    T恤");
  expectStatement(build(49),
                  "Select Count(*) As N From [BarCode] INNER JOIN [Goods] ON [BarCode].[Goods_No]=[Goods].[Goods_No] "
                  "LEFT JOIN [DictColor] ON [BarCode].[ColorID]=[DictColor].[ColorID]  WHERE [Goods].[Goods_No] IN "
                  "(SELECT Goods_No FROM {goods} ) ",
                  "type 49");
}

}  // namespace
