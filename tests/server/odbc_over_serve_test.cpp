// The production driver stack end to end: the component's ODBC backend, unixODBC and FreeTDS
// (tdsodbc) talking to `velquist serve` on the demo database. The component's own statements
// (a report of every builder family, the wizards, the dialog's pick lists, the catalogue
// procedures, the selection tables) give byte for byte what the embedded backend gives; values
// of every kind the component reads come back exact; the command time-out, cancel and a wrong
// password behave as against a host's server; and `velquist doctor` passes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "component/database_routines.h"
#include "component/query_state.h"
#include "component/utilities.h"
#include "platform/db/error.h"
#include "platform/db/odbc/odbc_connection.h"
#include "query/selection_tables.h"
#include "search/selection_table_setup.h"
#include "server/serve_process.h"
#include "support/database.h"
#include "support/velquist_run.h"
#include "support/workbook.h"

namespace {

using testing_support::query;
using testing_support::Result;
using testing_support::ServeProcess;
using testing_support::velquist;

// The server of one test suite (ctest runs every test in a process of its own, so this is one
// server per test there, and one for the whole suite when the binary runs alone).
class OdbcOverServe : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new ServeProcess(testing_support::demoDatabase()); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  static std::string connectionString(const ServeProcess& server) {
    return "Driver=FreeTDS;Server=127.0.0.1;Port=" + std::to_string(server.port()) + ";Database=" +
           server.database() + ";UID=" + testing_support::kServeUser + ";TDS_Version=7.4;ClientCharset=UTF-8";
  }
  static std::string connectionString() { return connectionString(*server_); }
  static std::unique_ptr<db::OdbcConnection> connect(const ServeProcess& server) {
    return db::openOdbc({connectionString(server), testing_support::kServePassword});
  }
  static std::unique_ptr<db::OdbcConnection> connect() { return connect(*server_); }

  // The velquist command once over the server (the password from the environment, as a script
  // passes it) and once on the database file, with the same arguments after the connection.
  struct Both {
    Result server;
    Result embedded;
  };
  static Both overBoth(const std::string& command, const std::vector<std::string>& arguments,
                       const std::string& db = testing_support::demoDatabase()) {
    std::vector<std::string> overServer{command, "--odbc", connectionString()}, direct{command, "--db", db};
    overServer.insert(overServer.end(), arguments.begin(), arguments.end());
    direct.insert(direct.end(), arguments.begin(), arguments.end());
    ::setenv("VELQUIST_ODBC_PASSWORD", testing_support::kServePassword, 1);
    Both both;
    both.server = velquist(overServer);
    ::unsetenv("VELQUIST_ODBC_PASSWORD");
    both.embedded = velquist(direct);
    return both;
  }

  static ServeProcess* server_;
};

ServeProcess* OdbcOverServe::server_ = nullptr;

size_t lines(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\n')); }

// Every output field the report type offers the user, comma-separated, so that every catalogue
// expression of the type travels through the server.
std::string everyField(int type, const std::string& user) {
  Result r = velquist({"fields", "--db", testing_support::demoDatabase(), "--type", std::to_string(type), "--user", user});
  EXPECT_EQ(r.code, 0) << r.err;
  std::string fields;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) fields += (fields.empty() ? "" : ",") + line.substr(0, line.find('\t'));
  return fields;
}

// ---- reports and wizards of every builder family ----

struct ReportCase {
  const char* name;
  const char* command;  // "report" or "wizard"
  int type;
  const char* user;
  std::vector<std::string> actions;  // --sizes, picks, dates … (reports add every offered field)
};

std::ostream& operator<<(std::ostream& os, const ReportCase& c) { return os << c.name; }

class OdbcOverServeReports : public OdbcOverServe, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(OdbcOverServeReports, GiveTheEmbeddedBackendsRowsByteForByte) {
  const ReportCase& c = GetParam();
  std::vector<std::string> arguments{"--type", std::to_string(c.type), "--user", c.user};
  if (std::string(c.command) == "report") arguments.insert(arguments.end(), {"--fields", everyField(c.type, c.user)});
  arguments.insert(arguments.end(), c.actions.begin(), c.actions.end());
  arguments.insert(arguments.end(), {"--output", "tsv"});
  Both r = overBoth(c.command, arguments);
  ASSERT_EQ(r.embedded.code, 0) << r.embedded.err;
  ASSERT_EQ(r.server.code, 0) << r.server.err;
  EXPECT_GT(lines(r.embedded.out), 1u) << "a case without rows shows nothing: " << r.embedded.out;
  EXPECT_TRUE(r.server.out == r.embedded.out) << "over the server " << lines(r.server.out) << " lines, embedded "
                                              << lines(r.embedded.out) << "; first lines over the server:\n"
                                              << r.server.out.substr(0, 600) << "\nembedded:\n"
                                              << r.embedded.out.substr(0, 600);
  EXPECT_EQ(r.server.err, r.embedded.err);
}

// One or two representative types per builder family, with size columns on and off where the
// family has them, picks that go through the selection tables, a restricted user whose rights
// clauses go to the server, and the two wizards with their ## work tables.
INSTANTIATE_TEST_SUITE_P(
    EveryBuilderFamily, OdbcOverServeReports,
    ::testing::Values(
        ReportCase{"OrdersWithSizesForTwoPickedShops", "report", 1, "clerk",
                   {"--sizes", "on", "--pick", "listSelCust=JMHZ0001,JMNB0002"}},
        ReportCase{"PurchasesOfPickedSuppliersAndCompany", "report", 3, "admin",
                   {"--sizes", "off", "--pick", "ListSelSupply=GYS001,GYS00008", "--pick", "ctlCompany=C01"}},
        ReportCase{"WarehouseDeliveriesWithSizesFromPickedWarehouses", "report", 10, "clerk",
                   {"--sizes", "on", "--pick", "ListSelWareHouse=ZC01,HD01"}},
        ReportCase{"BoxesWithoutSizes", "report", 60, "admin", {"--sizes", "off"}},
        ReportCase{"ShopReceiptsWithSizes", "report", 23, "admin", {"--sizes", "on", "--pick", "listSelCust=SH0001,SH0002"}},
        ReportCase{"ShopChecksWithoutSizes", "report", 21, "clerk", {"--sizes", "off"}},
        ReportCase{"Prices", "report", 40, "admin", {}},
        ReportCase{"PriceAdjustmentsBySize", "report", 160, "clerk", {"--sizes", "on"}},
        ReportCase{"PaymentsInADateRange", "report", 27, "clerk",
                   {"--set", "chk_DeliverDate=1", "--set", "DTDeliver(0)=2025-03-01", "--set", "DTDeliver(1)=2025-08-31"}},
        ReportCase{"VipMembers", "report", 34, "admin", {}},
        ReportCase{"GoodsWithSizes", "report", 35, "clerk", {"--sizes", "on"}},
        ReportCase{"PackingListSplit", "wizard", 80, "admin",
                   {"--pick", "CtlWarehouse1=ZC01,HB001", "--set", "optPost=1", "--fields", "包装单号,货号,尺码,数量",
                    "--run", "--result", "2"}},
        ReportCase{"TokenCoilsOfAShop", "wizard", 250, "clerk", {"--pick", "CtlCustomer1=JMHZ0001", "--run"}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// The Excel export runs its own, lower-cased form of the statement: over the server the
// workbook holds the same cells, with the same number, date and text formats.
TEST_F(OdbcOverServe, TheWorkbookOfAReportIsTheEmbeddedOne) {
  struct Case {
    int type;
    const char* user;
    std::vector<std::string> actions;
  };
  const Case cases[] = {
      {1, "admin", {"--fields", "店铺编号,店铺名称,订单日期,订货类型,数量,订货金额", "--sizes", "on", "--pick",
                    "listSelCust=JMHZ0001,PF0002"}},
      {27, "admin", {"--fields", everyField(27, "admin")}},
  };
  const std::string base = ::testing::TempDir() + "odbc-over-serve-" + std::to_string(::getpid());
  const std::string overServer = testing_support::removeAtExit(base + "-server.xlsx");
  const std::string direct = testing_support::removeAtExit(base + "-embedded.xlsx");
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type));
    std::vector<std::string> arguments{"report", "--type", std::to_string(c.type), "--user", c.user};
    arguments.insert(arguments.end(), c.actions.begin(), c.actions.end());
    arguments.insert(arguments.end(), {"--output", "xlsx", "--force", "--out"});
    std::vector<std::string> server = arguments, embedded = arguments;
    server.insert(server.begin() + 1, {"--odbc", connectionString()});
    server.push_back(overServer);
    embedded.insert(embedded.begin() + 1, {"--db", testing_support::demoDatabase()});
    embedded.push_back(direct);
    ::setenv("VELQUIST_ODBC_PASSWORD", testing_support::kServePassword, 1);
    Result r = velquist(server);
    ::unsetenv("VELQUIST_ODBC_PASSWORD");
    ASSERT_EQ(r.code, 0) << r.err;
    r = velquist(embedded);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::vector<std::string>> facts = {testing_support::dumpWorkbook(overServer),
                                                         testing_support::dumpWorkbook(direct)};
    EXPECT_GT(testing_support::factsStartingWith(facts[1], "cell\t").size(), 50u);
    EXPECT_EQ(facts[0], facts[1]);
  }
}

// ---- the dialog's pick lists ----

// The query dialog as it loads (every pick list, combo and caption filled through the server's
// rights-filtered queries), and after filter combos refill the shop and goods lists.
TEST_F(OdbcOverServe, TheDialogsPickListsAreTheEmbeddedOnes) {
  struct Case {
    int type;
    const char* user;
    std::vector<std::string> actions;
  };
  const Case cases[] = {
      {1, "clerk", {}},
      {1, "admin", {"--set", "cboRegion=华东", "--set", "cmbProduct(4)=URBANFOX"}},
      {3, "clerk", {}},
      {10, "admin", {"--set", "CboWHregion=华北"}},
      {23, "clerk", {}},
      {34, "admin", {}},
      {40, "clerk", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + " for " + c.user);
    std::vector<std::string> arguments{"--type", std::to_string(c.type), "--user", c.user};
    arguments.insert(arguments.end(), c.actions.begin(), c.actions.end());
    arguments.push_back("--dump");
    Both r = overBoth("dialog", arguments);
    ASSERT_EQ(r.embedded.code, 0) << r.embedded.err;
    ASSERT_EQ(r.server.code, 0) << r.server.err;
    EXPECT_GT(std::count(r.embedded.out.begin(), r.embedded.out.end(), '\n'), 20);
    EXPECT_EQ(r.server.out, r.embedded.out);
  }
}

// "默认" saves the chosen fields as the type's default set in TmpQuery, creating the table on a
// database that lacks it; through the server the table, its rows and the next dialog's chosen
// list are what the embedded backend makes of the same clicks.
TEST_F(OdbcOverServe, TheDefaultFieldSetIsSavedAndLoadedThroughTheServer) {
  const std::string overServer = testing_support::copyDatabase(testing_support::demoDatabase(), "defaults-server.db",
                                                               "DROP TABLE TmpQuery;");
  const std::string direct = testing_support::copyDatabase(testing_support::demoDatabase(), "defaults-embedded.db",
                                                           "DROP TABLE TmpQuery;");
  ServeProcess server(overServer);
  auto run = [&](bool viaServer, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin() + 1, {viaServer ? "--odbc" : "--db", viaServer ? connectionString(server) : direct});
    ::setenv("VELQUIST_ODBC_PASSWORD", testing_support::kServePassword, 1);
    Result r = velquist(arguments);
    ::unsetenv("VELQUIST_ODBC_PASSWORD");
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
  };
  const std::vector<std::string> save{"dialog", "--type", "34", "--user", "admin", "--fields", "VIP卡号,姓名,电话",
                                      "--click", "cmddefault", "--dump"};
  const std::vector<std::string> load{"dialog", "--type", "34", "--user", "clerk", "--dump"};
  const std::vector<std::string> table{"sql", "SELECT Lst_No, Fld_Name, Fld_Size, Ord_Lst FROM TmpQuery ORDER BY Ord_Lst"};
  EXPECT_EQ(run(true, save), run(false, save));
  const std::string saved = run(false, table);
  EXPECT_EQ(run(true, table), saved);
  EXPECT_EQ(lines(saved), 4u) << saved;
  const std::string loaded = run(false, load);
  EXPECT_EQ(run(true, load), loaded);
  EXPECT_NE(loaded.find("control\tListSelOutPutFileds\t\tenabled\t\nentry\tVIP卡号\nentry\t姓名\nentry\t电话\n"),
            std::string::npos)
      << loaded;
}

// ---- catalogue procedures and the statements of the component's routines ----

TEST_F(OdbcOverServe, CatalogueQueriesAndHostProceduresAnswerAsTheEmbeddedBackend) {
  auto server = connect();
  auto embedded = db::openSqlite(testing_support::demoDatabase());
  const char* statements[] = {
      // ColumnExists: a column that is there, one that is not, a table that is not.
      "SP_COLUMNS @Table_Name='Orders',@Column_Name='Order_Date' ",
      "SP_COLUMNS @Table_Name='Goods',@Column_Name='GoodsType' ",
      "SP_COLUMNS @Table_Name='Goods',@Column_Name='NoSuchColumn' ",
      "SP_COLUMNS @Table_Name='NoSuchTable',@Column_Name='Goods_No' ",
      // TableExists: a user table, in another letter case, and a ## table (never listed).
      "SELECT [name] FROM sysobjects WHERE Xtype='U' and [name]='TmpQuery' ",
      "SELECT [name] FROM sysobjects WHERE Xtype='U' and [name]='customer' ",
      "SELECT [name] FROM sysobjects WHERE Xtype='U' and [name]='##Z0000' ",
      // The server's date, the rights checks and the module rights.
      "SELECT CONVERT(varchar(10),GETDATE(),120)",
      "SELECT * FROM RightCust WHERE UserNo='clerk' And Customer_ID='全部' ",
      "SELECT COUNT(*) FROM [RightCompany] WHERE UserNo='clerk'",
      "SELECT * FROM RightAdd WHERE UserNo='clerk' AND ModuleID='AllowToExcel'",
      "SELECT * FROM ModuleGroup WHERE ModuleID='AllowToExcel'",
      "SELECT * FROM TmpQuery WHERE Lst_No=1",
      // Size names of the size columns.
      "SELECT * FROM DictSize ORDER BY Size_Class, FieldName",
  };
  for (const char* statement : statements) {
    SCOPED_TRACE(statement);
    EXPECT_EQ(query(*server, statement), query(*embedded, statement));
  }

  // GetSizeCount's output parameter, as the size columns ask for it.
  for (long long posted : {0, 1}) {
    db::Command overServer(*server, "GetSizeCount"), direct(*embedded, "GetSizeCount");
    for (db::Command* cmd : {&overServer, &direct})
      cmd->set("@SizeCount", db::Value::integer(0), db::ParameterDirection::Output).set("@Posted", db::Value::integer(posted)).execute();
    EXPECT_EQ(overServer.get("@SizeCount").kind(), db::Value::Kind::Integer);
    EXPECT_EQ(overServer.get("@SizeCount").toInt(), direct.get("@SizeCount").toInt());
    EXPECT_GT(overServer.get("@SizeCount").toInt(), 0);
  }
  // p_SetAndGet_Options reading the installation's options, a missing one included.
  for (const char* name : {"EnableMaterialPrice", "DayBefore", "ShowPriceOfSH", "NoSuchOption"}) {
    SCOPED_TRACE(name);
    db::Command overServer(*server, "p_SetAndGet_Options"), direct(*embedded, "p_SetAndGet_Options");
    for (db::Command* cmd : {&overServer, &direct})
      cmd->set("@IsSet", db::Value::integer(0))
          .set("@Name", db::Value::text(name))
          .set("@Data", db::Value::text(""), db::ParameterDirection::InputOutput)
          .execute();
    EXPECT_EQ(overServer.get("@Data").isNull(), direct.get("@Data").isNull());
    EXPECT_EQ(overServer.get("@Data").toText(), direct.get("@Data").toText());
  }
}

// An option written through the server (Chinese, an apostrophe) is what the database file then
// holds and what the server reads back.
TEST_F(OdbcOverServe, AnOptionSetThroughTheServerIsStoredAndReadBackExactly) {
  const std::string db = testing_support::copyDatabase(testing_support::demoDatabase(), "options-over-serve.db", "");
  ServeProcess server(db);
  auto conn = connect(server);
  const std::string value = "上海 O'Neil 专柜";
  db::Command set(*conn, "p_SetAndGet_Options");
  set.set("@IsSet", db::Value::integer(1)).set("@Name", db::Value::text("ReportFooter")).set("@Data", db::Value::text(value));
  set.execute();
  auto file = db::openSqlite(db);
  for (db::Connection* reader : {static_cast<db::Connection*>(conn.get()), file.get()}) {
    db::Command get(*reader, "p_SetAndGet_Options");
    get.set("@IsSet", db::Value::integer(0))
        .set("@Name", db::Value::text("ReportFooter"))
        .set("@Data", db::Value::text(""), db::ParameterDirection::InputOutput)
        .execute();
    EXPECT_EQ(get.get("@Data").toText(), value);
  }
}

// The selection tables the dialog makes on the host's connection: made and filled through the
// server with the component's own routines, seen by another connection as on the server, with
// the key column the embedded backend gives them, and gone with the connection that made them.
TEST_F(OdbcOverServe, SelectionTablesAreMadeFilledAndSeenThroughTheServer) {
  vq::resetState();
  std::shared_ptr<db::Connection> host(connect());
  vq::state().Conn = host;
  vq::state().Conn2 = host;
  auto embedded = db::openSqlite(testing_support::demoDatabase());
  struct Case {
    int kind;
    const char* name;
    std::vector<std::string> lines;
    int width;
    const char* columns;
  };
  const Case cases[] = {
      {vq::kSelectCustomer, "##Z7001", {vq::PadRightBytes("SH0001", 12) + "上海店", vq::PadRightBytes("O'B001", 12) + "奥比"},
       10, " (Customer_ID)"},
      {vq::kSelectWarehouse, "##Z7002", {vq::PadRightBytes("ZC01", 12) + "总仓"}, 8, ""},
      {vq::kSelectSupplier, "##Z7003", {vq::PadRightBytes("GYS001", 15) + "宁波织造有限公司"}, 10, " (Supply_No)"},
      {vq::kSelectGoods, "##Z7004", {vq::PadRightBytes("25A-CS-0122", 17) + "雅韵宽松衬衫"}, 15, ""},
      {vq::kSelectCompany, "##Z7005", {"公司编号", vq::PadRightBytes("C01", 20) + "雅韵总公司"}, 20, " (Company_ID)"},
  };
  auto other = connect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vq::CreateSelectionTable(c.kind, c.name);
    if (c.kind == vq::kSelectCompany)
      ASSERT_TRUE(vq::FillSelectionTable(c.name, vq::MoverLines{c.lines}, c.width, c.columns));
    else
      ASSERT_TRUE(vq::FillSelectionTable(c.name, c.lines, c.width, c.columns));
    // The same table on the embedded backend, for its column and rows.
    std::string seen = query(*other, std::string("SELECT * FROM ") + c.name);
    vq::state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
    vq::CreateSelectionTable(c.kind, c.name);
    if (c.kind == vq::kSelectCompany) vq::FillSelectionTable(c.name, vq::MoverLines{c.lines}, c.width, c.columns);
    else vq::FillSelectionTable(c.name, c.lines, c.width, c.columns);
    EXPECT_EQ(seen, query(vq::state().conn(), std::string("SELECT * FROM ") + c.name));
    EXPECT_GT(lines(seen), 1u) << seen;
    vq::state().Conn = host;
  }
  EXPECT_EQ(query(*other, "SELECT Customer_ID, Customer_Na FROM Customer WHERE Customer_ID IN (SELECT Customer_ID FROM "
                          "##Z7001 ) ORDER BY Customer_ID"),
            "Customer_ID\tCustomer_Na\nSH0001\t上海店\n");
  vq::state().Conn.reset();
  vq::state().Conn2.reset();
  host->close();
  host.reset();
  // The server drops them when it has seen the disconnect, a moment after the client left.
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    try {
      other->open("SELECT * FROM ##Z7001");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } catch (const db::DatabaseError&) {
      gone = true;
    }
  }
  EXPECT_TRUE(gone) << "the tables go with their connection";
  vq::resetState();
}

// ---- values of every kind the component reads ----

// Written through the server as the component writes (literals in statements), read back
// through the server and from the database file: the same text and the same kinds.
TEST_F(OdbcOverServe, ValuesRoundTripExactly) {
  const std::string db = testing_support::makeDatabase(
      "round-trip.db",
      "CREATE TABLE RoundTrip (k INT, n NVARCHAR(40) COLLATE TSQL_CI, v VARCHAR(40) COLLATE TSQL_CI, m MONEY, "
      "d DECIMAL(18,4), p NUMERIC(8,2), f FLOAT, t DATETIME, b BIT, i BIGINT);");
  ServeProcess server(db);
  auto conn = connect(server);
  const char* rows[] = {
      "INSERT INTO RoundTrip VALUES (1, '杭州国贸加盟店 O''Neil', '男装衬衫 XL', 12345.6789, -0.0001, 0.8, 2.5, "
      "'2025-03-01 23:59:59', 1, 5000000000)",
      "INSERT INTO RoundTrip VALUES (2, '', '', 0, 1234567.1234, -99.99, 0.001, '1900-01-01 00:00:00', 0, -1)",
      "INSERT INTO RoundTrip VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
      "INSERT INTO RoundTrip VALUES (4, '繁體字 ＡＢＣ ①', '羽绒服（长款）', 1234567.89, 99999999.9999, 999999.99, -1e-10, "
      "'2079-06-06 23:59:00', 1, 0)",
  };
  for (const char* row : rows) conn->execute(row);
  const std::string select = "SELECT * FROM RoundTrip ORDER BY k";
  const std::string expected =
      "k\tn\tv\tm\td\tp\tf\tt\tb\ti\n"
      "1\t杭州国贸加盟店 O'Neil\t男装衬衫 XL\t12345.6789\t-0.0001\t0.8\t2.5\t2025-03-01 23:59:59\t1\t5000000000\n"
      "2\t\t\t0\t1234567.1234\t-99.99\t0.001\t1900-01-01 00:00:00\t0\t-1\n"
      "3\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\n"
      "4\t繁體字 ＡＢＣ ①\t羽绒服（长款）\t1234567.89\t99999999.9999\t999999.99\t-0.0000000001\t2079-06-06 23:59:00\t1\t0\n";
  auto embedded = db::openSqlite(db);
  EXPECT_EQ(query(*embedded, select), expected) << "as stored";
  EXPECT_EQ(query(*conn, select), expected) << "as read through the server";

  // NULL and empty text stay apart, and each value keeps the kind the component's readers see.
  auto overServer = conn->open(select, db::CursorType::Static);
  auto direct = embedded->open(select, db::CursorType::Static);
  for (; !direct->eof(); direct->moveNext(), overServer->moveNext()) {
    ASSERT_FALSE(overServer->eof());
    for (int i = 0; i < direct->fieldCount(); ++i) {
      SCOPED_TRACE(direct->fieldName(i) + " of row " + direct->field(0).toText());
      const db::Value &a = overServer->field(i), &b = direct->field(i);
      EXPECT_EQ(a.isNull(), b.isNull());
      if (b.isNull()) continue;
      EXPECT_EQ(static_cast<int>(a.kind()), static_cast<int>(b.kind())) << a.toText() << " / " << b.toText();
    }
  }
  EXPECT_TRUE(overServer->eof());
}

// ---- time-out, cancel, wrong password ----

// A statement that outlives the command time-out fails with "Query timeout expired" through
// FreeTDS, a waiting one and a computing one alike; the server really stops it (another
// connection is answered at once) and the connection goes on.
TEST_F(OdbcOverServe, TheCommandTimeoutFiresThroughFreeTds) {
  auto conn = connect();
  auto other = connect();
  for (const char* statement : {"WAITFOR DELAY '00:00:20'", "SELECT COUNT(*) FROM OrderDetail A, OrderDetail B, OrderDetail C"}) {
    SCOPED_TRACE(statement);
    conn->setCommandTimeout(1);
    const auto start = std::chrono::steady_clock::now();
    try {
      conn->execute(statement);
      FAIL() << "the statement finished";
    } catch (const db::DatabaseError& e) {
      EXPECT_EQ(e.number(), db::errors::kTimeout) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("Query timeout expired", 0), 0u) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(query(*other, "SELECT 41 + 1 AS answer"), "answer\n42\n");
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2)) << "the server still ran it";
    conn->setCommandTimeout(0);
    EXPECT_EQ(query(*conn, "SELECT COUNT(*) AS n FROM DictSize WHERE 1=0"), "n\n0\n") << "the connection goes on";
  }

  // The velquist command with --command-timeout says so and fails.
  ::setenv("VELQUIST_ODBC_PASSWORD", testing_support::kServePassword, 1);
  Result r = velquist({"sql", "--odbc", connectionString(), "--command-timeout", "1", "WAITFOR DELAY '00:00:20'"});
  ::unsetenv("VELQUIST_ODBC_PASSWORD");
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.err.find("Query timeout expired"), std::string::npos) << r.err;
}

// Connection::cancel from another thread stops a long statement through FreeTDS, also while its
// rows are being read (between two fetches, as a grid reads them); the connection and the
// server serve on, with nothing of the cancelled result left over.
TEST_F(OdbcOverServe, CancelStopsTheStatementAndTheConnectionServesOn) {
  auto conn = connect();
  conn->setCommandTimeout(0);
  struct Case {
    const char* name;
    const char* statement;
    bool readRows;  // cancel once rows are coming in, not while the server computes
  };
  const Case cases[] = {
      {"computing", "SELECT COUNT(*) FROM OrderDetail A, OrderDetail B, OrderDetail C", false},
      {"waiting", "WAITFOR DELAY '00:00:20'", false},
      {"reading its rows", "SELECT TOP 300000 A.Customer_ID, B.OrderGoodsID FROM Customer A, OrderDetail B", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<long> rows{0};
    auto running = std::async(std::launch::async, [&] {
      auto rs = conn->open(c.statement);
      for (; !rs->eof(); rs->moveNext())
        if (++rows % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    if (c.readRows) {
      for (int i = 0; i < 1000 && rows < 1000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ASSERT_GE(rows, 1000);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    const auto start = std::chrono::steady_clock::now();
    conn->cancel();
    try {
      running.get();
      FAIL() << "the statement finished, " << rows << " rows read";
    } catch (const db::DatabaseError& e) {
      EXPECT_EQ(e.number(), db::errors::kCancelled) << e.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_LT(rows, 300000);
    EXPECT_EQ(query(*conn, "SELECT Customer_ID FROM Customer WHERE Customer_ID='SH0001'"), "Customer_ID\nSH0001\n");
  }
}

// A wrong password is refused with the server's login-failed message, a non-zero exit and no
// trace of the password, whether it comes from the environment or a password file.
TEST_F(OdbcOverServe, AWrongPasswordIsRefusedClearlyAndNeverShown) {
  const std::string wrong = "Wrong-Pw-0815";
  const std::string file = testing_support::removeAtExit(::testing::TempDir() + "odbc-over-serve-pw-" +
                                                         std::to_string(::getpid()));
  {
    std::ofstream(file) << wrong << "\n";
  }
  ::chmod(file.c_str(), 0600);
  struct Case {
    const char* name;
    std::vector<std::string> arguments;  // the password file, if any, goes after the connection
    bool environment;
    const char* says;  // where the message goes: the report's error stream, doctor's connect line
  };
  const std::vector<std::string> report{"report", "--odbc", connectionString(), "--type", "1", "--user", "admin",
                                        "--fields", "店铺编号,数量", "--output", "tsv"};
  const std::vector<std::string> doctor{"doctor", "--odbc", connectionString()};
  const Case cases[] = {
      {"a report, from the environment", report, true, "err"},
      {"a report, from a password file", report, false, "err"},
      {"doctor, from the environment", doctor, true, "out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.arguments;
    if (!c.environment) args.insert(args.begin() + 3, {"--odbc-password-file", file});
    if (c.environment) ::setenv("VELQUIST_ODBC_PASSWORD", wrong.c_str(), 1);
    Result r = velquist(args);
    ::unsetenv("VELQUIST_ODBC_PASSWORD");
    EXPECT_NE(r.code, 0);
    const std::string& message = std::string(c.says) == "err" ? r.err : r.out;
    if (std::string(c.says) == "err") EXPECT_TRUE(r.out.empty()) << r.out;
    else EXPECT_TRUE(message.starts_with("FAIL\tconnect\t")) << message;
    EXPECT_NE(message.find("Login failed for user 'tester'"), std::string::npos) << message;
    EXPECT_EQ((r.out + r.err).find(wrong), std::string::npos) << r.out << r.err;
  }
  try {
    db::openOdbc({connectionString(), wrong});
    FAIL() << "logged in with a wrong password";
  } catch (const db::DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Login failed"), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).find(wrong), std::string::npos) << e.what();
  }
  EXPECT_EQ(server_->log().find(wrong), std::string::npos);
  EXPECT_EQ(query(*connect(), "SELECT 1 AS one"), "one\n1\n") << "the right password still logs in";
}

// ---- doctor ----

TEST_F(OdbcOverServe, DoctorPassesEveryCheck) {
  ::setenv("VELQUIST_ODBC_PASSWORD", testing_support::kServePassword, 1);
  Result r = velquist({"doctor", "--odbc", connectionString()});
  ::unsetenv("VELQUIST_ODBC_PASSWORD");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("FAIL"), std::string::npos) << r.out;
  for (const char* check : {"connect", "server version", "collation", "procedure p_SetAndGet_Options",
                            "procedure GetSizeCount", "procedure p_DropTable", "## tables", "SP_COLUMNS", "command time-out"})
    EXPECT_NE(r.out.find(std::string("ok\t") + check + "\t"), std::string::npos) << check << " in\n" << r.out;
}

}  // namespace
