// velquist wizard: the wizard windows of types 80 and 250 driven from the command line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/app.h"
#include "support/database.h"
#include "support/workbook.h"
#include "support/velquist_run.h"

namespace {

using testing_support::Result;
using testing_support::velquist;

Result wizard(const std::string& type, std::vector<std::string> more) {
  // Every wizard run uses the demo database as admin. Extra arguments go after the fixed ones, in
  // the order given.
  std::vector<std::string> args{"wizard", "--db", testing_support::demoDatabase(), "--type", type, "--user", "admin"};
  args.insert(args.end(), more.begin(), more.end());
  return velquist(args);
}

// Prepending a newline lets the first line match, and the trailing newline makes it a whole-line
// match: "current\t0" does not match "current\t01". The last line only matches if the output ends
// with a newline.
bool hasLine(const std::string& text, const std::string& line) { return ("\n" + text).find("\n" + line + "\n") != std::string::npos; }

long long total(const std::string& sql) {
  Result r = velquist({"sql", "--db", testing_support::demoDatabase(), sql});
  // Skips the header line that the sql subcommand prints and parses the first value: "n\n2\n"
  // gives 2. stoll throws if no data line follows.
  return std::stoll(r.out.substr(r.out.find('\n') + 1));
}

TEST(VelquistWizard, DumpsPagesAndControlsWithTheirCaptions) {
  Result pack = wizard("80", {"--dump"});
  ASSERT_EQ(pack.code, 0) << pack.err;
  // A control line reads control, name, caption, enabled state and value, with a trailing tab when
  // the value is empty. A page line reads page, index, caption and visibility.
  for (const char* line :
       {"caption\t包装单", "page\t0\t&1.仓库条件\tvisible", "page\t5\t&6.结果(拆分单)\tvisible", "current\t0",
        "control\tCtlWarehouse1.FraWarehouseFilter\t仓库范围限定：\tenabled\t", "control\tchkPackDate\t包装日期:\tenabled\t0",
        "control\toptAll\t全部\tenabled\t1", "control\tCtlOutItem1.ctlListMove1\t\tenabled\t", "chosen\t货号",
        "control\tCtlVsResult1.CmdExport\t导出(&E)...\tdisabled\t", "control\tCtlWizard1.CmdPrev\t<-上步(&B)\tdisabled\t",
        "control\tCtlWizard1.CmdCalculate\t统计(&S)\tenabled\t"})
    EXPECT_TRUE(hasLine(pack.out, line)) << line;

  Result token = wizard("250", {"--dump"});
  ASSERT_EQ(token.code, 0) << token.err;
  for (const char* line : {"caption\t代用劵(订金)", "page\t3\t&4.其它条件\tvisible", "control\tchkEmpty\t显示为空的缺省店铺\tenabled\t1",
                           "control\tlblStatus\t状    态:\tenabled\t", "control\ttxtAmount(1)\t\tenabled\t",
                           "control\tCtlCustomer2.CmbMathod\t\tenabled\t", "entry\t加盟"})
    EXPECT_TRUE(hasLine(token.out, line)) << line;
}

TEST(VelquistWizard, ActionsWorkOnThePanelsControls) {
  // The actions run in the order given before the dump: options, check box, date, picks, output
  // fields, then the Next click.
  Result r = wizard("80", {"--set", "optPost=1", "--set", "chkPackDate=1", "--set", "dtpPackStartDate=2027-01-05",
                           "--pick", "CtlWarehouse1=HB001,ZC01", "--fields", "数量,货号", "--click", "CtlWizard1.cmdNext",
                           "--dump"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Setting optPost clears optAll. The end date is expected to follow the start date that was set,
  // and the Next click moves the current page from 0 to 1.
  for (const char* line : {"control\toptAll\t全部\tenabled\t0", "control\toptPost\t已审核\tenabled\t1",
                           "control\tchkPackDate\t包装日期:\tenabled\t1", "control\tdtpPackEndDate\t\tenabled\t2027-01-05",
                           "current\t1", "chosen\t数量"})
    EXPECT_TRUE(hasLine(r.out, line)) << line;
  // Keys are space-padded to ten characters in the dump. The chosen* marker sits on the second of
  // the two picked entries.
  EXPECT_NE(r.out.find("chosen\tHB001     \t华北仓\nchosen*\tZC01      \t总仓\n"), std::string::npos);
  // The chosen fields follow the --fields order rather than a default, and a control line comes
  // right after, so exactly these two are chosen.
  EXPECT_NE(r.out.find("chosen\t数量\nchosen*\t货号\ncontrol"), std::string::npos);
}

TEST(VelquistWizard, RunPrintsEachResultWithItsSums) {
  struct Case {
    const char* result;
    const char* side;
  };
  // Result 1 reads the PackSRC tables and result 2 the PackDST ones, as the totals below show.
  for (const Case& c : {Case{"1", "SRC"}, Case{"2", "DST"}}) {
    Result r = wizard("80", {"--fields", "货号,数量,尺码", "--run", "--output", "tsv", "--result", c.result});
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    std::getline(lines, line);
    // Quantity is followed by ten size columns S1 to S10, whichever fields were chosen after goods
    // and size.
    EXPECT_EQ(line, "货号\t数量\tS1\tS2\tS3\tS4\tS5\tS6\tS7\tS8\tS9\tS10");
    long long sum = 0, sizes = 0, empty = 0, rows = 0;
    while (std::getline(lines, line)) {
      ++rows;
      std::istringstream fields(line);
      std::string f;
      for (int i = 0; std::getline(fields, f, '\t'); ++i) {
        if (i == 1) sum += std::stoll(f);
        // Size cells are either blank, counted in empty, or numbers added to sizes. The check
        // below forbids a printed 0, so a zero size shows as blank.
        if (i > 1) f.empty() ? ++empty : sizes += std::stoll(f);
        EXPECT_FALSE(i > 1 && f == "0") << line;
      }
    }
    std::string columns;
    // Builds "ISNULL(S1,0)+ISNULL(S2,0)+...+ISNULL(S10,0)", so NULL sizes count as 0 in the
    // database total.
    for (int i = 1; i <= 10; ++i) columns += std::string(i > 1 ? "+" : "") + "ISNULL(S" + std::to_string(i) + ",0)";
    EXPECT_EQ(sum, total(std::string("SELECT SUM(") + columns + ") FROM Pack" + c.side + "Detail")) << c.side;
    // The size cells of each row must add up to the same total as the quantity column.
    EXPECT_EQ(sizes, sum);
    EXPECT_GT(empty, 0);
    // One output row per distinct goods number in the goods table of the chosen side.
    EXPECT_EQ(rows, total(std::string("SELECT COUNT(DISTINCT Goods_No) FROM Pack") + c.side + "Goods"));
  }
}

TEST(VelquistWizard, TokenCoilRunPrintsTheVouchers) {
  Result r = wizard("250", {"--set", "optStatusDepose=1", "--run"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')).rfind("代用卷号\t手工单号\t付款方式编号\t", 0), 0u);
  // The newline count minus the header gives the data rows. Only deposed vouchers whose customer
  // and payment method both exist may be listed.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n') - 1,
            total("SELECT COUNT(*) FROM TokenCoil WHERE Depose = 1 AND SendCardCust IN (SELECT Customer_ID FROM "
                  "Customer) AND PaymentID IN (SELECT PaymentID FROM RetailPayment)"));
}

TEST(VelquistWizard, RefusalsAndBadInputFail) {
  struct Case {
    const char* type;
    std::vector<std::string> args;
    const char* message;
  };
  // Each case must exit non-zero and show its message on standard error. Type 1 is refused because
  // it opens the query dialog, not a wizard, and type 250 has no output-column chooser for
  // --fields.
  const Case cases[] = {
      {"80", {"--fields", "", "--run"}, "请选择输出项目!"},
      {"80", {"--fields", "包装单号,数量", "--run"}, "货号为必选项，请重选!"},
      {"1", {"--dump"}, "opens the query dialog"},
      {"80", {"--set", "nosuch=1", "--dump"}, "no control named nosuch"},
      {"80", {"--pick", "CtlGoods1=NO-SUCH", "--dump"}, "no entry with the key 'NO-SUCH' is offered for CtlGoods1"},
      {"80", {"--set", "chkPackDate=yes"}, "a check box takes 1 or 0: chkPackDate"},
      {"250", {"--fields", "货号"}, "has no output-column chooser"},
      {"250", {"--run", "--result", "2"}, "--result 2 does not exist"},
      {"80", {"--run", "--output", "xlsx"}, "--output xlsx needs --out"},
  };
  for (const Case& c : cases) {
    Result r = wizard(c.type, c.args);
    EXPECT_NE(r.code, 0) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(VelquistWizard, WorkbookOfTheSplitList) {
  const std::string file = testing_support::removeAtExit(
      (std::filesystem::temp_directory_path() / ("wizard_" + std::to_string(getpid()) + ".xlsx")).string());
  // Result 2 is the split list, written as a workbook whose cells dumpWorkbook turns into
  // tab-separated fact lines.
  Result r = wizard("80", {"--fields", "货号,尺码", "--run", "--output", "xlsx", "--result", "2", "--out", file});
  ASSERT_EQ(r.code, 0) << r.err;
  const auto facts = testing_support::dumpWorkbook(file);
  EXPECT_FALSE(testing_support::factsStartingWith(facts, "cell\tA1\ts\tGeneral\t拆分单").empty());
  EXPECT_FALSE(testing_support::factsStartingWith(facts, "title_font\t楷体\t24").empty());
  EXPECT_FALSE(testing_support::factsStartingWith(facts, "cell\tA3\ts\tGeneral\t货号").empty());
  // The goods caption spans the caption block of one row per size class.
  bool spans = false;
  // The comma expression sets spans for any merge that starts at A3 and runs down column A.
  // (void)m only silences the unused variable.
  for (const std::string& m : testing_support::factsStartingWith(facts, "merge\tA3:A")) spans = true, (void)m;
  EXPECT_TRUE(spans);
  // No second run over an existing file without --force.
  Result again = wizard("80", {"--fields", "货号", "--run", "--output", "xlsx", "--out", file});
  EXPECT_NE(again.code, 0);
  EXPECT_NE(again.err.find("--force"), std::string::npos);
}

}  // namespace
