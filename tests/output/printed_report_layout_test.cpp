// The printed report's layout: paper widths, column fitting, the measuring and data queries,
// caption lines, lines per record, section heights, pages and footers, checked on the page
// model without a printer.
#include "output/printed_report_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "component/dialogs.h"
#include "component/query_state.h"
#include "support/database.h"

namespace {

using vq::state;

// Known codes give a fixed width per orientation and ignore the sheet width, code 54 being wider
// upright than turned; codes 256 and 126 return the sheet width; codes 20 and 0 return -1. The
// last field, 15000, plays no part in the expected widths.
TEST(PaperWidthTwips, ByPaperCodeAndOrientation) {
  struct Case {
    int code;
    bool landscape;
    int sheetWidth;
    int expected;
  } cases[] = {
      {1, false, 0, 12240},    {1, true, 0, 15840},     {5, false, 0, 12240},  {5, true, 0, 20160},
      {8, false, 0, 16800},    {8, true, 0, 23800},     {9, false, 0, 11900},  {9, true, 0, 16800},
      {11, false, 0, 8350},    {11, true, 0, 11900},    {12, false, 0, 14560}, {12, true, 0, 20600},
      {13, false, 0, 11900},   {13, true, 0, 14560},    {54, false, 0, 15840}, {54, true, 0, 12240},
      {256, false, 9000, 9000}, {256, true, 9000, 9000}, {126, true, 7777, 7777},
      {20, false, 13000, -1},  // an envelope is refused whatever its width
      {0, false, 13000, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vq::PaperWidthTwips({c.code, c.landscape, c.sheetWidth, 15000}), c.expected)
        << "code " << c.code << (c.landscape ? " landscape" : " portrait");
}

// Names match without regard to case, and landscape swaps a named paper's width and height. A
// WxHmm size gets code 256 and twips rounded from millimetres: 100 × 1440 / 25.4 = 5669.3 → 5669,
// 150 mm → 8503.9 → 8504.
TEST(PaperByName, NamedPapersAndUserSizes) {
  struct Case {
    const char* name;
    bool landscape;
    int code, width, height;
  } cases[] = {
      {"A4", false, 9, 11906, 16838},  {"a4", true, 9, 16838, 11906},     {"Letter", false, 1, 12240, 15840},
      {"Legal", true, 5, 20160, 12240}, {"B5", false, 13, 10318, 14570},  {"100x150mm", false, 256, 5669, 8504},
      // A user-defined paper keeps its width whatever the orientation.
      {"100X150MM", true, 256, 5669, 8504},
  };
  for (const Case& c : cases) {
    auto paper = vq::PaperByName(c.name, c.landscape);
    ASSERT_TRUE(paper) << c.name;
    EXPECT_EQ(paper->code, c.code) << c.name;
    EXPECT_EQ(paper->sheetWidth, c.width) << c.name;
    EXPECT_EQ(paper->sheetHeight, c.height) << c.name;
  }
  // Refused: an unknown name, an empty one, sizes missing a number or the mm suffix, a zero or
  // negative side, and other units.
  for (const char* bad : {"A6", "", "x150mm", "100x150", "100x0mm", "-5x10mm", "10x10cm"})
    EXPECT_FALSE(vq::PaperByName(bad, false)) << bad;
}

TEST(FitColumnWidths, SpareCellsAndTheirLimits) {
  // Three columns: widest values 10, 5, 7 against captions 4, 8, 6; gap 2. Total counts a gap
  // for the empty slot after the last column: 10+8+7+0 + 4×2 = 33.
  const std::vector<int> data{10, 5, 7, 0}, header{4, 8, 6, 0};
  // With AutoFit off each extra is the column's width above its caption plus the gap: 10 − 4 + 2 =
  // 8, 8 − 8 + 2 = 2, 7 − 6 + 2 = 3; AutoFit adds spare cells on top when the limit exceeds the
  // total.
  struct Case {
    const char* what;
    int reportWidth;
    int gap;
    bool autoFit;
    int charLimit;
    std::vector<int> extra;
  } cases[] = {
      // CharLimit 38: Spare 5, q = 1, r = 2, so every column gets 2 more cells.
      {"spare spread with the remainder", 3570, 2, true, 38, {10, 4, 5}},
      {"AutoFit off", 3570, 2, false, 38, {8, 2, 3}},
      {"no spare when the total reaches the limit", 3100, 2, true, 33, {8, 2, 3}},
      // Gap 0: total 25, limit 38, spare 13: q = 4, r = 1.
      {"gap 0", 3570, 0, true, 38, {11, 5, 5}},
  };
  for (const Case& c : cases) {
    // data and header carry a trailing 0 for the empty slot, while extra has one entry per real
    // column.
    vq::ColumnFit fit = vq::FitColumnWidths(c.reportWidth, data, header, c.gap, c.autoFit);
    EXPECT_EQ(fit.charLimit, c.charLimit) << c.what;
    EXPECT_EQ(fit.extra, c.extra) << c.what;
  }
}

TEST(WrapCells, CutsAtCellsWithoutSplittingChineseCharacters) {
  // Blanks at the end are dropped, so the last piece is g and an all-blank text gives no pieces.
  EXPECT_EQ(vq::WrapCells("abcdefg   ", 3), (std::vector<std::string>{"abc", "def", "g"}));
  // A Chinese character takes two cells: ab plus 红 would need four, so 红 starts the next piece,
  // and likewise 色; 色c fills three.
  EXPECT_EQ(vq::WrapCells("ab红色cd", 3), (std::vector<std::string>{"ab", "红", "色c", "d"}));
  EXPECT_TRUE(vq::WrapCells("    ", 3).empty());
}

class PrintedReportLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    vq::setDialogs(&dialogs_);
    // Built once per process: Shop mixes Chinese and Latin colours with a NULL colour and an
    // all-NULL Note; Many holds 1 … 2500 for paging and progress; DictSize gives class Kn the
    // sizes n-1 … n-n.
    static const std::string path = testing_support::makeDatabase(
        "printed-report",
        "CREATE TABLE Shop (Code VARCHAR(10) COLLATE TSQL_CI, Color VARCHAR(20) COLLATE TSQL_CI,"
        " Qty INT, Note VARCHAR(20) COLLATE TSQL_CI);"
        "INSERT INTO Shop VALUES ('A1','红色',5,NULL),('B22','white',120,NULL),('C3',NULL,7,NULL);"
        "CREATE TABLE Many (N INT);"
        "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<2500) INSERT INTO Many SELECT n FROM c;"
        "CREATE TABLE DictSize (Size_Class VARCHAR(10) COLLATE TSQL_CI, FieldName VARCHAR(10) COLLATE TSQL_CI,"
        " Size VARCHAR(10) COLLATE TSQL_CI);"
        // Class Kn has n sizes, so the classes sort K01 … K12 by their number of sizes.
        "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM k WHERE n<12),"
        " f(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM f WHERE n<12)"
        " INSERT INTO DictSize SELECT printf('K%02d',k.n), 'S'||f.n, printf('%d-%d',k.n,f.n) FROM k, f WHERE f.n<=k.n;");
    conn_ = std::shared_ptr<db::Connection>(db::openSqlite(path));
    state().Conn = state().Conn2 = conn_;
    // Every test starts with AutoFit off and page numbers in the footer.
    state().AutoFit = false;
    state().FootPages = true;
  }
  void TearDown() override {
    vq::setDialogs(nullptr);
    vq::resetState();
  }

  vq::PrintedReportInput input(const std::string& sql, int chosen) {
    vq::PrintedReportInput in;
    in.sql = sql;
    in.title = "订货单";
    in.chosenFields = chosen;
    // A fixed date keeps the footer text predictable.
    in.today = "2026-12-13";
    return in;
  }

  // The texts of one page in one font, in drawing order.
  static std::vector<std::string> texts(const print::Page& page, print::FontRole role) {
    std::vector<std::string> out;
    for (const print::PageText& text : page.texts)
      if (text.font == role) out.push_back(text.text);
    return out;
  }

  vq::RecordingDialogs dialogs_;
  std::shared_ptr<db::Connection> conn_;
};

constexpr const char* kShopQuery =
    "SELECT Code As [编号],Color As [颜色],Qty As [数量],Note As [备注] FROM Shop ORDER BY Code";

TEST_F(PrintedReportLayout, WidthsQueriesAndRecordsOfAPlainReport) {
  state().SortFieldsA = ",A.[编号] ";
  auto report = vq::ShowPrintedReport(input(kShopQuery, 4));
  ASSERT_TRUE(report);
  EXPECT_TRUE(dialogs_.shown().empty());
  // 11900 is code 9 upright; two margins of 400 leave 11100 to print on.
  EXPECT_EQ(report->paperWidth, 11900);
  EXPECT_EQ(report->reportWidth, 11100);
  EXPECT_EQ(report->charLimit, 118);
  // 颜色 is measured in bytes (红色 is 4), the others in characters; the all-null 备注 is 1 wide.
  struct Expected {
    const char* caption;
    int dataWidth, headerWidth, extra, width;
  } expected[] = {{"编号", 4, 4, 2, 4}, {"颜色", 6, 4, 4, 6}, {"数量", 4, 4, 2, 4}, {"备注", 1, 4, 2, 4}};
  ASSERT_EQ(report->columns.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(report->columns[i].caption, expected[i].caption);
    EXPECT_EQ(report->columns[i].dataWidth, expected[i].dataWidth) << i;
    EXPECT_EQ(report->columns[i].headerWidth, expected[i].headerWidth) << i;
    EXPECT_EQ(report->columns[i].extra, expected[i].extra) << i;
    EXPECT_EQ(report->columns[i].width, expected[i].width) << i;
  }
  // Each caption is padded to its width plus the gap of 2: 颜色 takes 4 cells and 4 blanks.
  EXPECT_EQ(report->captionLine, "编号  颜色    数量  备注  ");
  // Each column is CONVERTed to char of its width or, when NULL, blanks, joined by Space(2); the
  // query is wrapped as A under TOP 100000 and ordered by SortFieldsA without its leading comma.
  EXPECT_EQ(report->dataQuery,
            "Select oFields= IsNull(CONVERT(char(4),A.[编号]),Space(4))+ Space(2)+  "
            "IsNull(CONVERT(char(6),A.[颜色]),Space(6))+ Space(2)+  IsNull(CONVERT(char(4),A.[数量]),Space(4))+ "
            "Space(2)+  IsNull(CONVERT(char(4),A.[备注]),Space(4)) FROM (SELECT TOP 100000 Code As "
            "[编号],Color As [颜色],Qty As [数量],Note As [备注] FROM Shop ORDER BY Code) A  ORDER BY A.[编号] ");
  // One line per record: the detail is 300 × 1 + 30 = 330 high and the page header 980 + 300 =
  // 1280; a two-line record gives 630 and 1580.
  EXPECT_EQ(report->lines, 1);
  EXPECT_EQ(report->detailHeight, 330);
  EXPECT_EQ(report->pageHeaderHeight, 1280);
  ASSERT_EQ(report->captions.size(), 1u);
  EXPECT_EQ(report->captions[0].top, 1000);
  EXPECT_EQ(report->captions[0].height, 300);
  ASSERT_EQ(report->pages.pages.size(), 1u);
  const print::Page& page = report->pages.pages[0];
  EXPECT_EQ(texts(page, print::FontRole::ReportTitle), std::vector<std::string>{"订货单"});
  // Printed lines lose their trailing blanks; C3's NULL colour leaves blanks in its place.
  EXPECT_EQ(texts(page, print::FontRole::ReportBody),
            (std::vector<std::string>{"编号  颜色    数量  备注", "A1    红色    5", "B22   white   120", "C3            7"}));
  // Title centred over the printable width; caption and first record below the header rules.
  EXPECT_EQ(page.texts[0].left, 400);
  EXPECT_EQ(page.texts[0].width, 11100);
  EXPECT_EQ(page.texts[0].align, print::TextAlign::Center);
  // The caption prints at the margin 400 plus the caption top 1000; the first record sits 40 below
  // where the header ends at 1340.
  EXPECT_EQ(page.texts[1].top, 400 + 1000);
  EXPECT_EQ(page.texts[2].top, 400 + 1340 + 40);
  ASSERT_EQ(page.rules.size(), 2u);
  // Rules sit 25 above the caption and 25 below it: 1000 − 25 = 975 and 1000 + 300 + 25 = 1325.
  EXPECT_EQ(page.rules[0].top, 400 + 975);
  EXPECT_EQ(page.rules[1].top, 400 + 1325);
  EXPECT_EQ(page.rules[1].width, 10300);
}

TEST_F(PrintedReportLayout, ColumnGapZeroJoinsColumnsWithoutBlanks) {
  state().ColumnGap = 0;
  auto report = vq::ShowPrintedReport(input("SELECT Code As [编号],Qty As [数量] FROM Shop", 2));
  ASSERT_TRUE(report);
  EXPECT_EQ(report->recordExpression,
            " IsNull(CONVERT(char(4),A.[编号]),Space(4))+ Space(0)+  IsNull(CONVERT(char(4),A.[数量]),Space(4))");
  EXPECT_EQ(report->captionLine, "编号数量");
}

TEST_F(PrintedReportLayout, AutoFitWidensEveryColumn) {
  state().AutoFit = true;
  auto report = vq::ShowPrintedReport(input(kShopQuery, 4));
  ASSERT_TRUE(report);
  // Total 6+8+6+6+2 = 28 of 118: spare 90 over 4 columns, q = 22, r = 2.
  std::vector<int> extras;
  for (const auto& column : report->columns) extras.push_back(column.extra);
  // Against the plain report's extras 2, 4, 2, 2, the first three columns gain 23 and the last 22.
  EXPECT_EQ(extras, (std::vector<int>{25, 27, 25, 24}));
}

TEST_F(PrintedReportLayout, MessagesEndTheReport) {
  struct Case {
    const char* what;
    print::Paper paper;
    int marginRight;
    const char* sql;
    const char* message;
  } cases[] = {
      {"paper outside the table", {20, false, 20000, 16838}, 400, kShopQuery, "打印机的纸张设定有误,程式不支持此种纸张!"},
      {"no rows", {9, false, 11906, 16838}, 400, "SELECT Code As [编号] FROM Shop WHERE 1=0",
       "没有满足条件的记录！"},
      {"5999 twips printable", {9, false, 11906, 16838}, 2951, kShopQuery, "请重新设定打印机,纸张宽度不能小于600毫米!"},
      {"6000 twips printable", {9, false, 11906, 16838}, 2950, kShopQuery, nullptr},
  };
  // Paper code 9 counts as 11900 wide, so margins 2950 and 2951 leave 5999 twips, which is
  // refused, while 2950 on both sides leaves 6000, which passes; each refusal shows one
  // information message titled 提示 and returns no report.
  for (const Case& c : cases) {
    dialogs_.clear();
    state().MarginLeft = 2950;
    state().MarginRight = c.marginRight;
    vq::PrintedReportInput in = input(c.sql, 1);
    in.paper = c.paper;
    auto report = vq::ShowPrintedReport(in);
    if (!c.message) {
      EXPECT_TRUE(report) << c.what;
      EXPECT_TRUE(dialogs_.shown().empty()) << c.what;
      continue;
    }
    EXPECT_FALSE(report) << c.what;
    ASSERT_EQ(dialogs_.shown().size(), 1u) << c.what;
    EXPECT_EQ(dialogs_.shown()[0].text, c.message);
    EXPECT_EQ(dialogs_.shown()[0].title, "提示");
    EXPECT_EQ(dialogs_.shown()[0].icon, vq::MessageIcon::Information);
  }
}

TEST_F(PrintedReportLayout, CaptionWiderThanALineMakesEveryRecordTwoLinesHigh) {
  state().MarginLeft = state().MarginRight = 2950;  // 6000 twips: a line holds 65.8 cells
  const std::string a(36, 'A'), b(36, 'B');
  auto report = vq::ShowPrintedReport(input("SELECT Code As [" + a + "],Color As [" + b + "] FROM Shop", 2));
  ASSERT_TRUE(report);
  // Captions of 36 + 2 + 36 + 2 = 76 cells overflow 66, so each record takes two lines: detail 300
  // × 2 + 30 = 630, caption 600, header 980 + 600 = 1580.
  EXPECT_EQ(report->lines, 2);
  EXPECT_EQ(report->detailHeight, 630);
  EXPECT_EQ(report->captions[0].height, 600);
  EXPECT_EQ(report->pageHeaderHeight, 1580);
  // 76 cells of caption printed as 66 and 10 cells on two lines, 300 twips apart.
  const print::Page& page = report->pages.pages[0];
  ASSERT_GE(page.texts.size(), 3u);
  EXPECT_EQ(page.texts[1].text.size(), 66u);
  EXPECT_EQ(page.texts[2].top - page.texts[1].top, 300);
  // The lower rule follows the two-line caption: top 1000 plus height 600 plus 25.
  EXPECT_EQ(page.rules[1].top, 400 + 1000 + 600 + 25);
}

TEST_F(PrintedReportLayout, MoreThanTenSizeLinesEndInTheTenthLabel) {
  std::string sql = "SELECT 'X' As [货号]";
  for (int i = 1; i <= 12; ++i) sql += "," + std::to_string(i) + " As S" + std::to_string(i);
  vq::PrintedReportInput in = input(sql, 1);
  in.withSizeColumns = true;
  // Twelve size lines for the twelve classes K01 … K12, against size columns S1 … S12.
  in.sizeLineCount = 12;
  in.sizeColumnCount = 12;
  auto report = vq::ShowPrintedReport(in);
  ASSERT_TRUE(report);
  // Size columns are as wide as their longest size name: S1 … S9 "12-1" … (4), S10 … S12 (5).
  EXPECT_EQ(report->columns[1].headerWidth, 4);
  EXPECT_EQ(report->columns[12].headerWidth, 5);
  // Twelve size lines yield ten labels.
  ASSERT_EQ(report->captions.size(), 10u);
  const int L = report->lines;
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(report->captions[k - 1].k, k);
    // Label k starts 40 × L × k lower, plus one block of 300 × L and a 50 gap per earlier label;
    // for k = 1 that is 1000 + 40 × L.
    EXPECT_EQ(report->captions[k - 1].top, 1000 + 40 * L * k + (k - 1) * (300 * L + 50)) << k;
  }
  // The tenth label holds the last line (with the field captions) at the twelfth line's place.
  EXPECT_EQ(report->captions[9].k, 10);
  EXPECT_EQ(report->captions[9].top, 1000 + 40 * L * 12 + 11 * (300 * L + 50));
  EXPECT_EQ(report->captions[9].text.rfind("货号  12-1  12-2  ", 0), 0u) << report->captions[9].text;
  // The first line lists the class with one size, after blanks as wide as the caption line.
  EXPECT_EQ(report->captions[0].text, "      1-1   " + std::string(6 * 8 + 7 * 3, ' '));
  // All twelve lines of 300 × L with eleven gaps of 50, over the same 980 as a plain report.
  EXPECT_EQ(report->pageHeaderHeight, 12 * 300 * L + 11 * 50 + 980);
}

TEST_F(PrintedReportLayout, PagesAndFooters) {
  // A4, margins 400: the header ends at 1340, records are 340 apart, the footer starts at
  // 16838 − 400 − 606: 41 records a page.
  auto report = vq::ShowPrintedReport(input("SELECT N As [序号] FROM Many WHERE N<=50", 1));
  ASSERT_TRUE(report);
  ASSERT_EQ(report->pages.pages.size(), 2u);
  // Each page holds the caption line as a body text besides its records: 41 on the first, the
  // remaining 9 on the second.
  EXPECT_EQ(texts(report->pages.pages[0], print::FontRole::ReportBody).size(), 1u + 41u);
  EXPECT_EQ(texts(report->pages.pages[1], print::FontRole::ReportBody).size(), 1u + 9u);
  const print::Page& second = report->pages.pages[1];
  EXPECT_EQ(texts(second, print::FontRole::ReportFooter),
            (std::vector<std::string>{"制表日期：", "2026-12-13", "共", "2", "页", "第", "2", "页"}));
  std::vector<int> lefts;
  for (const print::PageText& text : second.texts)
    if (text.font == print::FontRole::ReportFooter) lefts.push_back(text.left - 400);
  // The page-count group is 1800 wide and centred in the 11100 printable width; lefts are taken
  // from the margin.
  const int group = (11100 - 1800) / 2;
  EXPECT_EQ(lefts, (std::vector<int>{100, 915, group, group + 320, group + 640, group + 1040, group + 1360,
                                     group + 1680}));
  // The last footer text prints 100 below where the footer starts.
  EXPECT_EQ(second.texts.back().top, 16838 - 400 - 606 + 100);

  // Without page numbers only the date label and the date remain.
  state().FootPages = false;
  auto plain = vq::ShowPrintedReport(input("SELECT N As [序号] FROM Many WHERE N<=50", 1));
  ASSERT_TRUE(plain);
  EXPECT_EQ(texts(plain->pages.pages[1], print::FontRole::ReportFooter),
            (std::vector<std::string>{"制表日期：", "2026-12-13"}));
}

TEST_F(PrintedReportLayout, ProgressReportsAndCancels) {
  std::vector<long long> seen;
  vq::PrintedReportInput in = input("SELECT N As [序号] FROM Many", 1);
  // Called with the running record count, here at 1000 and 2000; returning false at 2000 stops the
  // report.
  in.progress = [&](long long records) {
    seen.push_back(records);
    return records < 2000;
  };
  // A cancelled report returns nothing and shows no message.
  EXPECT_FALSE(vq::ShowPrintedReport(in));
  EXPECT_EQ(seen, (std::vector<long long>{1000, 2000}));
  EXPECT_TRUE(dialogs_.shown().empty());
}

}  // namespace
