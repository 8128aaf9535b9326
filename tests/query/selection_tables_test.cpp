// Selection tables on the embedded backend: how names are made, which tables a dialog's
// visible pages create, what a refill writes and that a report's IN (SELECT … FROM ##…) then
// matches exactly the picked keys.
#include "query/selection_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <regex>
#include <set>

#include "component/data_rights.h"
#include "component/database_routines.h"
#include "component/query_state.h"
#include "component/utilities.h"
#include "search/frm_search.h"
#include "support/database.h"

namespace {

using testing_support::query;
using vq::state;

// Passes every call to the real connection and keeps the texts of executed statements.
class RecordingConnection : public db::Connection {
 public:
  explicit RecordingConnection(std::shared_ptr<db::Connection> inner) : inner_(std::move(inner)) {}
  // Only statements sent through execute are kept; queries run through open, such as those of
  // rows(), are not, so the fill tests can compare the list exactly.
  std::vector<std::string> executed;

  // The text is stored before the call is passed on, so a statement that fails is still listed.
  void execute(const std::string& sql) override {
    executed.push_back(sql);
    inner_->execute(sql);
  }
  std::unique_ptr<db::Recordset> open(const std::string& sql, db::CursorType cursor) override {
    return inner_->open(sql, cursor);
  }
  void callProcedure(const std::string& name, std::vector<db::Parameter>& parameters) override {
    inner_->callProcedure(name, parameters);
  }
  std::string nativeText(const std::string& sql) override { return inner_->nativeText(sql); }
  int commandTimeout() const override { return inner_->commandTimeout(); }
  void setCommandTimeout(int seconds) override { inner_->setCommandTimeout(seconds); }
  bool isOpen() const override { return inner_->isOpen(); }
  void close() override { inner_->close(); }

 private:
  std::shared_ptr<db::Connection> inner_;
};

// Names "##Z1234" + 1, 2, 3 … in the order they are drawn.
void countingNames() {
  // The counter sits behind a shared_ptr so every copy of the draw function steps the same count:
  // draws come out 0.001, 0.002 …, which name building turns into 1, 2 …, and the fixed clock
  // "101234" supplies minute and second "1234".
  auto next = std::make_shared<int>(0);
  vq::SetSelectionNameSource({[next] { return ++*next / 1000.0; }, [] { return std::string("101234"); }});
}

class SelectionTables : public ::testing::Test {
 protected:
  void SetUp() override { connect(testing_support::demoDatabase()); }
  // Restoring the default name source keeps later tests, such as the one reading the real clock,
  // from inheriting a counting or fixed draw.
  void TearDown() override {
    vq::SetSelectionNameSource({});
    vq::resetState();
  }
  // Conn2 gets the same connection object as Conn, so code working through either sees the same
  // tables.
  static void connect(const std::string& path) {
    vq::resetState();
    state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(path));
    state().Conn2 = state().Conn;
  }
  // The query helper prints a header line, then one line per row, so an empty table reads as just
  // its column name and a newline.
  static std::string rows(const std::string& table) { return query(state().conn(), "SELECT * FROM " + table); }
};

// A name is "##Z" (without "##" when not global), the minute and second from the HHMMSS text, then
// the draw times 1000 rounded to nearest with ties to even: 0.9996 gives 999.6 and so 1000, and
// 0.0004 gives 0.
TEST(SelectionTablesName, IsMinuteSecondAndTheDrawRoundedHalfToEven) {
  struct Case {
    bool global;
    const char* hhmmss;
    double draw;
    const char* name;
  };
  // 0.0625 and 0.1875 are exact binary fractions, so 62.5 and 187.5 are true ties that test the
  // even rule rather than a rounding error of the double.
  const Case cases[] = {
      {true, "142538", 0.417, "##Z2538417"},  {true, "235959", 0.9996, "##Z59591000"},
      {true, "000000", 0.0004, "##Z00000"},   {true, "090705", 0.0625, "##Z070562"},  // 62.5 → 62
      {true, "090705", 0.1875, "##Z0705188"}, {false, "142538", 0.417, "Z2538417"},   // 187.5 → 188
  };
  for (const Case& c : cases)
    EXPECT_EQ(vq::SelectionTableName(c.global, c.hhmmss, c.draw), c.name) << c.hhmmss << " " << c.draw;
}

TEST(SelectionTablesName, SystemNamesFollowTheClockAndDiffer) {
  auto minuteSecond = [] {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX thread-safe form; only minutes and seconds are printed, matching
    // the four digits after "##Z".
    localtime_r(&now, &local);
    char text[8];
    std::strftime(text, sizeof text, "%M%S", &local);
    return std::string(text);
  };
  // Reading the clock before and after the burst lets the second tick over while the 200 names are
  // made; each name must then carry one of the two readings.
  std::string before = minuteSecond();
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) names.push_back(vq::NewSelectionTableName(true));
  std::string after = minuteSecond();

  // The draw group accepts 0 to 1000 without leading zeros, the range a draw times 1000 can round
  // to.
  const std::regex form("##Z([0-9]{4})(0|[1-9][0-9]{0,2}|1000)");
  std::set<std::string> distinct;
  for (const std::string& name : names) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, form)) << name;
    EXPECT_GE(name.size(), 8u);
    EXPECT_LE(name.size(), 11u);  // "##Z", minute and second, a draw of up to 1000
    EXPECT_TRUE(m[1] == before || m[1] == after) << name;
    // Only the draw part is collected, since most names share the same minute and second.
    distinct.insert(m[2]);
  }
  // Names made in one burst (as the dialog makes its seven) must not repeat one draw.
  EXPECT_GT(distinct.size(), 150u);
}

// Each case sets the visible pages and the customer page mode, then reads which state members got
// a fresh name and in what order; with countingNames the digit after "##Z1234" is that name's
// position in the draw sequence.
TEST_F(SelectionTables, VisiblePagesDecideWhichTablesAreMade) {
  struct Case {
    const char* layout;   // a report type's layout
    const char* visible;  // visible pages among 0..6
    const char* mode;
    // Cust Cust2 Ware Ware2 Supply Goods Company: the draw that named it, "-" when untouched
    const char* names;
  };
  const Case cases[] = {
      {"type 15", "012356", "", "1 - 2 - 3 4 -"},
      {"type 16, transfer-in and -out shops", "056", "TWO", "1 2 - - - 3 -"},
      {"type 8, warehouse transfers", "256", "", "- - 1 2 - 3 -"},
      {"type 14, warehouse beats transfers", "123456", "", "- - 1 - 2 3 4"},
      {"type 430, companies", "0456", "ONE", "1 - - - - 2 3"},
      {"type 31, no picker page", "", "", "- - - - - - -"},
  };
  static constexpr const char* kColumn[] = {"Customer_ID", "Customer_ID", "Warehouse_No", "Warehouse_No",
                                            "Supply_No",   "Goods_No",    "Company_ID"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    connect(testing_support::demoDatabase());
    auto& s = state();
    std::string* members[] = {&s.SelCustTable,   &s.SelCustTable2, &s.SelWareTable,   &s.SelWareTable2,
                              &s.SelSupplyTable, &s.SelGoodsTable, &s.SelCompanyTable};
    // The sentinel marks members that PrepareSelectionTables left alone, because those would
    // otherwise keep a name from an earlier run.
    for (std::string* m : members) *m = "##Zprevious";
    vq::frmSearch dialog;
    for (int page = 0; page < 7; ++page)
      dialog.TabSel.pages[page].visible = std::string(c.visible).find(char('0' + page)) != std::string::npos;
    dialog.customerPageMode = c.mode;
    // Set again for every case after connect, so the draws restart at 1 for each layout.
    countingNames();

    vq::PrepareSelectionTables(dialog);

    std::string names;
    for (std::string* m : members) {
      if (!names.empty()) names += ' ';
      // substr(7) drops "##Z1234", leaving only the draw number.
      names += *m == "##Zprevious" ? "-" : m->substr(7);
    }
    EXPECT_EQ(names, c.names);
    for (int i = 0; i < 7; ++i) {
      if (*members[i] == "##Zprevious") continue;
      // A new table is empty and has its kind's key column, so its text is the header alone.
      EXPECT_EQ(rows(*members[i]), std::string(kColumn[i]) + "\n") << *members[i];
    }
  }
}

TEST_F(SelectionTables, ARepeatedNameKeepsTheFirstTableAndFailsSilently) {
  // A fixed draw of 0.5 gives 500 every time, so every table is asked for under "##Z1234500".
  vq::SetSelectionNameSource({[] { return 0.5; }, [] { return std::string("101234"); }});
  vq::frmSearch dialog;  // type 15: shops, warehouses, suppliers, goods
  dialog.TabSel.pages[vq::kPageCompany].visible = false;

  EXPECT_NO_THROW(vq::PrepareSelectionTables(dialog));

  const auto& s = state();
  // Each member still records the repeated name, although only one table was made under it.
  for (const std::string& name : {s.SelCustTable, s.SelWareTable, s.SelSupplyTable, s.SelGoodsTable})
    EXPECT_EQ(name, "##Z1234500");
  EXPECT_EQ(rows("##Z1234500"), "Customer_ID\n");  // the warehouse, supplier and goods tables were refused
}

TEST_F(SelectionTables, CreationRecreatesATableOfTheDatabaseAndTheDialogDropsOnlyThose) {
  // Z1234 already exists with a stale row; finding it empty after creation shows the table was
  // dropped and made again, not reused.
  connect(testing_support::makeDatabase(
      "selection-drop", "CREATE TABLE Customer (Customer_ID VARCHAR(10) COLLATE TSQL_CI);"
                        "CREATE TABLE Warehouse (Warehouse_No VARCHAR(8) COLLATE TSQL_CI);"
                        "CREATE TABLE Z1234 (Customer_ID VARCHAR(10));"
                        "INSERT INTO Z1234 VALUES ('stale');"));
  auto& s = state();
  s.SelCustTable = "Z1234";  // a name without "##" lives in the database itself
  s.SelWareTable = "##Z1234500";
  vq::CreateSelectionTable(vq::kSelectCustomer, s.SelCustTable);
  vq::CreateSelectionTable(vq::kSelectWarehouse, s.SelWareTable);
  vq::CreateSelectionTable(9, "##Z12349");  // no such kind: nothing is made
  EXPECT_EQ(rows("Z1234"), "Customer_ID\n");
  // Reading a table that was never made raises an error, which is how the test shows kind 9
  // created nothing.
  EXPECT_THROW(rows("##Z12349"), std::exception);

  vq::DropSelectionTables();

  EXPECT_FALSE(vq::TableExists("Z1234"));
  // The catalogue of the database does not list ## tables: they stay until the connection closes.
  EXPECT_EQ(rows("##Z1234500"), "Warehouse_No\n");
}

TEST_F(SelectionTables, CreationWithoutAConnectionIsPassedOver) {
  // After resetState there is no connection at all; creation must then do nothing rather than
  // throw.
  vq::resetState();
  EXPECT_NO_THROW(vq::CreateSelectionTable(vq::kSelectCustomer, "##Z12341"));
}

TEST_F(SelectionTables, FillWritesOneInsertPerPickWithTheKeyQuoted) {
  // Wrapping the state's connection exposes every statement the selection code executes.
  auto recording = std::make_shared<RecordingConnection>(state().Conn);
  state().Conn = recording;
  vq::CreateSelectionTable(vq::kSelectCustomer, "##Z12341");
  vq::CreateSelectionTable(vq::kSelectCompany, "##Z12342");
  // The CREATE statements are cleared so that the expected list holds only what the fills write.
  recording->executed.clear();

  vq::ListBox picked;
  // The code is padded to 12 bytes but the key width is 10, so the key is the first 10 bytes
  // trimmed; the apostrophe in the shop name lies past the width and never reaches the statement.
  picked.addItem(vq::PadRightBytes("PF0002", 12) + "O'Neil 专柜");
  picked.addItem(vq::PadRightBytes("O'B001", 12) + "奥比");
  EXPECT_TRUE(vq::FillSelectionTable("##Z12341", picked, 10, " (Customer_ID)"));
  // The first line of the company list is its caption and is skipped, so only one INSERT follows
  // the DELETE.
  std::vector<std::string> companies = {vq::CompanyListCaption(),
                                        vq::PadRightBytes("VQ-NORTH-TRADE-0001", 20) + "北辰贸易"};
  EXPECT_TRUE(vq::FillSelectionTable("##Z12342", vq::MoverLines{companies}, 20, " (Company_ID)"));

  // Each fill empties its table with DELETE first, then inserts one row per pick; an apostrophe in
  // a key is doubled, and the column-list argument follows the table name as given.
  const std::vector<std::string> expected = {
      "DELETE FROM ##Z12341",
      "INSERT INTO ##Z12341 (Customer_ID) VALUES ('PF0002') ",
      "INSERT INTO ##Z12341 (Customer_ID) VALUES ('O''B001') ",
      "DELETE FROM ##Z12342",
      "INSERT INTO ##Z12342 (Company_ID) VALUES ('VQ-NORTH-TRADE-0001') ",
  };
  EXPECT_EQ(recording->executed, expected);
  EXPECT_EQ(rows("##Z12341"), "Customer_ID\nPF0002\nO'B001\n");
}

TEST_F(SelectionTables, ListsWithoutPicksLeaveTheTableAsItWas) {
  auto recording = std::make_shared<RecordingConnection>(state().Conn);
  state().Conn = recording;
  vq::CreateSelectionTable(vq::kSelectCompany, "##Z12341");
  std::vector<std::string> two = {vq::CompanyListCaption(), vq::PadRightBytes("C01", 20) + "雅韵"};
  // Without the column-list argument the key still lands in the table's single column.
  ASSERT_TRUE(vq::FillSelectionTable("##Z12341", vq::MoverLines{two}, 20));
  recording->executed.clear();

  std::vector<std::string> captionOnly = {vq::CompanyListCaption()};
  std::vector<std::string> none;
  // A list with only the caption, an empty list and an empty ListBox all count as no picks: the
  // fill returns false and sends not even the DELETE, so earlier contents stay.
  EXPECT_FALSE(vq::FillSelectionTable("##Z12341", vq::MoverLines{captionOnly}, 20));
  EXPECT_FALSE(vq::FillSelectionTable("##Z12341", vq::MoverLines{none}, 20));
  EXPECT_FALSE(vq::FillSelectionTable("##Z12341", vq::ListBox{}, 20));

  EXPECT_TRUE(recording->executed.empty());
  EXPECT_EQ(rows("##Z12341"), "Company_ID\nC01\n");  // the caption row never became a key
}

// The key is the first width bytes of the line in the code page, with trailing blanks trimmed.
TEST_F(SelectionTables, KeysAreTheLeadingCodePageBytesTrimmed) {
  struct Case {
    const char* what;
    int kind;
    int width;
    std::vector<std::string> lines;
    const char* rows;
  };
  // For "A上海南京路店" at width 10, A takes one byte and 上海南京 eight, so 路 would need bytes 10 and 11
  // and is dropped, giving "A上海南京".
  const Case cases[] = {
      {"shop codes, names of any width", vq::kSelectCustomer, 10,
       {vq::PadRightBytes("PF0002", 12) + "O'Neil 专柜", vq::PadRightBytes("DLZZ000004", 12) + "上海南京路旗舰店",
        vq::PadRightBytes("S1", 12) + "店"},
       "Customer_ID\nPF0002\nDLZZ000004\nS1\n"},
      {"Chinese in the code part", vq::kSelectCustomer, 10,
       {"上海南京路店二号", "A上海南京路店", vq::PadRightBytes("店01", 12) + "店"},
       // 10 bytes are five characters; a character the width would cut in half is left out
       "Customer_ID\n上海南京路\nA上海南京\n店01\n"},
      {"a warehouse code as wide as the key", vq::kSelectWarehouse, 8, {"WLDC0001网络电商仓", "ZC01    总仓"},
       "Warehouse_No\nWLDC0001\nZC01\n"},
      {"goods shorter than 15 bytes, picked twice", vq::kSelectGoods, 15,
       {vq::PadRightBytes("25S-TX-0001", 17) + "雅韵新款修身T恤", vq::PadRightBytes("25S-TX-0001", 17) + "雅韵"},
       "Goods_No\n25S-TX-0001\n25S-TX-0001\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own table, ##Z12341 to ##Z12344, so rows from one case cannot show up in
    // another.
    std::string name = "##Z1234" + std::to_string(++n);
    vq::CreateSelectionTable(c.kind, name);
    // The goods picked twice yield two equal rows: a fill writes every pick and does not remove
    // duplicates.
    ASSERT_TRUE(vq::FillSelectionTable(name, c.lines, c.width));
    EXPECT_EQ(rows(name), c.rows);
  }
}

TEST_F(SelectionTables, MembershipMatchesExactlyThePickedShopsAndGoods) {
  // With counting names the tables are ##Z12341 onward; the default dialog shows the shop and
  // goods pages.
  countingNames();
  vq::frmSearch dialog;  // shops and goods visible
  dialog.customerPageMode = "ONE";
  vq::PrepareSelectionTables(dialog);
  const auto& s = state();

  // CONVERT to char(12) pads each shop code to 12 bytes, the same layout a picked line has, so
  // width 10 cuts the key out.
  dialog.listSelCust.setItems(vq::ListLines(
      "SELECT CONVERT(char(12),Customer_ID) As Customer_ID, Abbrev FROM Customer "
      "WHERE Customer_ID IN ('PF0002','JMXM0003','DLZZ000004') ORDER BY Customer_ID"));
  ASSERT_EQ(dialog.listSelCust.listCount(), 3);
  ASSERT_TRUE(vq::FillSelectionTable(s.SelCustTable, dialog.listSelCust, 10, " (Customer_ID)"));
  const std::string byTable = query(state().conn(),
                                    "SELECT Customer_ID, count(*) AS n FROM Orders WHERE 1=1 and [Orders].Customer_ID IN "
                                    "(SELECT Customer_ID FROM " + s.SelCustTable + " ) GROUP BY Customer_ID ORDER BY Customer_ID");
  const std::string byKeys = query(state().conn(),
                                   "SELECT Customer_ID, count(*) AS n FROM Orders WHERE Customer_ID IN "
                                   "('PF0002','JMXM0003','DLZZ000004') GROUP BY Customer_ID ORDER BY Customer_ID");
  // Four lines are the header and one per shop, so every picked shop has orders and the comparison
  // is not trivially empty.
  EXPECT_EQ(std::count(byKeys.begin(), byKeys.end(), '\n'), 4) << byKeys;
  EXPECT_EQ(byTable, byKeys);

  // The next run with one shop: the table holds that shop only.
  dialog.listSelCust.setItems({vq::PadRightBytes("JMXM0003", 12) + "厦门"});
  // The refill deletes the three earlier rows first, so the table holds only the new pick.
  ASSERT_TRUE(vq::FillSelectionTable(s.SelCustTable, dialog.listSelCust, 10, " (Customer_ID)"));
  EXPECT_EQ(rows(s.SelCustTable), "Customer_ID\nJMXM0003\n");

  std::vector<std::string> goods = vq::ListLines(vq::GoodsListQuery({}));
  ASSERT_GE(goods.size(), 3u);
  dialog.ListSelProduct.setItems({goods[0], goods[2]});
  ASSERT_TRUE(vq::FillSelectionTable(s.SelGoodsTable, dialog.ListSelProduct, 15));
  // SelectionKey yields the same trimmed key the fill stored, so the literal IN list matches what
  // the table holds.
  const std::string code0 = vq::SelectionKey(goods[0], 15), code2 = vq::SelectionKey(goods[2], 15);
  const std::string goodsByTable = query(state().conn(),
                                         "SELECT Goods_No, count(*) AS n FROM OrderGoods WHERE 1=1 AND "
                                         "[OrderGoods].Goods_No IN (SELECT Goods_No FROM " + s.SelGoodsTable +
                                             " ) GROUP BY Goods_No ORDER BY Goods_No");
  const std::string goodsByKeys = query(state().conn(),
                                        "SELECT Goods_No, count(*) AS n FROM OrderGoods WHERE Goods_No IN ('" + code0 +
                                            "','" + code2 + "') GROUP BY Goods_No ORDER BY Goods_No");
  // Three lines are the header and both picked goods.
  EXPECT_EQ(std::count(goodsByKeys.begin(), goodsByKeys.end(), '\n'), 3) << goodsByKeys;
  EXPECT_EQ(goodsByTable, goodsByKeys);
}

TEST_F(SelectionTables, AnApostropheInAKeyStillMatchesItsDocuments) {
  // A1 and A3 carry O'B01, A3 with a trailing blank; A2 and A4 lack the apostrophe or the leading
  // O and must stay out.
  connect(testing_support::makeDatabase(
      "selection-apostrophe", "CREATE TABLE Customer (Customer_ID VARCHAR(10) COLLATE TSQL_CI);"
                              "CREATE TABLE Orders (OrderID VARCHAR(20) COLLATE TSQL_CI, Customer_ID VARCHAR(10) COLLATE TSQL_CI);"
                              "INSERT INTO Orders VALUES ('A1','O''B01'),('A2','OB01'),('A3','O''B01 '),('A4','B01');"));
  vq::CreateSelectionTable(vq::kSelectCustomer, "##Z12341");
  // The INSERT text doubles the apostrophe, so the stored key is O'B01 itself and compares equal
  // to the orders' values.
  ASSERT_TRUE(vq::FillSelectionTable("##Z12341", std::vector<std::string>{vq::PadRightBytes("O'B01", 12) + "奥比"}, 10));
  // Trailing blanks do not count in comparisons, as on the server.
  EXPECT_EQ(query(state().conn(), "SELECT OrderID FROM Orders WHERE 1=1 and [Orders].Customer_ID IN "
                                  "(SELECT Customer_ID FROM ##Z12341 ) ORDER BY OrderID"),
            "OrderID\nA1\nA3\n");
}

}  // namespace
