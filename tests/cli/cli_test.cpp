// The velquist command as scripts use it: subcommands, output formats, exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/app.h"
#include "support/database.h"
#include "support/screenshots.h"
#include "support/velquist_run.h"

namespace {

using testing_support::Result;
using testing_support::velquist;

std::string smallDatabase() {
  // The static builds the database once per test process and every test here reuses it; the tab
  // inside C3's name and the NULLs feed the output checks.
  static std::string path = testing_support::makeDatabase(
      "cli", "CREATE TABLE Shop (Code VARCHAR(10) COLLATE TSQL_CI, Name VARCHAR(20) COLLATE TSQL_CI, Rate REAL, Opened DATETIME);"
             "INSERT INTO Shop VALUES ('A1','一店',0.8,'2008-01-05 00:00:00'),('B2',NULL,12.5,NULL),('C3','tab\there',100,NULL);");
  return path;
}

TEST(VelquistSql, PrintsEachResultSetAsTabSeparatedRows) {
  Result r = velquist({"sql", "--db", smallDatabase(), "SELECT Code, Name, Rate, Opened FROM Shop ORDER BY Code",
                       "DELETE FROM Shop WHERE 1=0", "SELECT Code FROM Shop WHERE Code='zz'", "SELECT COUNT(*) AS n FROM Shop"});
  EXPECT_EQ(r.code, 0) << r.err;
  // NULL prints as NULL, a tab inside a value as backslash-t, and 100 as 100; the DELETE prints
  // nothing, an empty result set still prints its header, and a blank line separates result sets.
  EXPECT_EQ(r.out,
            "Code\tName\tRate\tOpened\n"
            "A1\t一店\t0.8\t2008-01-05 00:00:00\n"
            "B2\tNULL\t12.5\tNULL\n"
            "C3\ttab\\there\t100\tNULL\n"
            "\n"
            "Code\n"
            "\n"
            "n\n3\n");
}

TEST(VelquistSql, TranslateShowsTheBackendsStatement) {
  // --translate prints only the statement for the SQLite backend: IsNull becomes ifnull, string +
  // becomes ||, names are bracketed, and dbo. is dropped.
  Result r = velquist({"sql", "--db", smallDatabase(), "--translate", "SELECT IsNull(Name,'') + Code AS x FROM dbo.Shop"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "SELECT (ifnull([Name], '') || [Code]) AS [x] FROM [Shop]\n");
}

TEST(VelquistSql, BadInputFailsWithAMessageAndNoChange) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  };
  const std::string missing = ::testing::TempDir() + "no-such.db";
  // Failures of the database or of a statement exit with 1; an unknown option, a missing --db, an
  // unknown subcommand or no subcommand at all exit with 2.
  const Case cases[] = {
      {{"sql", "--db", missing, "SELECT 1"}, 1, missing},
      {{"sql", "--db", smallDatabase(), "SELECT Nope FROM Shop"}, 1, "no such column: Nope"},
      {{"sql", "--db", smallDatabase(), "SELECT * FROM Shop UNION SELECT * FROM Shop"}, 1, "'UNION' at position 20"},
      {{"sql", "--db", smallDatabase(), "--frobnicate", "SELECT 1"}, 2, "--frobnicate"},
      {{"sql", "SELECT 1"}, 2, "--db"},
      {{"report-all"}, 2, "report-all"},
      {{}, 2, "A subcommand is required"},
  };
  for (const Case& c : cases) {
    Result r = velquist(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << "stderr: " << r.err;
  }
  // Trying to open a missing database file must not create it.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(VelquistSql, StopsAtTheFirstFailingStatement) {
  std::string path = testing_support::makeDatabase("cli-stop", "CREATE TABLE T (a INT);");
  Result r = velquist({"sql", "--db", path, "INSERT INTO T VALUES (1)", "SELECT nope FROM T", "INSERT INTO T VALUES (2)"});
  // Statements run in order and the first failure stops the run, so the first INSERT stays, the
  // third never runs, and the count below is 1.
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(velquist({"sql", "--db", path, "SELECT COUNT(*) AS n FROM T"}).out, "n\n1\n");
}

TEST(VelquistDemoDb, RefusesAnExistingFileAndLeavesItAlone) {
  // The process id keeps the file name apart from other test processes, and removeAtExit deletes
  // the file once the tests end.
  std::string path = testing_support::removeAtExit(::testing::TempDir() + "existing-demo-" + std::to_string(::getpid()) + ".db");
  {
    std::ofstream f(path);
    f << "keep me";
  }
  Result r = velquist({"demo-db", path});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
  std::ifstream f(path);
  std::string content((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "keep me");
  // A scale of 0 is a usage error, exit 2.
  EXPECT_EQ(velquist({"demo-db", path, "--scale", "0"}).code, 2);
}

TEST(VelquistHelp, ListsTheSubcommands) {
  Result r = velquist({"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("sql"), std::string::npos);
  EXPECT_NE(r.out.find("demo-db"), std::string::npos);
}

}  // namespace

namespace {

TEST(VelquistInfo, PrintsWhatShowWindowComputes) {
  const std::string db = testing_support::demoDatabase();
  Result clerk = velquist({"info", "--db", db, "--type", "1", "--user", "clerk"});
  ASSERT_EQ(clerk.code, 0) << clerk.err;
  std::string expectedStart =
      "ReportTitle\t订货单\nHasGoodsFields\t1\nWindow\tfrmSearch\nServerDate\t";
  // ServerDate's value changes from run to run, so the comparison stops at its key.
  EXPECT_EQ(clerk.out.substr(0, expectedStart.size()), expectedStart) << clerk.out;
  for (const char* line : {"RightCustOn\t1\n", "RightCompanyOn\t1\n", "AllowToExcel\t0\n", "SizeCount\t10\n", "CompanyName\t"})
    EXPECT_NE(clerk.out.find(line), std::string::npos) << line << " in\n" << clerk.out;

  Result admin = velquist({"info", "--db", db, "--type", "80", "--user", "admin"});
  EXPECT_NE(admin.out.find("Window\tfrmPackSearch\n"), std::string::npos);
  EXPECT_NE(admin.out.find("RightCustOn\t0\n"), std::string::npos);
  EXPECT_NE(admin.out.find("AllowToExcel\t1\n"), std::string::npos);

  Result nobody = velquist({"info", "--db", db, "--type", "250"});
  EXPECT_NE(nobody.out.find("ReportTitle\t\n"), std::string::npos);
  EXPECT_NE(nobody.out.find("Window\tfrmTokenCoil\n"), std::string::npos);
}

TEST(VelquistInfo, BadInput) {
  // A missing --type or an unknown type number is a usage error, exit 2; a database path that
  // cannot be opened exits with 1 and names the path.
  EXPECT_EQ(velquist({"info", "--db", testing_support::demoDatabase()}).code, 2);  // --type missing
  EXPECT_EQ(velquist({"info", "--db", testing_support::demoDatabase(), "--type", "99999"}).code, 2);
  Result missing = velquist({"info", "--db", "/nonexistent/demo.db", "--type", "1"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("/nonexistent/demo.db"), std::string::npos);
  std::string noRights = testing_support::makeDatabase("info-norights", "CREATE TABLE T (a INT);");
  Result r = velquist({"info", "--db", noRights, "--type", "1", "--user", "clerk"});
  EXPECT_EQ(r.code, 1);  // no ModuleGroup, no GetSizeCount: the host database lacks them
  EXPECT_NE(r.err.find("ModuleGroup"), std::string::npos) << r.err;
}

}  // namespace

namespace {

TEST(VelquistReport, WritesTheStatementOrItsRows) {
  const std::string db = testing_support::demoDatabase();
  // --pick sets a list control to one key, here one shop, and --output sql prints the statement
  // instead of its rows.
  Result sql = velquist({"report", "--db", db, "--type", "1", "--user", "clerk", "--fields", "店铺编号,数量", "--pick",
                         "listSelCust=SH0001", "--sizes", "off", "--output", "sql"});
  ASSERT_EQ(sql.code, 0) << sql.err;
  // rfind from position 0 returns 0 only when the output starts with this text.
  EXPECT_EQ(sql.out.rfind("Select IsNull([Customer].[Customer_Id],'') As [店铺编号],SUM(", 0), 0u) << sql.out;
  EXPECT_NE(sql.out.find(" Group by [Customer].[Customer_Id] ORDER BY [Customer].[Customer_Id]"), std::string::npos);
  Result rows = velquist({"report", "--db", db, "--type", "1", "--user", "clerk", "--fields", "店铺编号,数量", "--pick",
                          "listSelCust=SH0001", "--sizes", "on", "--output", "tsv"});
  ASSERT_EQ(rows.code, 0) << rows.err;
  // With --sizes on the header lists S1 to S10 after the chosen fields.
  EXPECT_EQ(rows.out.substr(0, rows.out.find('\n')), "店铺编号\t数量\tS1\tS2\tS3\tS4\tS5\tS6\tS7\tS8\tS9\tS10");
  EXPECT_EQ(rows.out.substr(rows.out.find('\n') + 1, 7), "SH0001\t");
}

TEST(VelquistReport, MessagesAndWrongActionsFail) {
  const std::string db = testing_support::demoDatabase();
  // Without --fields the report stops with the same prompt the dialog shows, exit 1.
  Result none = velquist({"report", "--db", db, "--type", "1", "--output", "sql"});
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("[提示] 请选择输出字段！"), std::string::npos) << none.err;
  Result key = velquist({"report", "--db", db, "--type", "1", "--pick", "listSelCust=NOPE", "--output", "sql"});
  EXPECT_EQ(key.code, 1);
  EXPECT_NE(key.err.find("NOPE"), std::string::npos);
  // dialog fails and names the control when --set names a control it does not have, and fails for
  // type 80, naming that type's frmPackSearch window.
  Result control = velquist({"dialog", "--db", db, "--type", "1", "--set", "txtNothing=1", "--dump"});
  EXPECT_EQ(control.code, 1);
  EXPECT_NE(control.err.find("txtNothing"), std::string::npos);
  Result wizard = velquist({"dialog", "--db", db, "--type", "80", "--dump"});
  EXPECT_EQ(wizard.code, 1);
  EXPECT_NE(wizard.err.find("frmPackSearch"), std::string::npos);
  // An unknown output format is a usage error, exit 2.
  EXPECT_EQ(velquist({"report", "--db", db, "--type", "1", "--output", "pdf"}).code, 2);
}

TEST(VelquistReport, WritesAWorkbookWithoutReplacingAFileUnlessForcedAndOnlyWithTheExportRight) {
  const std::string db = testing_support::demoDatabase();
  const std::string file =
      testing_support::removeAtExit(::testing::TempDir() + "report-" + std::to_string(::getpid()) + ".xlsx");
  auto report = [&](const std::string& user, std::vector<std::string> extra) {
    std::vector<std::string> args = {"report", "--db", db, "--type", "1", "--user", user, "--fields", "店铺编号,数量",
                                     "--sizes", "on", "--output", "xlsx"};
    args.insert(args.end(), extra.begin(), extra.end());
    return velquist(args);
  };
  std::ofstream(file) << "old";
  auto content = [&] {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  struct Case {
    const char* user;
    std::vector<std::string> extra;
    int code;
    const char* message;  // part of standard error
    bool replaced;
  };
  // The cases run in order against one file: a missing --out, an existing file without --force,
  // and clerk without the export right must all leave "old" in place, and only the last case
  // replaces it.
  const Case cases[] = {
      {"admin", {}, 2, "--out", false},
      {"admin", {"--out", file}, 1, "--force", false},
      {"clerk", {"--out", file, "--force"}, 1, "AllowToExcel", false},
      {"admin", {"--out", file, "--force"}, 0, "", true},
  };
  for (const Case& c : cases) {
    Result r = report(c.user, c.extra);
    EXPECT_EQ(r.code, c.code) << c.user << " " << r.err;
    // The empty message of the last case is always found, so only its exit code and the file are
    // checked.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(content() != "old", c.replaced) << c.user;
  }
  EXPECT_EQ(content().substr(0, 2), "PK");  // a zip container: the workbook
}

TEST(VelquistGui, ScreenshotsOfTheDialogAndThePreview) {
  const std::string db = testing_support::demoDatabase();
  const std::string folder = testing_support::screenshotFolder().string();
  std::string dialog = folder + "/gui_dialog_type3_goods.png";
  // --page chooses which page of the dialog is captured, and --screenshot writes it as a PNG.
  Result d = velquist({"gui", "--db", db, "--type", "3", "--user", "admin", "--page", "5", "--screenshot", dialog});
  ASSERT_EQ(d.code, 0) << d.err;
  // A file over 10000 bytes is taken as a sign that a real image was drawn.
  EXPECT_GT(std::filesystem::file_size(dialog), 10000u);
  std::string preview = folder + "/gui_preview_type1.png";
  Result p = velquist({"gui", "--db", db, "--type", "1", "--user", "admin", "--fields", "店铺编号,店铺名称,数量,订货金额",
                       "--sizes", "on", "--output", "preview", "--screenshot", preview});
  ASSERT_EQ(p.code, 0) << p.err;
  EXPECT_GT(std::filesystem::file_size(preview), 10000u);
  EXPECT_EQ(velquist({"gui", "--db", db, "--type", "1", "--page", "2", "--screenshot", folder + "/x.png"}).code, 1);  // hidden page
}

}  // namespace
