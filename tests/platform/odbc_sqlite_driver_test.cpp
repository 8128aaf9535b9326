// The server backend through unixODBC against the SQLite ODBC driver: statements, both kinds of
// recordset, NULL against empty text, Chinese text, decimals and datetimes, errors with their
// SQLSTATE, cancel from another thread and the command time-out the driver itself ignores.
// The statements are SQLite's own dialect: the T-SQL texts are covered by the statement tests.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "component/c_api.h"
#include "platform/db/error.h"
#include "platform/db/odbc/odbc_connection.h"
#include "support/database.h"

namespace {

using db::CursorType;
using db::Value;

// A long statement: counts far enough to run for minutes unless stopped.
constexpr const char* kLongQuery =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n WHERE i < 2000000000";

class OdbcSqliteDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testing_support::makeDatabase(
        "odbc_driver.db",
        "CREATE TABLE goods (code VARCHAR(10), name VARCHAR(40), price NUMERIC(12,2), made DATETIME);"
        "INSERT INTO goods VALUES ('A1', '男装衬衫', 128.50, '2026-03-01 08:30:00');"
        "INSERT INTO goods VALUES ('A2', '', 0.1, '2025-12-31 23:59:59');"
        "INSERT INTO goods VALUES ('A3', NULL, NULL, NULL);");
    conn_ = db::openOdbc({"Driver=SQLite3;Database=" + path_, ""});
  }

  std::string path_;
  std::unique_ptr<db::OdbcConnection> conn_;
};

// Row order is fixed by ORDER BY code, so the three moveNext calls below visit A1, A2 and A3 in
// turn and then leave the cursor past the end.
TEST_F(OdbcSqliteDriver, ForwardOnlyRecordsetReadsEveryValueWithItsKind) {
  auto rs = conn_->open("SELECT code, name, price, made FROM goods ORDER BY code");
  ASSERT_TRUE(rs->isOpen());
  ASSERT_EQ(rs->fieldCount(), 4);
  EXPECT_EQ(rs->fieldName(1), "name");
  // A forward-only recordset reports -1 for its count, where the static recordset in the next test
  // reports 3 for the same rows.
  EXPECT_EQ(rs->recordCount(), -1);

  ASSERT_FALSE(rs->eof());
  EXPECT_EQ(rs->field("name").toText(), "男装衬衫");
  // The NUMERIC(12,2) column comes back as a Real, and its text form drops the trailing zero:
  // 128.50 reads as "128.5".
  EXPECT_EQ(rs->field("price").kind(), Value::Kind::Real);
  EXPECT_EQ(rs->field("price").toText(), "128.5");
  EXPECT_EQ(rs->field("made").kind(), Value::Kind::DateTime);
  // Datetimes come back as their own kind, and their text keeps the seconds in the form
  // 'YYYY-MM-DD hh:mm:ss'.
  EXPECT_EQ(rs->field("made").toText(), "2026-03-01 08:30:00");

  rs->moveNext();
  EXPECT_EQ(rs->field("name").kind(), Value::Kind::Text) << "empty text is not NULL";
  EXPECT_EQ(rs->field("name").toText(), "");
  EXPECT_EQ(rs->field("price").toText(), "0.1");

  // Row A3 was inserted with NULL in every column but the code, so each of the three reads below
  // must report NULL, not empty text or zero.
  rs->moveNext();
  EXPECT_TRUE(rs->field("name").isNull());
  EXPECT_TRUE(rs->field("price").isNull());
  EXPECT_TRUE(rs->field("made").isNull());

  // This third moveNext goes past A3, the last row.
  rs->moveNext();
  EXPECT_TRUE(rs->eof());
  // Past the last row, reading a field throws rather than handing back the values of A3.
  EXPECT_THROW(rs->field(0), db::DatabaseError);
  EXPECT_THROW(rs->moveFirst(), db::DatabaseError) << "a forward-only recordset cannot go back";
}

TEST_F(OdbcSqliteDriver, StaticRecordsetCountsAndGoesBackToTheFirstRow) {
  auto rs = conn_->open("SELECT code FROM goods ORDER BY code", CursorType::Static);
  EXPECT_EQ(rs->field(0).toText(), "A1");
  EXPECT_EQ(rs->recordCount(), 3);
  EXPECT_EQ(rs->field(0).toText(), "A1") << "counting keeps the current row";
  rs->moveNext();
  rs->moveNext();
  EXPECT_EQ(rs->field(0).toText(), "A3");
  rs->moveFirst();
  EXPECT_EQ(rs->field(0).toText(), "A1");
}

TEST_F(OdbcSqliteDriver, ChineseTextRoundTripsThroughAStatementUnchanged) {
  // The text mixes Chinese, ASCII punctuation, a check mark and a character outside the BMP, which
  // takes four bytes in UTF-8.
  const std::string text = "店铺编号-吊牌价 ✓ 𠀋";  // a character beyond the BMP as well
  conn_->execute("INSERT INTO goods (code, name) VALUES ('B1', '" + text + "')");
  auto rs = conn_->open("SELECT name, length(name) FROM goods WHERE code = 'B1'");
  EXPECT_EQ(rs->field(0).toText(), text);
  // Counting characters gives 12: four for the first Chinese word, one for '-', three for the
  // second word, then a blank, the check mark, a blank and the last character.
  EXPECT_EQ(rs->field(1).toInt(), 12) << "the server saw characters, not mangled bytes";
}

TEST_F(OdbcSqliteDriver, LongTextIsReadWhole) {
  std::string text;
  // 3000 characters of three UTF-8 bytes each make a 9000-byte value, and the test passes only if
  // every byte of it is returned.
  for (int i = 0; i < 3000; ++i) text += "衣";
  conn_->execute("INSERT INTO goods (code, name) VALUES ('B2', '" + text + "')");
  auto rs = conn_->open("SELECT name FROM goods WHERE code = 'B2'");
  EXPECT_EQ(rs->field(0).toText(), text);
}

TEST_F(OdbcSqliteDriver, StatementWithoutResultGivesAClosedRecordset) {
  auto rs = conn_->open("UPDATE goods SET price = 1 WHERE code = 'A3'");
  EXPECT_FALSE(rs->isOpen());
  EXPECT_THROW(rs->moveNext(), db::DatabaseError);
  // The query helper prints a header line with the column name, then one line for each row.
  EXPECT_EQ(testing_support::query(*conn_, "SELECT price FROM goods WHERE code = 'A3'"), "price\n1\n");
}

TEST_F(OdbcSqliteDriver, ASecondStatementWhileRowsAreUnreadKeepsTheFirstRecordsetWhole) {
  auto rs = conn_->open("SELECT code FROM goods ORDER BY code");
  EXPECT_EQ(rs->field(0).toText(), "A1");
  // The delete and the second open run on the same connection while rs still holds unread rows;
  // other already sees the delete (count 2), yet rs still yields A3.
  conn_->execute("DELETE FROM goods WHERE code = 'A3'");
  auto other = conn_->open("SELECT count(*) FROM goods");
  EXPECT_EQ(other->field(0).toInt(), 2);
  std::vector<std::string> codes;
  for (; !rs->eof(); rs->moveNext()) codes.push_back(rs->field(0).toText());
  EXPECT_EQ(codes, (std::vector<std::string>{"A1", "A2", "A3"})) << "rows read before the delete ran";
}

TEST_F(OdbcSqliteDriver, ErrorsCarryTheSqlStateAndTheDriversText) {
  try {
    conn_->execute("SELECT * FROM no_such_table");
    FAIL() << "no error";
  } catch (const db::DatabaseError& e) {
    // Only the length is checked, so any five-character state the driver reports for a missing
    // table passes.
    EXPECT_EQ(e.sqlState().size(), 5u);
    EXPECT_NE(std::string(e.what()).find("no such table: no_such_table"), std::string::npos) << e.what();
    // The message carries the driver's own text followed by "(SQLSTATE xxxxx, native error ...".
    EXPECT_NE(std::string(e.what()).find("(SQLSTATE " + e.sqlState() + ", native error "), std::string::npos) << e.what();
  }
  // After the failed statement the same connection still runs queries.
  EXPECT_EQ(testing_support::query(*conn_, "SELECT count(*) AS n FROM goods"), "n\n3\n") << "the connection goes on";
}

TEST_F(OdbcSqliteDriver, CancelFromAnotherThreadStopsTheStatement) {
  // The time-out is set to 0, the same value the time-out test sets again afterwards, so that here
  // only the cancel can end the statement.
  conn_->setCommandTimeout(0);
  // execute runs on a second thread, and the 500 ms sleep gives the long query time to start
  // before cancel is called from this thread.
  auto running = std::async(std::launch::async, [&] { conn_->execute(kLongQuery); });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto start = std::chrono::steady_clock::now();
  conn_->cancel();
  try {
    // get() rethrows on this thread the exception that execute threw on the worker thread.
    running.get();
    FAIL() << "the statement finished";
  } catch (const db::DatabaseError& e) {
    EXPECT_EQ(e.number(), db::errors::kCancelled) << e.what();
    EXPECT_STREQ(e.what(), "Operation cancelled");
  }
  // Time is measured from the cancel call, so the 500 ms wait is not counted.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(testing_support::query(*conn_, "SELECT count(*) AS n FROM goods"), "n\n3\n");
}

TEST_F(OdbcSqliteDriver, CommandTimeoutFiresAlthoughTheDriverIgnoresIt) {
  // The SQLite driver ignores the ODBC time-out, so the 1-second limit that fires here is not the
  // driver's, and the message names both the limit and the full statement.
  conn_->setCommandTimeout(1);
  const auto start = std::chrono::steady_clock::now();
  try {
    conn_->execute(kLongQuery);
    FAIL() << "the statement finished";
  } catch (const db::DatabaseError& e) {
    EXPECT_EQ(e.number(), db::errors::kTimeout);
    EXPECT_EQ(std::string(e.what()),
              std::string("Query timeout expired: the statement ran longer than the command time-out of 1 seconds: ") +
                  kLongQuery);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  // The time-out may not fire before about one second (900 ms allows for clock slack), and it must
  // fire long before the query would finish on its own.
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::seconds(10));
  // The time-out goes back to 0 before the follow-up query, which shows the connection is still
  // usable after the time-out.
  conn_->setCommandTimeout(0);
  EXPECT_EQ(testing_support::query(*conn_, "SELECT count(*) AS n FROM goods"), "n\n3\n");
}

// Closing the connection also closes a recordset it opened earlier, and any later execute on it
// throws.
TEST_F(OdbcSqliteDriver, ClosingTheConnectionClosesItsRecordsets) {
  auto rs = conn_->open("SELECT code FROM goods");
  conn_->close();
  EXPECT_FALSE(conn_->isOpen());
  EXPECT_FALSE(rs->isOpen());
  EXPECT_THROW(conn_->execute("SELECT 1"), db::DatabaseError);
}

// The driver name exists nowhere, so every connect fails. Both ways of giving the password are
// tried: apart from the string, and as PWD={...} inside it.
TEST(OdbcLogin, AFailedLoginNamesTheConnectionButNeverThePassword) {
  const std::string password = "Zq7-secret-pw";
  struct Case {
    const char* what;
    // OdbcLogin is built as {connection string, password}, the same shape used in the fixture.
    db::OdbcLogin login;
  } cases[] = {
      {"password apart", {"Driver=NoSuchDriverVelquist;Server=127.0.0.1;UID=sa", password}},
      {"password in the string", {"Driver=NoSuchDriverVelquist;UID=sa;PWD={" + password + "};Server=x", ""}},
  };
  for (const Case& c : cases) {
    try {
      db::openOdbc(c.login);
      ADD_FAILURE() << c.what << ": connected";
    } catch (const db::DatabaseError& e) {
      std::string message = e.what();
      EXPECT_EQ(e.number(), db::errors::kConnect) << c.what;
      EXPECT_NE(message.find("cannot connect through ODBC with \"Driver=NoSuchDriverVelquist;"), std::string::npos)
          << message;
      // The password must not appear anywhere in the message, whichever way it was given.
      EXPECT_EQ(message.find(password), std::string::npos) << c.what << ": " << message;
      EXPECT_EQ(e.sqlState().size(), 5u) << message;
    }
  }
}

// The C entry point reports the same failure as VQ_E_FAIL, and the text it leaves for
// vq_last_error starts with the function's name.
TEST(OdbcLogin, TheCEntryPointReportsAFailedLoginWithoutThePassword) {
  vq_cquery* q = nullptr;
  ASSERT_EQ(vq_cquery_create(&q), VQ_S_OK);
  EXPECT_EQ(vq_cquery_set_conn_odbc(q, "Driver=NoSuchDriverVelquist;UID=sa", "Zq7-secret-pw"), VQ_E_FAIL);
  const std::string error = vq_last_error();
  // rfind with a start of 0 only matches at the front, so this checks that the error text begins
  // with the quoted connection string.
  EXPECT_EQ(error.rfind("vq_cquery_set_conn_odbc: cannot connect through ODBC with \"Driver=NoSuchDriverVelquist;UID=sa\"", 0),
            0u)
      << error;
  EXPECT_EQ(error.find("Zq7-secret-pw"), std::string::npos) << error;
  // Null arguments are turned away with VQ_E_INVALIDARG rather than VQ_E_FAIL.
  EXPECT_EQ(vq_cquery_set_conn_odbc(q, nullptr, nullptr), VQ_E_INVALIDARG);
  vq_cquery_release(q);
}

// Key names match whatever their case (pwd, Password). A braced value may hold ';', and '}}'
// stands for a literal '}', so the whole of {a;b}}c} becomes ***. Blanks around '=' are kept, but
// the trailing blank after the value goes with it.
TEST(OdbcLogin, ConnectionStringsAreShownWithTheirPasswordMasked) {
  struct Case {
    const char* given;
    const char* shown;
    bool hasPassword;
  } cases[] = {
      {"DSN=host;UID=sa", "DSN=host;UID=sa", false},
      {"DSN=host;UID=sa;PWD=abc;Database=x", "DSN=host;UID=sa;PWD=***;Database=x", true},
      {"Driver={FreeTDS};pwd={a;b}}c};Server=s", "Driver={FreeTDS};pwd=***;Server=s", true},
      {"Password = p ", "Password = ***", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(db::redactConnectionString(c.given), c.shown) << c.given;
    EXPECT_EQ(db::connectionStringHasPassword(c.given), c.hasPassword) << c.given;
  }
}

}  // namespace
