// velquist serve, seen from its clients: Debian's pytds and FreeTDS's tsql log in and read the
// rows the embedded backend gives; column types, procedures with output parameters, `##` tables
// between connections, cancel, malformed requests, many clients at once, the login and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/db/connection.h"
#include "server/serve_process.h"
#include "support/database.h"
#include "support/order_report.h"
#include "support/velquist_run.h"

namespace {

using testing_support::CommandResult;
using testing_support::pytds;
using testing_support::RawClient;
using testing_support::ServeProcess;

// Every result set of the statements on the embedded backend, as the clients print them.
std::string embedded(const std::string& db, const std::vector<std::string>& statements) {
  // Opens the same database file through the embedded backend, with no server in between, so each
  // test compares what a client reads over the wire against a local result of the same data.
  auto conn = db::openSqlite(db);
  std::string out;
  // A newline goes before every result but the first. For example, results "a\n1\n" and "b\n2\n"
  // join as "a\n1\n\nb\n2\n", which matches how the clients separate the result sets of one batch.
  for (size_t i = 0; i < statements.size(); ++i) out += (i ? "\n" : "") + testing_support::query(*conn, statements[i]);
  return out;
}

// TOP together with ORDER BY fixes which rows come back and in what order, so the server's and the
// embedded backend's output can be compared byte for byte.
const char* kCustomers =
    "SELECT TOP 5 Customer_ID, Customer_Na, Area, DpPriceType FROM Customer ORDER BY Customer_ID";
// Bracketed names, two inner joins and a GROUP BY run through the server unchanged. IsNull turns
// each NULL S1 into 0 before SUM adds it, so a group with NULLs still gets a number.
const char* kOrders =
    "SELECT TOP 4 [Orders].[OrderID], [Orders].[Order_Date], [Orders].[Posted], [Orders].[Remark], "
    "SUM(IsNull([OrderDetail].[S1],0)) AS S1 FROM Orders INNER JOIN OrderGoods ON OrderGoods.OrderID=Orders.OrderID "
    "INNER JOIN OrderDetail ON OrderDetail.OrderGoodsID=OrderGoods.OrderGoodsID "
    "GROUP BY [Orders].[OrderID], [Orders].[Order_Date], [Orders].[Posted], [Orders].[Remark] ORDER BY [Orders].[OrderID]";

TEST(Serve, PytdsReadsABatchOfTwoResultsAsTheEmbeddedBackendGivesThem) {
  const std::string& db = testing_support::demoDatabase();
  ServeProcess server(db);
  // Both statements go in one batch, separated by ";\n", so pytds reads two result sets from a
  // single request.
  CommandResult r = pytds(server, {"batch", std::string(kCustomers) + ";\n" + kOrders});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, embedded(db, {kCustomers, kOrders}));
  // The equality above would also pass if both sides had lost the Chinese text in the same way.
  // Finding a known area name shows the characters actually arrived.
  EXPECT_NE(r.out.find("区域代理"), std::string::npos) << "Chinese names come through: " << r.out;
}

TEST(Serve, TsqlLogsInAndReadsTheSameRows) {
  const std::string& db = testing_support::demoDatabase();
  ServeProcess server(db);
  const std::string statement = "SELECT TOP 3 Customer_ID, Customer_Na FROM Customer ORDER BY Customer_ID";
  // tsql prints the header and each row tab-separated after its prompt, then the row count.
  CommandResult r = testing_support::runCommand(
      "printf '%s\\ngo\\nexit\\n' '" + statement + "' | TDSVER=7.4 LANG=C.UTF-8 timeout 30 tsql -H 127.0.0.1 -p " +
      std::to_string(server.port()) + " -U " + testing_support::kServeUser + " -P " + testing_support::kServePassword +
      " -D " + server.database() + " 2>&1");
  // tsql's output also holds prompts and the row count. The embedded result is therefore searched
  // for inside it rather than compared whole.
  ASSERT_EQ(r.status, 0) << r.out;
  std::string expected = embedded(db, {statement});
  EXPECT_NE(r.out.find(expected), std::string::npos) << "tsql printed:\n" << r.out << "\nexpected:\n" << expected;
  // The row count that tsql prints must agree with the TOP 3 of the statement.
  EXPECT_NE(r.out.find("(3 rows affected)"), std::string::npos) << r.out;
}

// The production driver stack: the component's order report through its ODBC backend, unixODBC
// and FreeTDS, with the password from the environment, gives the embedded backend's rows.
TEST(Serve, TheOrderReportThroughFreeTdsGivesTheEmbeddedRows) {
  const std::string& db = testing_support::demoDatabase();
  ServeProcess server(db);
  // The connection string carries no password. The server run below takes it from
  // VELQUIST_ODBC_PASSWORD instead.
  const std::string odbc = "Driver=FreeTDS;Server=127.0.0.1;Port=" + std::to_string(server.port()) +
                           ";Database=" + server.database() + ";UID=" + testing_support::kServeUser +
                           ";TDS_Version=7.4;ClientCharset=UTF-8";
  ::setenv("VELQUIST_ODBC_PASSWORD", testing_support::kServePassword, 1);
  const std::vector<std::string> report{"--type", "1", "--user", "admin", "--fields", "店铺编号,店铺名称,订货类型,数量",
                                        "--sizes", "off", "--output", "tsv"};
  // The two argument lists differ only in their source, --odbc or --db. Any difference in output
  // therefore comes from the path through the server.
  std::vector<std::string> overServer{"report", "--odbc", odbc}, embeddedRun{"report", "--db", db};
  overServer.insert(overServer.end(), report.begin(), report.end());
  embeddedRun.insert(embeddedRun.end(), report.begin(), report.end());
  // The variable is set only around the run through the server and is removed before the embedded
  // run.
  testing_support::Result viaServer = testing_support::velquist(overServer);
  ::unsetenv("VELQUIST_ODBC_PASSWORD");
  testing_support::Result direct = testing_support::velquist(embeddedRun);
  ASSERT_EQ(viaServer.code, 0) << viaServer.err;
  ASSERT_EQ(direct.code, 0) << direct.err;
  // More than two lines rules out both runs agreeing on an empty or header-only report.
  EXPECT_GT(std::count(direct.out.begin(), direct.out.end(), '\n'), 2);
  EXPECT_EQ(viaServer.out, direct.out);
  // The password taken from the environment must not show up in the error output of the run
  // through the server.
  EXPECT_EQ(viaServer.err.find(testing_support::kServePassword), std::string::npos);
}

TEST(Serve, ColumnsTravelAsTheServerTypesOfWhatTheyHold) {
  std::string db = testing_support::makeDatabase(
      "types.db",
      "CREATE TABLE T (i INT, b BIGINT, f BIT, r FLOAT, d DECIMAL(10,3), m MONEY, c CHAR(6) COLLATE TSQL_CI, "
      "v VARCHAR(20) COLLATE TSQL_CI, n NVARCHAR(10), t DATETIME, e INT);"
      "INSERT INTO T VALUES (7, 5000000000, 1, 2.5, 12.345, 80, '店A', '中文 text', 'ünï', '2008-01-31 10:20:30', NULL);");
  ServeProcess server(db);
  // i*2 and r*3 are computed columns, so their wire types come from the values they hold.
  CommandResult r = pytds(server, {"types", "SELECT i, b, f, r, d, m, c, v, n, t, e, i*2 AS twice, r*3 AS thrice FROM T"});
  ASSERT_EQ(r.status, 0) << r.out;
  // Each line is the column name, the Python type pytds built from the wire type, and the value.
  // The NULL in e arrives as NoneType.
  EXPECT_EQ(r.out,
            "i\tint\t7\n"
            "b\tint\t5000000000\n"
            "f\tbool\t1\n"
            "r\tfloat\t2.5\n"
            "d\tDecimal\t12.345\n"
            "m\tDecimal\t80\n"
            "c\tstr\t店A   \n"  // char(6): six code-page bytes, padded
            "v\tstr\t中文 text\n"
            "n\tstr\tünï\n"
            "t\tdatetime\t2008-01-31 10:20:30\n"
            "e\tNoneType\tNULL\n"
            "twice\tint\t14\n"
            "thrice\tfloat\t7.5\n");
}

TEST(Serve, StoredProceduresAnswerTheirOutputParameters) {
  // The procedures run against a copy named procs.db, so the option written below stays out of the
  // shared demo database.
  std::string db = testing_support::copyDatabase(testing_support::demoDatabase(), "procs.db", "");
  ServeProcess server(db);
  auto conn = db::openSqlite(db);
  // GetSizeCount runs on the embedded backend first. Its output parameter gives the value that the
  // server's answer must equal.
  db::Command sizes(*conn, "GetSizeCount");
  sizes.set("@SizeCount", db::Value::integer(0), db::ParameterDirection::Output).set("@Posted", db::Value::integer(1));
  sizes.execute();

  // Parameters are passed by name. An object with "out" marks an output parameter and its type,
  // and only output parameters are printed.
  CommandResult r = pytds(server, {"proc", "GetSizeCount", R"({"@SizeCount": {"out": "int"}, "@Posted": 1})"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "@SizeCount\t" + sizes.get("@SizeCount").toText() + "\n");
  // A driver that binds by position (an ODBC {call} without names): the declared order holds.
  r = pytds(server, {"proc", "GetSizeCount", R"([{"out": "int", "value": 0}, 1])"});
  // Bound by position, the output parameter has no name, so it is printed as #1.
  EXPECT_EQ(r.out, "#1\t" + sizes.get("@SizeCount").toText() + "\n");

  // The first call stores 甲'乙 under 报表 and the second reads it back through @Data. The single
  // quote checks that quoted text survives the round trip.
  r = pytds(server, {"proc", "p_SetAndGet_Options", R"({"@IsSet": 1, "@Name": "报表", "@Data": "甲'乙"})"});
  ASSERT_EQ(r.status, 0) << r.out;
  r = pytds(server, {"proc", "p_SetAndGet_Options", R"({"@IsSet": 0, "@Name": "报表", "@Data": {"out": "str", "value": ""}})"});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "@Data\t甲'乙\n");

  r = pytds(server, {"proc", "NoSuchProcedure", "{}"});
  // An unknown procedure makes pytds exit with status 3, and its output carries the server's error
  // number 2812.
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("ERROR 2812"), std::string::npos) << r.out;
}

// What an ODBC driver asks before binding a procedure's parameters (SQLProcedureColumns), with
// the driver's escaped pattern.
TEST(Serve, TheCatalogueListsTheHostProceduresParameters) {
  const std::string& db = testing_support::demoDatabase();
  ServeProcess server(db);
  CommandResult r = pytds(server, {"batch", "EXEC sp_sproc_columns @procedure_name = N'p\\_SetAndGet\\_Options', @ODBCVer = 3"});
  // Under ODBC, COLUMN_TYPE 5 is the return value, at ordinal 0. The three parameters follow in
  // declared order; @Data has type 2, input/output, while the inputs have 1.
  EXPECT_EQ(r.out,
            "PROCEDURE_QUALIFIER\tPROCEDURE_OWNER\tPROCEDURE_NAME\tCOLUMN_NAME\tCOLUMN_TYPE\tDATA_TYPE\tTYPE_NAME\t"
            "PRECISION\tLENGTH\tSCALE\tRADIX\tNULLABLE\tREMARKS\tCOLUMN_DEF\tSQL_DATA_TYPE\tSQL_DATETIME_SUB\t"
            "CHAR_OCTET_LENGTH\tORDINAL_POSITION\tIS_NULLABLE\tSS_DATA_TYPE\n"
            "velquist\tdbo\tp_SetAndGet_Options;1\t@RETURN_VALUE\t5\t4\tint\t10\t4\t0\t10\t1\tNULL\tNULL\t4\tNULL\tNULL\t0\tYES\t0\n"
            "velquist\tdbo\tp_SetAndGet_Options;1\t@IsSet\t1\t4\tint\t10\t4\t0\t10\t1\tNULL\tNULL\t4\tNULL\tNULL\t1\tYES\t0\n"
            "velquist\tdbo\tp_SetAndGet_Options;1\t@Name\t1\t12\tvarchar\t50\t50\tNULL\tNULL\t1\tNULL\tNULL\t12\tNULL\t50\t2\tYES\t0\n"
            "velquist\tdbo\tp_SetAndGet_Options;1\t@Data\t2\t12\tvarchar\t255\t255\tNULL\tNULL\t1\tNULL\tNULL\t12\tNULL\t255\t3\tYES\t0\n");
}

TEST(Serve, ErrorsOfTheBackendReachTheClientAndEndTheBatch) {
  const std::string& db = testing_support::demoDatabase();
  ServeProcess server(db);
  // ROUND fails in the second statement on the embedded backend. Status 3 and the backend's own
  // message show that the error reached pytds.
  CommandResult r = pytds(server, {"batch", "SELECT COUNT(*) AS n FROM Customer; SELECT ROUND(1, 2); SELECT 1 AS never"});
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_NE(r.out.find("unknown function 'ROUND'"), std::string::npos) << r.out;
  // The connection serves on after a failed statement.
  r = pytds(server, {"batch", "SET NOCOUNT ON; SELECT 1 AS one"});
  // SET NOCOUNT ON yields no result set, so the output holds only the rows of the SELECT.
  EXPECT_EQ(r.out, "one\n1\n");
}

TEST(Serve, AnswersTheServerFunctionsADriverOrCheckAsksFor) {
  const std::string& db = testing_support::demoDatabase();
  ServeProcess server(db);
  // The quoted 'DB_NAME()' must come back as literal text, not as the database name. The WAITFOR
  // yields no result, so the expected output holds a single result set.
  CommandResult r = pytds(
      server, {"batch",
               "SELECT CONVERT(varchar(128), DATABASEPROPERTYEX(DB_NAME(), 'Collation')) AS Collation, "
               "CONVERT(int, COLLATIONPROPERTY(CONVERT(varchar(128), DATABASEPROPERTYEX(DB_NAME(), 'Collation')), "
               "'CodePage')) AS CodePage, DB_NAME() AS Db, 'DB_NAME()' AS Literal; WAITFOR DELAY '00:00:00.2'"});
  EXPECT_EQ(r.out, "Collation\tCodePage\tDb\tLiteral\nChinese_PRC_CI_AS\t936\t" + server.database() + "\tDB_NAME()\n") << r.out;
}

TEST(Serve, GlobalTemporaryTablesAreSharedAndGoWithTheConnectionThatMadeThem) {
  const std::string& db = testing_support::demoDatabase();
  ServeProcess server(db);
  CommandResult r = pytds(server, {"sessions",
                                   "SELECT TOP 2 Customer_ID INTO [##Z0101] FROM Customer ORDER BY Customer_ID; "
                                   "SELECT COUNT(*) AS made FROM ##Z0101",
                                   "SELECT COUNT(*) AS seen FROM ##Z0101", "SELECT COUNT(*) AS after FROM ##Z0101"});
  // Everything before the first ERROR must be the counts seen by the maker and by the second
  // statement. The third statement must fail, because the table went with its maker's connection.
  EXPECT_EQ(r.out.substr(0, r.out.find("ERROR")), "made\n2\nseen\n2\n") << r.out;
  EXPECT_NE(r.out.find("ERROR"), std::string::npos) << "the table went with its maker: " << r.out;
}

TEST(Serve, WrongPasswordIsRefusedWithLoginFailedAndNeverLogged) {
  const std::string& db = testing_support::demoDatabase();
  ServeProcess server(db);
  CommandResult r = pytds(server, {"batch", "SELECT 1"}, "not-the-password");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("Login failed for user 'tester'"), std::string::npos) << r.out;
  // A raw client tries a second wrong password, and the server must close that socket itself.
  RawClient raw(server.port());
  EXPECT_FALSE(raw.logIn(server.database(), "wrong-again"));
  EXPECT_TRUE(raw.closedByServer());
  // A good login still works, and the log tells of both refusals without any password.
  EXPECT_EQ(pytds(server, {"batch", "SELECT 1 AS one"}).out, "one\n1\n");
  const std::string log = server.log();
  EXPECT_NE(log.find("login failed for user 'tester'"), std::string::npos) << log;
  // None of the three passwords, the two wrong ones and the real one, may appear anywhere in the
  // server log.
  for (const char* secret : {"not-the-password", "wrong-again", testing_support::kServePassword})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
}

// Each request is refused with the protocol error and its connection closed; the server
// serves the next client.
TEST(Serve, MalformedRequestsCloseOnlyTheirConnection) {
  const std::string& db = testing_support::demoDatabase();
  ServeProcess server(db);
  // logInFirst decides whether a good login completes before send runs. says is the error text
  // that must appear, in UTF-16, in the reply.
  struct Case {
    const char* name;
    bool logInFirst;
    std::function<void(RawClient&)> send;
    const char* says;
  };
  // One valid LOGIN7 payload, which the cases either send out of order or corrupt.
  const std::string login = testing_support::login7Payload(testing_support::kServeUser, testing_support::kServePassword,
                                                           server.database());
  const Case cases[] = {
      {"login before prelogin", false, [&](RawClient& c) { c.sendPacket(0x10, login); }, "the first message must be PRELOGIN"},
      {"truncated packet", false,
       [&](RawClient& c) {
         // Eight header bytes and five body bytes are sent, then the sending side shuts, so the
         // message never completes.
         c.sendBytes(std::string("\x12\x01\x00\x40\x00\x00\x01\x00", 8) + "short");
         c.finishSending();
       },
       "the connection ended inside a message"},
      {"oversized length", false, [&](RawClient& c) { c.sendPacket(0x12, testing_support::preloginPayload(), 0xFFFF); },
       "exceeds the packet size"},
      {"length shorter than the header", false, [&](RawClient& c) { c.sendPacket(0x12, "", 4); }, "less than its header"},
      {"unknown message type", true, [&](RawClient& c) { c.sendPacket(0x55, "xyz"); }, "unknown message type 0x55"},
      {"unknown data type in an RPC parameter", true,
       [&](RawClient& c) {
         std::string rpc = std::string("\x04\x00\x00\x00", 4);  // ALL_HEADERS of no header
         rpc += std::string("\x0C\x00", 2) + testing_support::utf16("GetSizeCount") + std::string("\x00\x00", 2);
         // The type byte 0x99 after the parameter name is the one the server must report as
         // unknown.
         rpc += std::string("\x0A", 1) + testing_support::utf16("@SizeCount") + std::string("\x01\x99", 2);
         c.sendPacket(0x03, rpc);
       },
       "unknown data type 0x99"},
      {"login field outside the message", false,
       [&](RawClient& c) {
         // A good PRELOGIN, with its reply read, gets past the first-message check, so the error
         // comes from the LOGIN7 body.
         c.sendPacket(0x12, testing_support::preloginPayload());
         c.readReply();
         std::string bad = login;
         bad[40] = '\xFF';  // the user name's offset
         bad[41] = '\x7F';
         c.sendPacket(0x10, bad);
       },
       "LOGIN7 field outside the message"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new client on the same server. closedByServer then checks that the server,
    // not the client, ended the connection.
    RawClient client(server.port());
    if (c.logInFirst) {
      ASSERT_TRUE(client.logIn(server.database()));
    }
    c.send(client);
    std::string reply = client.readReply();
    // The server sends its error text in UTF-16, so the expected words are converted before
    // searching the raw reply.
    EXPECT_NE(reply.find(testing_support::utf16(c.says)), std::string::npos) << "reply of " << reply.size() << " bytes";
    EXPECT_TRUE(client.closedByServer());
  }
  // After every refusal, a normal client still gets its rows, so only the offending connections
  // were closed.
  EXPECT_EQ(pytds(server, {"batch", "SELECT 1 AS one"}).out, "one\n1\n");
}

TEST(Serve, AttentionCancelsTheRunningStatementAndTheConnectionServesOn) {
  const std::string& db = testing_support::demoDatabase();
  ServeProcess server(db);
  RawClient client(server.port());
  ASSERT_TRUE(client.logIn(server.database()));
  client.sendPacket(0x01, testing_support::sqlBatchPayload(
                              "SELECT COUNT(*) FROM OrderDetail A, OrderDetail B, OrderDetail C"));
  // The wait lets the triple self join start executing before the attention packet arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  auto sent = std::chrono::steady_clock::now();
  // Packet type 0x06 with an empty body is the TDS attention signal.
  client.sendPacket(0x06, "");
  std::string reply = client.readReply(5);
  auto waited = std::chrono::steady_clock::now() - sent;
  // DONE with the attention bit: FD 20 00.
  ASSERT_NE(reply.find(std::string("\xFD\x20\x00", 3)), std::string::npos) << "reply of " << reply.size() << " bytes";
  // The cancel must be answered within two seconds of the attention being sent.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 2000);
  // A new batch on the same socket is answered, so the cancel left the connection usable.
  client.sendPacket(0x01, testing_support::sqlBatchPayload("SELECT 41 + 1 AS answer"));
  reply = client.readReply();
  EXPECT_NE(reply.find(testing_support::utf16("answer")), std::string::npos);
}

TEST(Serve, TwentyClientsAtOnceEachGetTheirReportsRows) {
  const std::string& db = testing_support::demoDatabase();
  std::unique_ptr<vq::cQuery> host;
  auto conn = std::shared_ptr<db::Connection>(db::openSqlite(db));
  // The order report runs on the embedded backend to get its SQL and the expected rows. host and
  // conn are released before the server opens the same file.
  vq::ReportRequest request = testing_support::runOrderReport(conn, "店铺编号,店铺名称,订货类型,数量,订货金额", true, host);
  ASSERT_FALSE(request.query.empty());
  const std::string expected = testing_support::query(*conn, request.query);
  host.reset();
  conn.reset();

  ServeProcess server(db);
  CommandResult r = pytds(server, {"clients", "20", request.query});
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
  std::string want;
  // Every client's output is headed "== client i", for i from 0 to 19 in order, and must hold the
  // full expected rows. A short or mixed result shows up as a mismatch.
  for (int i = 0; i < 20; ++i) want += "== client " + std::to_string(i) + "\n" + expected;
  EXPECT_EQ(r.out, want);
}

TEST(Serve, StopsCleanlyOnSigterm) {
  const std::string& db = testing_support::demoDatabase();
  ServeProcess server(db);
  // An idle logged-in client stays connected while SIGTERM arrives. Shutdown must still exit with
  // 0, close that socket and log "stopped".
  RawClient idle(server.port());
  ASSERT_TRUE(idle.logIn(server.database()));
  EXPECT_EQ(server.terminate(), 0);
  EXPECT_TRUE(idle.closedByServer(1));
  EXPECT_NE(server.log().find("stopped"), std::string::npos) << server.log();
}

TEST(Serve, RefusesToStartWithoutAPasswordOrOutsideLoopback) {
  const std::string& db = testing_support::demoDatabase();
  const std::string bin = VELQUIST_BINARY;
  struct Case {
    std::string command;
    const char* says;
  } cases[] = {
      {"env -u VELQUIST_SERVE_PASSWORD " + bin + " serve --db '" + db + "' --port 0", "VELQUIST_SERVE_PASSWORD"},
      {"env VELQUIST_SERVE_PASSWORD=x " + bin + " serve --db '" + db + "' --port 0 --listen 0.0.0.0",
       "refusing to listen on 0.0.0.0"},
      {"env VELQUIST_SERVE_PASSWORD=x " + bin + " serve --db /no/such.db --port 0", "/no/such.db"},
  };
  for (const Case& c : cases) {
    // timeout 10 ends a server that starts anyway. Its status 124 is told apart from a refusal, so
    // a hang fails with its own message.
    CommandResult r = testing_support::runCommand("timeout 10 " + c.command + " 2>&1");
    EXPECT_NE(r.status, 0) << c.command;
    EXPECT_NE(r.status, 124) << "still running: " << c.command;
    // Each refusal must name its cause: the missing variable, the non-loopback address, or the
    // missing database path.
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

}  // namespace
