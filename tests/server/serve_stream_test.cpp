// A long result through the production driver stack (the ODBC backend, unixODBC, FreeTDS and
// velquist serve): its rows leave the endpoint while the statement still runs, typed from the
// first rows. What the client reads is what the embedded backend gives; a later value those
// types cannot carry ends the result with an error after the rows that went; a result closed
// half-read leaves the connection serving on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/odbc/odbc_connection.h"
#include "server/result_encoder.h"
#include "server/serve_process.h"
#include "support/database.h"

namespace {

using testing_support::ServeProcess;

// More rows than the endpoint types a result from, with Chinese, NULLs, money and datetimes
// all through them, and a computed column that is NULL in every typing row and text after.
const std::string& longDatabase() {
  static const std::string path = testing_support::makeDatabase(
      "long-result.db",
      "CREATE TABLE N (k INT, name VARCHAR(20) COLLATE TSQL_CI, price MONEY, made DATETIME);"
      "WITH RECURSIVE c(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM c WHERE k < 12500) "
      "INSERT INTO N SELECT k, CASE WHEN k % 7 = 0 THEN NULL ELSE '店' || k END, k * 0.25, "
      "printf('2008-01-%02d 10:20:30', 1 + k % 28) FROM c;");
  return path;
}

std::unique_ptr<db::OdbcConnection> connect(const ServeProcess& server) {
  return db::openOdbc({"Driver=FreeTDS;Server=127.0.0.1;Port=" + std::to_string(server.port()) +
                           ";Database=" + server.database() + ";UID=" + testing_support::kServeUser +
                           ";TDS_Version=7.4;ClientCharset=UTF-8",
                       testing_support::kServePassword});
}

TEST(ServeStream, ALongResultReachesTheClientAsTheEmbeddedBackendGivesIt) {
  static_assert(server::ResultStream::kTypingRows < 12500, "the table outgrows the typing rows");
  const std::string& db = longDatabase();
  const std::string statement =
      "SELECT k, name, IsNull(name, '') AS shown, price, made, k * 2 AS twice, "
      "CASE WHEN k > 12000 THEN 'late ' + name END AS late FROM N ORDER BY k";
  ServeProcess server(db);
  auto conn = connect(server);
  auto embedded = db::openSqlite(db);
  const std::string expected = testing_support::query(*embedded, statement);
  ASSERT_NE(expected.find("late 店12001"), std::string::npos);
  EXPECT_EQ(testing_support::query(*conn, statement), expected);
}

// An error after rows have gone (the backend's, or a value the types cannot carry) ends the
// result with the error; the rows before it arrived, and the connection serves on.
TEST(ServeStream, AnErrorAfterRowsHaveGoneEndsTheResultWithIt) {
  ServeProcess server(longDatabase());
  auto conn = connect(server);
  struct Case {
    const char* statement;
    long long rows;     // read before the error
    const char* error;  // a piece of its message
  } cases[] = {
      {"SELECT CASE WHEN k > 11000 THEN SPACE(4001) + 'x' END AS t, k AS v FROM N ORDER BY k", 11000,
       "Error converting a result value"},
      // In the table's own order, so that the division fails as row 12000 is produced.
      {"SELECT k, k + 0 * (1 / (12000 - k)) AS v FROM N", 11999, "Divide by zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    auto rs = conn->open(c.statement, db::CursorType::ForwardOnly);
    long long rows = 0;
    std::string error;
    try {
      for (; !rs->eof(); rs->moveNext()) ASSERT_EQ(rs->field(1).toInt(), ++rows);
    } catch (const db::DatabaseError& e) {
      error = e.what();
    }
    EXPECT_EQ(rows, c.rows);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    rs.reset();
    EXPECT_EQ(testing_support::query(*conn, "SELECT 41 + 1 AS answer"), "answer\n42\n");
  }
}

TEST(ServeStream, AResultClosedHalfReadLeavesTheConnectionServing) {
  ServeProcess server(longDatabase());
  auto conn = connect(server);
  for (int round = 0; round < 2; ++round) {
    auto rs = conn->open("SELECT a.k, a.name FROM N a, N b WHERE b.k < 50 ORDER BY a.k", db::CursorType::ForwardOnly);
    for (int i = 0; i < 20000 && !rs->eof(); ++i) rs->moveNext();
    ASSERT_FALSE(rs->eof());
    rs->close();
    EXPECT_EQ(testing_support::query(*conn, "SELECT COUNT(*) AS n FROM N"), "n\n12500\n");
  }
}

}  // namespace
