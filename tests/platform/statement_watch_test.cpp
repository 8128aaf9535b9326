// The statement watch as each backend keeps it: it sees only the statements the component runs,
// never the backend's own reads of the schema, so a "取消" at any instant stops the user's
// statement and nothing else.
#include "platform/db/statement_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/db/error.h"
#include "platform/db/odbc/odbc_connection.h"
#include "server/serve_process.h"
#include "support/database.h"

namespace {

using testing_support::errorNumber;

// A table wide enough that reading its columns runs for a while, its date column last; and
// 3,000 numbers, whose cross join runs for seconds.
const std::string& wideDatabase() {
  static const std::string path = [] {
    std::string columns;
    for (int i = 1; i <= 400; ++i) columns += "c" + std::to_string(i) + " VARCHAR(10), ";
    return testing_support::makeDatabase(
        "wide", "CREATE TABLE wide(" + columns + "made DATETIME); INSERT INTO wide(c1, made) VALUES ('a', '2008-01-31 00:00:00');"
                "CREATE TABLE n(i INTEGER); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 3000) "
                "INSERT INTO n SELECT i FROM c;");
  }();
  return path;
}

TEST(StatementWatch, ACancelDuringTheSchemaReadLeavesTheSchemaWhole) {
  auto conn = db::openSqlite(wideDatabase());
  int calls = 0;
  db::setStatementWatch(*conn, [&](long long) {
    ++calls;
    return false;  // "取消" at the first moment the watch is asked
  });
  EXPECT_EQ(errorNumber([&] {
              testing_support::query(*conn, "SELECT COUNT(*) AS n FROM wide, n a, n b WHERE made = '2008-01-31'");
            }),
            db::errors::kCancelled);
  EXPECT_EQ(calls, 1);
  db::setStatementWatch(*conn, {});
  // The date literal means midnight only where the column is known to be a datetime.
  EXPECT_EQ(testing_support::query(*conn, "SELECT COUNT(*) AS n FROM wide WHERE made = '2008-01-31'"), "n\n1\n");
}

// The server backend watches its statements too: while the driver waits for the server the
// watch is asked from the calling thread, and its "stop" reaches the server through SQLCancel.
struct OdbcWatchCase {
  const char* name;
  bool throughServe;      // FreeTDS talking to velquist serve, else the SQLite ODBC driver
  const char* longWait;   // a statement that keeps the driver waiting for half a minute or more
};

class StatementWatchOverOdbc : public ::testing::TestWithParam<OdbcWatchCase> {
 protected:
  void SetUp() override {
    if (GetParam().throughServe) {
      server_ = std::make_unique<testing_support::ServeProcess>(wideDatabase());
      conn_ = db::openOdbc({"Driver=FreeTDS;Server=127.0.0.1;Port=" + std::to_string(server_->port()) +
                                ";Database=" + server_->database() + ";UID=" + testing_support::kServeUser +
                                ";TDS_Version=7.4;ClientCharset=UTF-8",
                            testing_support::kServePassword});
    } else {
      conn_ = db::openOdbc({"Driver=SQLite3;Database=" + wideDatabase(), ""});
    }
    conn_->setCommandTimeout(120);
  }

  std::unique_ptr<testing_support::ServeProcess> server_;
  std::unique_ptr<db::OdbcConnection> conn_;
};

TEST_P(StatementWatchOverOdbc, StopsAStatementWhileTheDriverWaitsForTheServer) {
  int calls = 0;
  ASSERT_TRUE(db::setStatementWatch(*conn_, [&](long long rows) {
    EXPECT_EQ(rows, 0);
    return ++calls < 3;
  }));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(errorNumber([&] { conn_->execute(GetParam().longWait); }), db::errors::kCancelled);
  EXPECT_EQ(calls, 3);  // asked while the statement ran, then stopped it
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  db::setStatementWatch(*conn_, {});
  EXPECT_EQ(testing_support::query(*conn_, "SELECT COUNT(*) AS c FROM n"), "c\n3000\n");
  EXPECT_EQ(conn_->commandTimeout(), 120);
}

TEST_P(StatementWatchOverOdbc, CountsTheRowsAndStopsBetweenThem) {
  long long seen = 0, fetched = 0;
  db::setStatementWatch(*conn_, [&](long long rows) {
    seen = rows;
    return rows < 5000;
  });
  // Three million rows: more than any driver fetches before the watch is first asked.
  EXPECT_EQ(errorNumber([&] {
              for (auto rs = conn_->open("SELECT a.i FROM n a, n b WHERE a.i <= 1000"); !rs->eof(); rs->moveNext()) ++fetched;
            }),
            db::errors::kCancelled);
  EXPECT_GE(seen, 5000);
  EXPECT_GE(fetched, seen - 1);
  EXPECT_LT(fetched, 3000000);
  db::setStatementWatch(*conn_, {});
  EXPECT_EQ(testing_support::query(*conn_, "SELECT COUNT(*) AS c FROM n WHERE i <= 10"), "c\n10\n");
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, StatementWatchOverOdbc,
    ::testing::Values(OdbcWatchCase{"SqliteDriver", false, "SELECT COUNT(*) FROM n a, n b, n c"},
                      OdbcWatchCase{"FreeTdsAndServe", true, "WAITFOR DELAY '00:00:30'"}),
    [](const ::testing::TestParamInfo<OdbcWatchCase>& info) { return std::string(info.param.name); });

}  // namespace
