// A failure is never reported as success: for every subcommand, a bad database, an output that
// cannot be written or a statement the backend refuses ends with a message naming what is wrong,
// a non-zero exit, and every file as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "cli/app.h"
#include "support/database.h"
#include "support/velquist_run.h"

namespace {

namespace fs = std::filesystem;

using testing_support::Result;
using testing_support::velquist;

std::string contents(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string scratch(const std::string& name) {
  return testing_support::removeAtExit(::testing::TempDir() + "failure-" + name + "-" + std::to_string(::getpid()));
}

// The bad databases every subcommand that opens one must refuse.
struct BadDatabase {
  std::string what;
  std::string file;
  std::string message;  // part of the message; "{file}" stands for the file's name
};

std::vector<BadDatabase> badDatabases() {
  const std::string missing = scratch("missing.db");
  const std::string empty = scratch("empty.db");
  std::ofstream{empty};
  const std::string foreign = scratch("foreign.db");
  std::ofstream(foreign) << "Customer_ID,Customer_Na\nSH0001,上海一店\n";
  // The first pages of the demo database: a valid header over tables that are not there.
  const std::string truncated = scratch("truncated.db");
  std::ofstream(truncated, std::ios::binary) << contents(testing_support::demoDatabase()).substr(0, 65536);
  return {
      {"missing", missing, "database file not found: {file}"},
      {"zero bytes", empty, "not a database file: {file} (the file is empty)"},
      {"foreign", foreign, "not a database file: {file}"},
      {"truncated", truncated, "{file}: database disk image is malformed"},
  };
}

std::string named(std::string message, const std::string& file) {
  return message.replace(message.find("{file}"), 6, file);
}

// Every subcommand that opens a database, with the database flag's value left to fill in.
std::vector<std::vector<std::string>> databaseCommands(const std::string& db) {
  return {
      {"sql", "--db", db, "SELECT 1"},
      {"info", "--db", db, "--type", "1", "--user", "clerk"},
      {"fields", "--db", db, "--type", "1"},
      {"dialog", "--db", db, "--type", "1", "--dump"},
      {"report", "--db", db, "--type", "1", "--fields", "店铺编号", "--output", "sql"},
      {"gui", "--db", db, "--type", "1", "--screenshot", scratch("never.png")},
  };
}

TEST(FailureCases, BadDatabasesAreRefusedByEverySubcommandAndLeftAlone) {
  for (const BadDatabase& bad : badDatabases()) {
    const bool existed = fs::exists(bad.file);
    const std::string before = contents(bad.file);
    for (const auto& args : databaseCommands(bad.file)) {
      SCOPED_TRACE(bad.what + ": " + args[0]);
      Result r = velquist(args);
      EXPECT_EQ(r.code, 1) << r.err;
      EXPECT_NE(r.err.find(named(bad.message, bad.file)), std::string::npos) << r.err;
      EXPECT_EQ(fs::exists(bad.file), existed);
      EXPECT_EQ(contents(bad.file), before);
    }
  }
}

// Another program holds the file: after the busy wait the message says so, whatever the file.
TEST(FailureCases, ALockedDatabaseSaysSo) {
  const std::string db = testing_support::copyDatabase(testing_support::demoDatabase(), "failure-locked", "");
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; CREATE TABLE Held (a INT);", nullptr, nullptr, nullptr), SQLITE_OK);
  for (const auto& args : databaseCommands(db)) {
    SCOPED_TRACE(args[0]);
    Result r = velquist(args);
    EXPECT_EQ(r.code, 1) << args[0];
    EXPECT_NE(r.err.find("database is locked: " + db), std::string::npos) << r.err;
  }
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
}

// A report whose statement fails shows the error box, exits 1 and leaves its old file.
TEST(FailureCases, AFailedReportStatementIsAFailure) {
  const std::string db = testing_support::copyDatabase(testing_support::demoDatabase(), "failure-no-goods", "DROP TABLE OrderGoods;");
  const std::string out = scratch("report.tsv");
  std::ofstream(out) << "yesterday's report\n";
  for (const char* format : {"tsv", "sql"}) {
    Result r = velquist({"report", "--db", db, "--type", "1", "--user", "admin", "--fields", "店铺编号,数量", "--output", format,
                         "--out", out});
    EXPECT_EQ(r.code, 1) << format;
    EXPECT_NE(r.err.find("[错误] 程序错误,请重试!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("no such table: OrderGoods"), std::string::npos) << r.err;
    EXPECT_EQ(contents(out), "yesterday's report\n");
  }
  for (const auto& entry : fs::directory_iterator(fs::path(out).parent_path()))
    EXPECT_NE(entry.path().string().rfind(out + ".tmp", 0), 0u) << "left behind: " << entry.path();
}

// Outputs that cannot be written: a message naming the file, exit 1, nothing half-written.
TEST(FailureCases, OutputsThatCannotBeWritten) {
  const std::string db = testing_support::demoDatabase();
  const std::string folder = scratch("outputs");
  fs::create_directories(folder);
  struct Case {
    const char* what;
    std::string out;
    std::string message;
  };
  const Case cases[] = {
      {"a missing folder", folder + "/no-such/report.tsv", "cannot write " + folder + "/no-such/report.tsv: No such file or directory"},
      {"a folder", folder, "cannot write " + folder + ": Is a directory"},
      {"a full disk", "/dev/full", "cannot write /dev/full: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result r = velquist({"report", "--db", db, "--type", "1", "--user", "admin", "--fields", "店铺编号,数量", "--output", "tsv",
                         "--out", c.out});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  // demo-db into a missing folder: a message and no file.
  Result demo = velquist({"demo-db", folder + "/no-such/demo.db"});
  EXPECT_EQ(demo.code, 1);
  EXPECT_NE(demo.err.find(folder + "/no-such/demo.db"), std::string::npos) << demo.err;
  EXPECT_TRUE(fs::is_empty(folder));
}

// Standard output on a full disk: the command itself, so the real stdout is the one that fails.
TEST(FailureCases, AFullStandardOutputIsAFailure) {
  const std::string db = testing_support::demoDatabase();
  const std::string errors = scratch("stderr.txt");
  struct Case {
    const char* what;
    std::string args;
  };
  const Case cases[] = {
      {"sql", "sql --db '" + db + "' 'SELECT TOP 3 Customer_ID FROM Customer'"},
      {"report", "report --db '" + db + "' --type 1 --user admin --fields 店铺编号,数量 --output tsv"},
      {"info", "info --db '" + db + "' --type 1"},
      {"fields", "fields --db '" + db + "' --type 1"},
      {"dialog", "dialog --db '" + db + "' --type 1 --user admin --dump"},
      {"help", "--help"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int status = std::system((std::string(VELQUIST_BINARY) + " " + c.args + " >/dev/full 2>'" + errors + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(contents(errors).find("cannot write standard output: No space left on device"), std::string::npos) << contents(errors);
  }
}

// The translator's refusals reach the user as messages with exit 1.
TEST(FailureCases, StatementsTheBackendRefuses) {
  const std::string db = testing_support::makeDatabase("failure-sql", "CREATE TABLE T (a INT); INSERT INTO T VALUES (1);");
  const std::string before = contents(db);
  struct Case {
    const char* what;
    std::string statement;
    std::string message;
  };
  const Case cases[] = {
      {"a type length that does not fit", "SELECT Convert(Char(99999999999), a) FROM T", "a length must lie from 1 to 8000, found '99999999999' at position 21"},
      {"a scale beyond the precision", "SELECT Convert(Numeric(4,5), a) FROM T", "a scale must not exceed the precision"},
      {"deep nesting", "SELECT " + std::string(3000, '(') + "1" + std::string(3000, ')'), "nested more than 100 levels deep at"},
      {"a number the server cannot hold", "SELECT 1" + std::string(40, '0'), "a number outside the range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result r = velquist({"sql", "--db", db, c.statement});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err.substr(0, 300);
  }
  EXPECT_EQ(contents(db), before);
}

}  // namespace

namespace {

// An error box while the dialog loads: the dialog still opens as far as it got (and is dumped
// or drawn), but the run has failed.
TEST(FailureCases, AnErrorBoxEndsTheRunNonZero) {
  const std::string db = testing_support::copyDatabase(testing_support::demoDatabase(), "failure-no-dictregion", "DROP TABLE DictRegion;");
  const std::string png = scratch("error-box.png");
  const std::vector<std::vector<std::string>> commands = {
      {"dialog", "--db", db, "--type", "1", "--user", "admin", "--dump"},
      {"gui", "--db", db, "--type", "1", "--user", "admin", "--screenshot", png},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    Result r = velquist(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("[错误] 程序错误,请重试!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("DictRegion"), std::string::npos) << r.err;
  }
}

}  // namespace

namespace {

// --command-timeout bounds every statement, the report's own included (the report run raises
// the time-out for its long statement; a script's limit holds anyway). The message names the
// statement and the limit.
TEST(FailureCases, CommandTimeOutNamesTheStatementAndTheLimit) {
  const std::string db = testing_support::copyDatabase(
      testing_support::demoDatabase(), "failure-slow",
      "CREATE TABLE Big (N INT);"
      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000) INSERT INTO Big SELECT x FROM c;"
      "ALTER TABLE OrderGoods RENAME TO OrderGoodsRows;"
      "CREATE VIEW OrderGoods AS SELECT o.* FROM OrderGoodsRows o, Big a, Big b WHERE a.N + b.N = 2;");
  const std::vector<std::vector<std::string>> commands = {
      {"sql", "--db", db, "--command-timeout", "1", "SELECT COUNT(*) FROM Big a, Big b, Big c"},
      {"report", "--db", db, "--type", "1", "--user", "admin", "--fields", "店铺编号,数量", "--output", "tsv", "--command-timeout", "1"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    const auto started = std::chrono::steady_clock::now();
    Result r = velquist(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Query timeout expired: the statement ran longer than the command time-out of 1 seconds: SELECT"),
              std::string::npos)
        << r.err;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
  }
  Result none = velquist({"sql", "--db", db, "--command-timeout", "0", "SELECT COUNT(*) AS n FROM Big WHERE N < 3"});
  EXPECT_EQ(none.out, "n\n2\n");
  EXPECT_EQ(velquist({"info", "--db", db, "--type", "1", "--command-timeout", "-1"}).code, 2);
}

}  // namespace

namespace {

// A database the process may not change (made immutable, since a test running as root ignores
// file modes): reading works, a write fails with the backend's message, the file stays as it was.
TEST(FailureCases, AReadOnlyDatabaseRefusesWritesAndStaysUnchanged) {
  const std::string db = testing_support::makeDatabase("failure-readonly", "CREATE TABLE T (a INT); INSERT INTO T VALUES (1);");
  if (std::system(("chattr +i '" + db + "' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "chattr is not available here";
  const std::string before = contents(db);
  Result read = velquist({"sql", "--db", db, "SELECT a FROM T"});
  Result write = velquist({"sql", "--db", db, "INSERT INTO T VALUES (2)"});
  std::system(("chattr -i '" + db + "'").c_str());
  EXPECT_EQ(read.code, 0) << read.err;
  EXPECT_EQ(read.out, "a\n1\n");
  EXPECT_EQ(write.code, 1);
  EXPECT_NE(write.err.find("attempt to write a readonly database: " + db), std::string::npos) << write.err;
  EXPECT_EQ(contents(db), before);
}

// Every subcommand on a read-only copy of the demo database that has no table of saved field
// sets yet: those that only read answer; the query dialog, which must create that table, fails
// with the backend's message; the file stays as it was.
TEST(FailureCases, EverySubcommandOnAReadOnlyDatabase) {
  const std::string db = testing_support::copyDatabase(testing_support::demoDatabase(), "failure-readonly-demo",
                                                       "DROP TABLE IF EXISTS TmpQuery;");
  if (std::system(("chattr +i '" + db + "' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "chattr is not available here";
  const std::string before = contents(db);
  std::vector<std::pair<std::string, int>> outcomes;
  for (const auto& args : databaseCommands(db)) outcomes.push_back({args[0], velquist(args).code});
  Result report = velquist({"report", "--db", db, "--type", "1", "--user", "admin", "--fields", "店铺编号,数量", "--output", "tsv"});
  std::system(("chattr -i '" + db + "'").c_str());
  EXPECT_EQ(outcomes, (std::vector<std::pair<std::string, int>>{
                          {"sql", 0}, {"info", 0}, {"fields", 0}, {"dialog", 1}, {"report", 1}, {"gui", 1}}));
  EXPECT_EQ(report.code, 1);
  EXPECT_NE(report.err.find("attempt to write a readonly database: " + db), std::string::npos) << report.err;
  EXPECT_EQ(contents(db), before);
}

}  // namespace
