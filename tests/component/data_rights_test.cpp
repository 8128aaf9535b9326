// Data rights on the demo database: admin sees everything, clerk a few keys of each kind,
// viewer nothing.
#include <gtest/gtest.h>

#include "component/cquery.h"
#include "component/data_rights.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "support/database.h"

namespace {

using vq::state;

// Each test opens the demo database as both Conn and Conn2. loginAs sets the user and recomputes
// the five rights flags from the rights tables.
class DataRights : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
    state().Conn2 = state().Conn;
  }
  void TearDown() override { vq::resetState(); }

  static void loginAs(const std::string& user) {
    state().UserNo = user;
    vq::ComputeRightsFlags();
  }
  // Turns the flags into one string in the order cust, ware, supply, brand, company, so 11111
  // means restricted everywhere.
  static std::string flags() {
    const auto& s = state();
    std::string f;
    for (bool b : {s.RightCustOn, s.RightWareOn, s.RightSupplyOn, s.RightBrandOn, s.RightCompanyOn}) f += b ? '1' : '0';
    return f;
  }
};

TEST_F(DataRights, FlagsFollowTheAllRowsOfTheRightsTables) {
  struct Case {
    const char* user;
    const char* flags;  // cust, ware, supply, brand, company
  };
  // A flag is off when the user has an all row in that rights table, and on otherwise. A user with
  // no rows at all is therefore restricted to nothing. A blank or spaces-only user is not
  // restricted, and surrounding spaces are trimmed before the lookup.
  const Case cases[] = {
      {"admin", "00000"},  {"clerk", "11111"}, {"viewer", "11111"},  // no row at all: sees nothing
      {"", "00000"},       {"   ", "00000"},  // no user: no restriction
      {" admin ", "00000"}, {" clerk", "11111"},  // the rights queries trim the user number
  };
  for (const Case& c : cases) {
    loginAs(c.user);
    EXPECT_EQ(flags(), c.flags) << "user '" << c.user << "'";
  }
  // Trimming happens only inside the queries, so the stored user number still has its leading
  // space.
  EXPECT_EQ(state().UserNo, " clerk");  // QueryState keeps it as the host passed it
}

TEST_F(DataRights, MissingRightsTablesMeanNoRestriction) {
  // makeDatabase runs the given SQL to build a small database. Here RightWare is a real table and
  // RightCust only a view.
  std::string path = testing_support::makeDatabase(
      "rights-partial",
      "CREATE TABLE RightWare (UserNo VARCHAR(20) COLLATE TSQL_CI, Warehouse_No VARCHAR(10) COLLATE TSQL_CI);"
      "INSERT INTO RightWare VALUES ('clerk','W1');"
      "CREATE VIEW RightCust AS SELECT UserNo, Warehouse_No AS Customer_ID FROM RightWare;");
  state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(path));
  loginAs("clerk");
  // RightCust is only a view, not a user table; the other three are missing.
  EXPECT_EQ(flags(), "01000");
  EXPECT_FALSE(vq::IsRightRestricted("clerk", "RightBrand", "Brand"));
  EXPECT_TRUE(vq::IsRightRestricted("clerk", "RightWare", "Warehouse_No"));
}

TEST_F(DataRights, RightsTableWithoutItsKeyColumnFailsTheCall) {
  // A RightCust table without its key column makes the rights query fail, and ComputeRightsFlags
  // lets the exception through.
  std::string path = testing_support::makeDatabase("rights-broken", "CREATE TABLE RightCust (UserNo VARCHAR(20));");
  state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(path));
  state().UserNo = "clerk";
  EXPECT_THROW(vq::ComputeRightsFlags(), std::exception);
}

// For an unrestricted user each query carries only its base filters. An empty region adds no
// condition, goods with no filters match any range or a null range, and the customer id JM01 is
// trimmed before it is compared.
TEST_F(DataRights, PickListQueriesForAnUnrestrictedUser) {
  loginAs("admin");
  state().ReportType = 1;
  EXPECT_EQ(vq::CompanyListQuery(), " SELECT Company_ID,Company_Abv FROM Company   WHERE 1=1  ORDER BY Company_ID");
  EXPECT_EQ(vq::SupplierListQuery(), " SELECT CONVERT(Char(15),Supply_no)+IsNull(Supply_Na,'')  FROM supply  ORDER BY Supply_No ");
  EXPECT_EQ(vq::WarehouseListQuery(""),
            "SELECT CONVERT(char(12),Warehouse_No) As Warehouse_No, Warehouse_Na FROM WareHouse WHERE 1=1 ORDER BY Warehouse_no");
  EXPECT_EQ(vq::GoodsListQuery({}),
            "SELECT CONVERT(char(17),Goods_No) As Goods_No,Goods_Name FROM Goods WHERE  ([Range] Like '%' OR [Range] IS NULL)  "
            "ORDER BY Goods_No");
  EXPECT_EQ(vq::SecCustomerListQuery(""),
            "SELECT CONVERT(char(12),SecCustomer_ID) As SecCustomer_ID,SecCustomer_Na FROM SecCustomer ORDER BY SecCustomer_ID ");
  EXPECT_EQ(vq::SecCustomerListQuery(" JM01 "),
            "SELECT CONVERT(char(12),SecCustomer_ID) As SecCustomer_ID,SecCustomer_Na FROM SecCustomer WHERE  Customer_ID = 'JM01'  "
            "ORDER BY SecCustomer_ID ");
  EXPECT_EQ(vq::CustomerListRights(), "");
}

TEST_F(DataRights, PickListQueriesForARestrictedUser) {
  // The user is given with a trailing space. Each list query gets an IN subquery on its rights
  // table using the trimmed user, with the supplier query below the one that keeps the space.
  loginAs("clerk ");
  state().ReportType = 1;
  EXPECT_EQ(vq::CompanyListQuery(),
            " SELECT Company_ID,Company_Abv FROM Company   WHERE 1=1  And Company_ID IN (SELECT Company_ID FROM RightCompany "
            "WHERE UserNO='clerk' )  ORDER BY Company_ID");
  // The supplier list alone takes the user number untrimmed.
  EXPECT_EQ(vq::SupplierListQuery(),
            " SELECT CONVERT(Char(15),Supply_no)+IsNull(Supply_Na,'')  FROM supply  WHERE 1=1 and Supply_No IN (SELECT Supply_No "
            "FROM rightsupply WHERE UserNo='clerk ') ORDER BY Supply_No ");
  EXPECT_EQ(vq::WarehouseListQuery(" 华东 "),
            "SELECT CONVERT(char(12),Warehouse_No) As Warehouse_No, Warehouse_Na FROM WareHouse WHERE 1=1 AND Region = '华东'  And "
            "Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNO='clerk' )  ORDER BY Warehouse_no");
  // Blank filters add nothing, so sex made only of spaces gives no condition, while range, year
  // and supplier each add one.
  vq::GoodsFilters f;
  f.range = "商务";
  f.year = "2025";
  f.supplyNo = "GYS001";
  f.sex = "  ";
  EXPECT_EQ(vq::GoodsListQuery(f),
            "SELECT CONVERT(char(17),Goods_No) As Goods_No,Goods_Name FROM Goods WHERE  [Range]='商务'  and [year]='2025'  and "
            "Supply_No ='GYS001'  And Brand IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk' )  ORDER BY Goods_No");
  EXPECT_EQ(vq::CustomerListRights(), " And Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) ");
}

TEST_F(DataRights, EveryValueBetweenApostrophesHasThemDoubled) {
  // Every quoted value has its apostrophes doubled, so O'Neil becomes O''Neil, and the resulting
  // statements still run on the database.
  loginAs("O'Neil");
  state().ReportType = 1;
  EXPECT_NE(vq::CompanyListQuery().find("UserNO='O''Neil'"), std::string::npos);
  EXPECT_NE(vq::SupplierListQuery().find("UserNo='O''Neil'"), std::string::npos);
  vq::GoodsFilters f;
  f.brand = "it's";
  EXPECT_NE(vq::GoodsListQuery(f).find(" and [brand]='it''s' "), std::string::npos);
  EXPECT_NE(vq::WarehouseListQuery("a'b").find("Region = 'a''b'"), std::string::npos);
  // The statements run: an apostrophe can no longer break or change them.
  EXPECT_NO_THROW(vq::ListLines(vq::GoodsListQuery(f)));
  EXPECT_NO_THROW(vq::ListLines(vq::WarehouseListQuery("a'b")));
}

TEST_F(DataRights, CompanyRightsDecideTheWarehouseListOfTheWarehouseReport) {
  // For report type 31 the company rights decide the warehouse list in place of RightWare. A user
  // with an all company row has no restriction, and a user without company rights falls back to
  // the warehouse rights. For type 32 the company rights restrict the customer list.
  state().ReportType = 31;
  loginAs("clerk");
  std::string q = vq::WarehouseListQuery("");
  EXPECT_NE(q.find(" AND Company_ID IN (SELECT Company_ID FROM RightCompany WHERE UserNo='clerk') "), std::string::npos) << q;
  EXPECT_EQ(q.find("RightWare"), std::string::npos) << q;

  loginAs("admin");  // a 全部 company row: no warehouse restriction at all
  EXPECT_EQ(vq::WarehouseListQuery(""),
            "SELECT CONVERT(char(12),Warehouse_No) As Warehouse_No, Warehouse_Na FROM WareHouse WHERE 1=1 ORDER BY Warehouse_no");

  loginAs("viewer");  // no company rights set up: the warehouse rights apply as usual
  EXPECT_NE(vq::WarehouseListQuery("").find("RightWare"), std::string::npos);

  state().ReportType = 32;
  loginAs("clerk");
  EXPECT_EQ(vq::CustomerListRights(), " AND Company_ID IN (SELECT Company_ID FROM RightCompany WHERE UserNo='clerk') ");
}

TEST_F(DataRights, PickListsRunOnTheDemoDatabaseAndHonourTheRights) {
  state().ReportType = 1;
  loginAs("admin");
  auto all = vq::ListLines(vq::WarehouseListQuery(""));
  loginAs("clerk");
  auto mine = vq::ListLines(vq::WarehouseListQuery(""));
  // The list columns are padded by CONVERT to char(12), char(15) and char(20), so the checks
  // compare fixed-width prefixes including trailing spaces.
  ASSERT_EQ(mine.size(), 2u);  // HD01 and ZC01
  EXPECT_GT(all.size(), mine.size());
  EXPECT_EQ(mine[0].substr(0, 12), "HD01        ");
  EXPECT_EQ(mine[1].substr(0, 12), "ZC01        ");

  auto suppliers = vq::ListLines(vq::SupplierListQuery());
  ASSERT_EQ(suppliers.size(), 3u);
  EXPECT_EQ(suppliers[0].substr(0, 15), "GYS00008       ");

  auto companies = vq::CompanyListLines();
  ASSERT_EQ(companies.size(), 2u);
  EXPECT_EQ(companies[0].substr(0, 20), "C01                 ");
  // The caption pads each header to a fixed width, with 12 and 22 spaces after the two headers.
  EXPECT_EQ(vq::CompanyListCaption(), "公司编号" + std::string(12, ' ') + "公司简称" + std::string(22, ' '));

  for (const std::string& line : vq::ListLines(vq::GoodsListQuery({}))) EXPECT_EQ(line.size() >= 17, true);
  loginAs("viewer");
  // Without any brand granted the goods list is empty. The second-customer list has no rights
  // condition, so it still returns rows.
  EXPECT_TRUE(vq::ListLines(vq::GoodsListQuery({})).empty());  // no brand granted: no goods
  EXPECT_FALSE(vq::ListLines(vq::SecCustomerListQuery("")).empty());
}

TEST_F(DataRights, CompanyRightTestsReRaiseWithTheirName) {
  std::string path = testing_support::makeDatabase("rights-nocompany", "CREATE TABLE T (a INT);");
  // Only Conn2 points at a database without RightCompany, so the two company-right tests read
  // through Conn2. Each raises a ComponentError whose source is Velquist.Database --> followed by
  // its own name and whose description names the missing table.
  state().Conn2 = std::shared_ptr<db::Connection>(db::openSqlite(path));
  state().UserNo = "clerk";
  for (auto [call, name] : {std::pair<bool (*)(), const char*>{vq::IsAllRightByCustomer, "IsAllRightByCustomer[1]"},
                            {vq::IsHaveCompanyRightSetting, "IsHaveCompanyRightSetting[1]"}}) {
    try {
      call();
      ADD_FAILURE() << "no error from " << name;
    } catch (const vq::ComponentError& e) {
      EXPECT_EQ(e.source(), std::string("Velquist.Database --> ") + name);
      EXPECT_NE(e.description().find("RightCompany"), std::string::npos);
    }
  }
}

}  // namespace
