// The server backend against a real server: a scratch PostgreSQL cluster on loopback (started
// and stopped by ctest around these tests, see tests/support/postgres_scratch.sh) through the
// psqlODBC driver. A server that enforces the time-out and cancel itself, batches with several
// results, a procedure's output parameter, a busy connection, and a password that never shows.
// The statements are PostgreSQL's own dialect: the T-SQL texts are covered by the statement tests.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include "cli/app.h"
#include "platform/db/error.h"
#include "platform/db/odbc/odbc_connection.h"
#include "platform/db/odbc/odbc_login.h"
#include "support/database.h"
#include "support/velquist_run.h"

namespace {

using db::Value;

// Port and password-file path come from the state file of the scratch server; the connection
// string carries no password, which travels separately as password.
struct Scratch {
  std::string port;
  std::string passwordFile;
  std::string password;
  std::string connectionString() const {
    return "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=" + port + ";Database=postgres;UID=velquist";
  }
};

// The scratch server ctest started for this run.
const Scratch& scratch() {
  // A function-local static, initialised on the first call only, so the state file is read once
  // per process.
  static Scratch s = [] {
    Scratch r;
    const char* state = std::getenv("VELQUIST_PG_SCRATCH");
    // When the variable is unset the stream opens nothing, no line is read and port stays empty,
    // which SetUp turns into a failure.
    std::ifstream in(state ? state : "");
    for (std::string line; std::getline(in, line);) {
      // rfind(prefix, 0) == 0 tests for a prefix; 15 is the length of "PGSCRATCH_PORT=", and 24
      // below is the length of "PGSCRATCH_PASSWORD_FILE=".
      if (line.rfind("PGSCRATCH_PORT=", 0) == 0) r.port = line.substr(15);
      if (line.rfind("PGSCRATCH_PASSWORD_FILE=", 0) == 0) r.passwordFile = line.substr(24);
    }
    // Read only when a path was found; readPasswordFile throws on a file others may read, as the
    // password-file test below checks.
    if (!r.passwordFile.empty()) r.password = db::readPasswordFile(r.passwordFile);
    return r;
  }();
  return s;
}

class OdbcPostgres : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests never try to use a
    // missing connection.
    if (scratch().port.empty())
      GTEST_FAIL() << "no scratch PostgreSQL server: run these tests through ctest, whose fixture PostgresScratch "
                      "starts one (VELQUIST_PG_SCRATCH names its state file)";
    // Each test gets a fresh connection, so a temporary table or a setting does not carry over to
    // another test.
    conn_ = db::openOdbc({scratch().connectionString(), scratch().password});
  }

  std::unique_ptr<db::OdbcConnection> conn_;
};

using testing_support::Result;
using testing_support::velquist;

TEST_F(OdbcPostgres, TheServersOwnTimeoutReadsAsQueryTimeoutExpired) {
  // One second against a statement that sleeps 30: the server itself must stop the statement.
  conn_->setCommandTimeout(1);
  const auto start = std::chrono::steady_clock::now();
  try {
    conn_->execute("SELECT pg_sleep(30)");
    FAIL() << "the statement finished";
  } catch (const db::DatabaseError& e) {
    // The error number is the timeout code, and the message states the limit and the statement.
    EXPECT_EQ(e.number(), db::errors::kTimeout) << e.what();
    EXPECT_STREQ(e.what(),
                 "Query timeout expired: the statement ran longer than the command time-out of 1 seconds: "
                 "SELECT pg_sleep(30)");
  }
  // Finishing well under 30 seconds shows the statement was stopped, not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  conn_->setCommandTimeout(0);
  // The same connection still runs queries after the timeout.
  EXPECT_EQ(testing_support::query(*conn_, "SELECT 1 AS one"), "one\n1\n") << "the connection goes on";
}

TEST_F(OdbcPostgres, CancelStopsTheRunningStatement) {
  conn_->setCommandTimeout(0);
  // The statement runs on a second thread; the 500 ms pause gives it time to start before this
  // thread cancels it.
  auto running = std::async(std::launch::async, [&] { conn_->execute("SELECT pg_sleep(30)"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto start = std::chrono::steady_clock::now();
  conn_->cancel();
  try {
    // get() rethrows on this thread the exception raised on the worker thread.
    running.get();
    FAIL() << "the statement finished";
  } catch (const db::DatabaseError& e) {
    EXPECT_EQ(e.number(), db::errors::kCancelled) << e.what();
  }
  // The cancelled statement must end within 5 seconds, far short of its 30-second sleep.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(testing_support::query(*conn_, "SELECT 2 AS two"), "two\n2\n");
}

TEST_F(OdbcPostgres, ASecondStatementOnABusyConnectionFailsClearlyAndAtOnce) {
  conn_->setCommandTimeout(0);
  // A 2-second statement occupies the connection; 300 ms later the main thread tries a second one.
  auto running = std::async(std::launch::async, [&] { conn_->execute("SELECT pg_sleep(2)"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto start = std::chrono::steady_clock::now();
  try {
    conn_->open("SELECT 1");
    FAIL() << "the second statement ran";
  } catch (const db::DatabaseError& e) {
    EXPECT_EQ(e.number(), db::errors::kBusy);
    EXPECT_STREQ(e.what(), "Connection is busy with another statement: wait for it to finish or cancel it");
  }
  // The refusal must come at once, not after the first statement ends.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "no waiting for the first";
  // The first statement still finishes normally.
  EXPECT_NO_THROW(running.get());
}

TEST_F(OdbcPostgres, ABatchGivesEveryResultAndRowCountInOrder) {
  // Five statements give five results in order: the CREATE with no columns, the INSERT with 3
  // rows, the SELECT, the UPDATE and the count.
  auto results = conn_->executeBatch(
      "CREATE TEMP TABLE t (a int, b text); "
      "INSERT INTO t VALUES (1, '一'), (2, NULL), (3, ''); "
      "SELECT a, b FROM t ORDER BY a; "
      "UPDATE t SET a = a + 10 WHERE a > 1; "
      "SELECT count(*) AS n FROM t WHERE a > 10");
  ASSERT_EQ(results.size(), 5u);
  EXPECT_TRUE(results[0].columns.empty());
  EXPECT_EQ(results[1].rowsAffected, 3);
  ASSERT_EQ(results[2].columns, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(results[2].rows.size(), 3u);
  // The NULL in row 2 and the empty text in row 3 must stay distinct.
  EXPECT_EQ(results[2].rows[0][1].toText(), "一");
  EXPECT_TRUE(results[2].rows[1][1].isNull());
  EXPECT_FALSE(results[2].rows[2][1].isNull());
  // Rows with a = 2 and a = 3 become 12 and 13, so the update counts 2, and the final count of a >
  // 10 is 2 as well.
  EXPECT_EQ(results[3].rowsAffected, 2);
  ASSERT_EQ(results[4].rows.size(), 1u);
  EXPECT_EQ(results[4].rows[0][0].toInt(), 2);
}

TEST_F(OdbcPostgres, OpenPassesOverRowCountsAndAFailureLaterInTheBatchSurfaces) {
  conn_->execute("CREATE TEMP TABLE u (a int)");
  // open skips the INSERT's row count and lands on the first row of the SELECT.
  auto rs = conn_->open("INSERT INTO u VALUES (5); SELECT a FROM u");
  ASSERT_TRUE(rs->isOpen());
  EXPECT_EQ(rs->field(0).toInt(), 5);
  try {
    // The first statement succeeds; the division by zero in the second must still raise an error.
    conn_->execute("SELECT 1; SELECT 1 / 0");
    FAIL() << "the failing second statement went unnoticed";
  } catch (const db::DatabaseError& e) {
    // 22012 is the SQLSTATE for division by zero.
    EXPECT_EQ(e.sqlState(), "22012") << e.what();
    EXPECT_NE(std::string(e.what()).find("division by zero"), std::string::npos) << e.what();
  }
}

TEST_F(OdbcPostgres, ServerTypesArriveExact) {
  auto rs = conn_->open(
      "SELECT 12345678901.25::numeric(14,2) AS money, 1234567890123456789.5::numeric(20,1) AS big, "
      "42::numeric(10,0) AS whole, '2026-01-02 03:04:05.123'::timestamp AS stamp, NULL::text AS nothing, "
      "''::text AS empty, '男装衬衫'::varchar(10) AS name, true AS flag");
  // A numeric with a scale reads as Real kind, yet its text keeps exactly the server's digits.
  EXPECT_EQ(rs->field("money").kind(), Value::Kind::Real);
  EXPECT_EQ(rs->field("money").toText(), "12345678901.25");
  // Twenty significant digits: more than a double holds, so the exact text cannot have come
  // through a double.
  EXPECT_EQ(rs->field("big").toText(), "1234567890123456789.5") << "more digits than a double holds stay exact";
  // A numeric with scale 0 reads as an Integer.
  EXPECT_EQ(rs->field("whole").kind(), Value::Kind::Integer);
  EXPECT_EQ(rs->field("stamp").kind(), Value::Kind::DateTime);
  // The timestamp keeps its milliseconds.
  EXPECT_EQ(rs->field("stamp").toText(), "2026-01-02 03:04:05.123");
  EXPECT_TRUE(rs->field("nothing").isNull());
  EXPECT_FALSE(rs->field("empty").isNull());
  EXPECT_EQ(rs->field("name").toText(), "男装衬衫");
}

TEST_F(OdbcPostgres, AProceduresOutputParameterIsReadAfterItsResults) {
  // The catalogue must see the function, so it lives in the public schema under a name of
  // this test process.
  const std::string name = "size_count_" + std::to_string(::getpid());
  conn_->execute("CREATE OR REPLACE FUNCTION " + name + "(posted int, OUT sizecount int) AS "
                 "$$ SELECT CASE WHEN posted = 1 THEN 10 ELSE 0 END $$ LANGUAGE sql");
  // Drop's destructor removes the function however the test ends, including after a failed
  // assertion; its errors are swallowed because a destructor must not throw.
  struct Drop {
    db::Connection& conn;
    std::string name;
    ~Drop() {
      try {
        conn.execute("DROP FUNCTION " + name);
      } catch (const db::DatabaseError&) {
        // The scratch server goes away after the run anyway.
      }
    }
  } drop{*conn_, name};
  db::Command cmd(*conn_, name);
  // Parameters are matched by name, not by order: the output is set before the input, the reverse
  // of the function's declaration.
  cmd.set("@SizeCount", Value::integer(0), db::ParameterDirection::Output);
  cmd.set("@Posted", Value::integer(1));
  cmd.execute();
  // posted = 1, so the function gives 10 and the output parameter holds it after execute.
  EXPECT_EQ(cmd.get("@SizeCount").toInt(), 10);

  db::Command unknown(*conn_, name);
  unknown.set("@Posted", Value::integer(1));
  // @Colour is not declared by the function.
  unknown.set("@Colour", Value::text("红"));
  try {
    unknown.execute();
    FAIL() << "an undeclared parameter was accepted";
  } catch (const db::DatabaseError& e) {
    // An undeclared parameter fails as kNoProcedure, and the message names that parameter.
    EXPECT_EQ(e.number(), db::errors::kNoProcedure);
    EXPECT_NE(std::string(e.what()).find("@Colour"), std::string::npos) << e.what();
  }
}

// Every way the password can be given, and every way a login can fail: the password appears in
// no output and no message.
TEST_F(OdbcPostgres, ThePasswordNeverAppearsInOutputOrErrors) {
  const std::string password = scratch().password;
  const std::string cs = scratch().connectionString();
  std::vector<std::string> seen;

  // A wrong password through the API.
  try {
    // One extra character makes the password wrong.
    db::openOdbc({cs, password + "x"});
    ADD_FAILURE() << "a wrong password logged in";
  } catch (const db::DatabaseError& e) {
    seen.push_back(e.what());
    // The message names the connection string up to UID, which carries no password.
    EXPECT_NE(std::string(e.what()).find("UID=velquist\": "), std::string::npos) << "the message names the login: " << e.what();
    EXPECT_NE(std::string(e.what()).find("password authentication failed"), std::string::npos) << e.what();
  }

  // The command line: from the environment, from a file, refused in the connection string.
  ::setenv(db::kPasswordVariable, password.c_str(), 1);
  // This run gets the password only from the environment variable set just above.
  Result fromEnvironment = velquist({"sql", "--odbc", cs, "SELECT current_user AS u"});
  EXPECT_EQ(fromEnvironment.code, 0) << fromEnvironment.err;
  EXPECT_EQ(fromEnvironment.out, "u\nvelquist\n");
  // A failing query is captured too, so its error output is also searched for the password.
  Result failing = velquist({"sql", "--odbc", cs, "SELECT no_such_column"});
  EXPECT_EQ(failing.code, 1);
  ::unsetenv(db::kPasswordVariable);

  // This run has the password only through the file option, after the variable was removed.
  Result fromFile = velquist({"sql", "--odbc", cs, "--odbc-password-file", scratch().passwordFile, "SELECT 1 AS one"});
  EXPECT_EQ(fromFile.code, 0) << fromFile.err;
  EXPECT_EQ(fromFile.out, "one\n1\n");

  Result inline_ = velquist({"sql", "--odbc", cs + ";PWD=" + password, "SELECT 1"});
  EXPECT_EQ(inline_.code, 1);
  // A PWD inside the connection string is refused, with a message saying so.
  EXPECT_NE(inline_.err.find("carries a password"), std::string::npos) << inline_.err;

  // With no password from any source the run fails with exit code 1.
  Result noPassword = velquist({"sql", "--odbc", cs, "SELECT 1"});
  EXPECT_EQ(noPassword.code, 1);

  for (const Result& r : {fromEnvironment, failing, fromFile, inline_, noPassword}) {
    seen.push_back(r.out);
    seen.push_back(r.err);
  }
  // Every captured message and output, from the API and the command line, is searched for the
  // password.
  for (const std::string& text : seen) EXPECT_EQ(text.find(password), std::string::npos) << text;
}

TEST(OdbcPasswordFile, OnlyAFileOfTheOwnerAloneIsRead) {
  const std::string folder = testing_support::removeAtExit(::testing::TempDir() + "pwfiles-" + std::to_string(::getpid()));
  ::mkdir(folder.c_str(), 0700);
  // chmod after writing sets the exact mode, whatever the process umask allowed at creation.
  auto write = [&](const std::string& name, const std::string& content, mode_t mode) {
    std::string path = folder + "/" + name;
    std::ofstream(path) << content;
    ::chmod(path.c_str(), mode);
    return path;
  };
  // Only the first line of the file is the password.
  EXPECT_EQ(db::readPasswordFile(write("ok", "s3cret-pw\nsecond line\n", 0600)), "s3cret-pw");
  struct Case {
    std::string path;
    const char* message;
  } cases[] = {
      {write("group", "s3cret-pw\n", 0640), "may be read or changed by others: make it readable only by you (chmod 600"},
      {write("world", "s3cret-pw\n", 0604), "may be read or changed by others"},
      {write("empty", "", 0600), "is empty"},
      {folder + "/missing", "cannot read the password file"},
      {folder, "is not a regular file"},
  };
  // Group-readable, world-readable, empty, missing and a folder: each must be refused.
  for (const Case& c : cases) {
    try {
      db::readPasswordFile(c.path);
      ADD_FAILURE() << c.path << " was read";
    } catch (const db::DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // No message repeats the file's content.
      EXPECT_EQ(std::string(e.what()).find("s3cret-pw"), std::string::npos) << e.what();
    }
  }
}

TEST_F(OdbcPostgres, DoctorOnAServerThatIsNotTheHostsSaysWhatFails) {
  ::setenv(db::kPasswordVariable, scratch().password.c_str(), 1);
  // The password is set in the environment only around this one run.
  Result r = velquist({"doctor", "--odbc", scratch().connectionString()});
  ::unsetenv(db::kPasswordVariable);
  // Connecting succeeds but later checks fail, so the exit code is 1.
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_EQ(r.out.find(scratch().password), std::string::npos);
  std::istringstream lines(r.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(first.rfind("ok\tconnect\tthrough ", 0), 0u) << r.out;
  // The second line fails because the server reports itself as PostgreSQL, and it says where the
  // connection should point instead.
  EXPECT_EQ(second.rfind("FAIL\tserver version\tPostgreSQL ", 0), 0u) << r.out;
  EXPECT_NE(second.find("point the connection at the host's SQL Server database"), std::string::npos) << second;
  // The DictSize table is missing on the scratch server, so that check fails too.
  EXPECT_NE(r.out.find("FAIL\ttable DictSize\t"), std::string::npos) << r.out;
}

}  // namespace
