// The workbooks of the result export and of the exporter class, read back with openpyxl and
// LibreOffice: layout rows, merges, typed cells, the sheet settings and the refusals.
#include "output/excel_export.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/app.h"
#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "output/cls_excel.h"
#include "output/workbook_file.h"
#include "platform/fs/atomic_file.h"
#include "support/database.h"
#include "support/order_report.h"
#include "support/workbook.h"

namespace {

using testing_support::dumpWorkbook;
using testing_support::factsStartingWith;
using vq::state;

// True when the exact fact line appears among the facts that dumpWorkbook read back; order and
// repeats do not matter.
bool has(const std::vector<std::string>& facts, const std::string& fact) {
  return std::find(facts.begin(), facts.end(), fact) != facts.end();
}

// Joins the facts one per line, so a failed expectation prints everything that was read from the
// workbook.
std::string describe(const std::vector<std::string>& facts) {
  std::string out;
  for (const auto& f : facts) out += f + "\n";
  return out;
}

// Each test gets fresh query state, a recording dialog sink and its own folder, so a workbook or
// leftover file from one test cannot satisfy another.
class ExcelExport : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    vq::setDialogs(&dialogs_);
    // The process id and the test name keep runs and tests apart in the shared temp directory;
    // removeAtExit removes the folder when the process ends.
    folder_ = testing_support::removeAtExit(::testing::TempDir() + "excel-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // Clears any cQuery window runner a test installed, so none outlives the fixture. The shared
    // state is reset last, after the dialogs are detached.
    vq::cQuery::setWindowRunner(nullptr);
    vq::setDialogs(nullptr);
    vq::resetState();
  }

  void use(const std::string& name, const std::string& script) {
    // Builds a named database from the script and points both state connections at it, as the
    // exporter reads through the shared state.
    conn_ = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::makeDatabase(name, script)));
    state().Conn = state().Conn2 = conn_;
  }
  // Replaces the chosen output columns with one field per caption, in the given order.
  void chooseCaptions(const std::vector<std::string>& captions) {
    state().OutputColumns.clear();
    for (const auto& caption : captions) state().OutputColumns.push_back(vq::OutputField{"", caption, "1", ""});
  }
  std::string path(const std::string& name) { return folder_ + "/" + name; }

  vq::RecordingDialogs dialogs_;
  std::shared_ptr<db::Connection> conn_;
  std::string folder_;
};

// Column numbers map to letters in bijective base 26: 27 is AA, 702 is ZZ (26·26+26), 703 is AAA.
// Zero has no letters.
TEST(ExcelColumnName, LettersOfSheetColumns) {
  const std::pair<int, const char*> cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"}, {52, "AZ"},
                                               {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}};
  for (const auto& [n, letters] : cases) EXPECT_EQ(vq::ExcelColumnName(n), letters) << n;
}

TEST(UndoSizeBlanking, SizeSumsBecomeNumbersWithZeroAsNull) {
  // A size column as the builders write it, in any letter case, between other text that stays.
  const std::string query =
      "Select [Goods].[Goods_No] As [货号],CASE WHEN Ltrim(Rtrim(Convert(varchar(8),SUM(IsNull(A.S1,0)))))='0' THEN "
      "' ' ELSE Convert(varchar(8),SUM(IsNull(A.S1,0))) END As S1 ,case when LTRIM(RTRIM(CONVERT(VARCHAR(8),"
      "SUM(ISNULL(A.S2,0)))))='0' THEN ' ' ELSE CONVERT(VARCHAR(8),SUM(ISNULL(A.S2,0))) END As S2  FROM Goods";
  // The text-and-blank wrapper around each size sum becomes a numeric CASE giving NULL for zero.
  // The text outside the wrappers is kept as it was.
  EXPECT_EQ(vq::UndoSizeBlanking(query),
            "Select [Goods].[Goods_No] As [货号],CASE WHEN SUM(IsNull(A.S1,0))=0 THEN NULL ELSE SUM(IsNull(A.S1,0)) "
            "END  As S1 ,case when SUM(ISNULL(A.S2,0))=0 THEN NULL ELSE SUM(IsNull(A.S2,0)) END  As S2  FROM Goods");
}

TEST_F(ExcelExport, NewWorkbookNamesHoldNoPathCharactersAndNeverNameAnExistingFile) {
  // Only the stem and the length of the timestamp part are checked, never its digits, so the local
  // time zone cannot change the outcome.
  const std::time_t now = 1735900000;  // any fixed time
  const struct {
    const char* title;
    const char* stem;  // the name before "_YYYYMMDD_HHMMSS"
  } cases[] = {{"订货单", "订货单"}, {"上海/北京:汇总*?", "上海_北京_汇总__"}, {"  ", "报表"}, {"a\tb|c", "a_b_c"}};
  for (const auto& c : cases) {
    const std::string name = std::filesystem::path(vq::NewWorkbookPath(folder_, c.title, now)).filename().string();
    EXPECT_EQ(name.rfind(std::string(c.stem) + "_", 0), 0u) << name;
    EXPECT_EQ(name.size(), std::string(c.stem).size() + std::string("_20250103_102640.xlsx").size()) << name;
  }
  const std::string first = vq::NewWorkbookPath(folder_, "订货单", now);
  std::ofstream(first) << "taken";
  const std::string second = vq::NewWorkbookPath(folder_, "订货单", now);
  // Once the first name exists on disk, the same title and time give " (2)" before ".xlsx" (the
  // last 5 characters) instead of reusing the name.
  EXPECT_EQ(second, first.substr(0, first.size() - 5) + " (2).xlsx");
}

TEST_F(ExcelExport, CellsAreTypedAndTheSheetIsSetUpForViewingFilteringAndPrinting) {
  use("excel-typed",
      "CREATE TABLE V (Code VARCHAR(10), Name VARCHAR(40), Qty INT, Price MONEY, Day DATETIME, Note VARCHAR(10));"
      "INSERT INTO V VALUES ('001', '一二三四五六七八九十', 12, 1234.5, '2025-01-03 00:00:00', NULL),"
      "('002', 'AB', -3, 0.1, '2025-02-28 13:45:10', '');");
  chooseCaptions({"编号", "名称", "数量", "单价", "日期", "备注"});
  const std::string file = path("typed.xlsx");
  // Zero size classes gives one caption row, so the title is row 1, captions are row 2 and data
  // starts at row 3. The false in ExcelTarget means an existing file is not replaced.
  const long long rows = vq::ExportResultToExcel(
      "SELECT Code As [编号], Name As [名称], Qty As [数量], Price As [单价], Day As [日期], Note As [备注] FROM V "
      "ORDER BY Code",
      0, "订货单", false, vq::ExcelTarget{file, false});
  EXPECT_EQ(rows, 2);
  const auto facts = dumpWorkbook(file);
  // Six columns end at F. The filter runs from the caption row to the last data row (2 + 2 rows =
  // row 4), and the view freezes above the first data row.
  const std::vector<std::string> expected = {
      "title\t订货单",
      "sheet\tSheet1",
      "merge\tA1:F1",
      "freeze\tA3",
      "filter\tA2:F4",
      "print_titles\t$2:$2",
      "footer\t第 &P 页 / 共 &N 页",
      "fit\tTrue\t1\t0",
      "title_font\tCalibri\t24",
      "cell\tA1\ts\tGeneral\t订货单",
      "cell\tA2\ts\tGeneral\t编号",
      "cell\tF2\ts\tGeneral\t备注",
      // A code stays text; numbers are numbers, money shows two decimals; dates are dates.
      "cell\tA3\ts\tGeneral\t001",
      "cell\tB3\ts\tGeneral\t一二三四五六七八九十",
      "cell\tC3\tn\tGeneral\t12",
      "cell\tD3\tn\t#,##0.00\t1234.5",
      "cell\tE3\td\tyyyy-mm-dd\t2025-01-03 00:00:00",
      "cell\tC4\tn\tGeneral\t-3",
      "cell\tE4\td\tyyyy-mm-dd hh:mm:ss\t2025-02-28 13:45:10",
      // Ten double-byte characters are twenty cells wide, plus room for the filter button.
      "width\tB\t24",
  };
  for (const auto& fact : expected) EXPECT_TRUE(has(facts, fact)) << fact << "\n" << describe(facts);
  // NULL and empty text are empty cells.
  EXPECT_TRUE(factsStartingWith(facts, "cell\tF3\t").empty());
  // Row 3 has NULL in Note and row 4 has an empty string; neither produces a cell.
  EXPECT_TRUE(factsStartingWith(facts, "cell\tF4\t").empty());
}

// G1 sums to S1 = 2+1 = 3 and S2 = S3 = 0 (the NULL counts as 0); G2 has S1 = 0, S2 = 5, S3 = 7.
// The zeros must come out as missing cells.
TEST_F(ExcelExport, ThreeSizeClassesGiveThreeCaptionRowsAndZeroSizeSumsEmptyCells) {
  use("excel-sizes",
      "CREATE TABLE DictSize (FieldName VARCHAR(10), Size_Class VARCHAR(10), Size VARCHAR(10));"
      "INSERT INTO DictSize VALUES ('S1','C','S'),('S2','C','M'),('S3','C','L'),('S1','A','均码'),"
      "('S1','B','170'),('S2','B','175');"
      "CREATE TABLE T (Goods VARCHAR(10), S1 INT, S2 INT, S3 INT);"
      "INSERT INTO T VALUES ('G1', 2, 0, 0), ('G1', 1, 0, NULL), ('G2', 0, 5, 7);");
  chooseCaptions({"货号"});
  std::string sizes;
  for (const char* s : {"S1", "S2", "S3"})
    sizes += std::string(",CASE WHEN Ltrim(Rtrim(Convert(varchar(8),SUM(IsNull(") + s + ",0)))))='0' THEN ' ' ELSE " +
             "Convert(varchar(8),SUM(IsNull(" + s + ",0))) END As " + s + " ";
  const std::string file = path("sizes.xlsx");
  // Three classes give caption rows 2 to 4, and data begins at row 5. Class A fills only B2, so C2
  // and D2 stay empty; class B fills B3 and C3, so D3 stays empty.
  vq::ExportResultToExcel("Select Goods As [货号]" + sizes + " FROM T Group by Goods ORDER BY Goods", 3, "订货单", true,
                          vq::ExcelTarget{file, false});
  const auto facts = dumpWorkbook(file);
  const std::vector<std::string> expected = {
      "merge\tA1:D1", "merge\tA2:A4", "freeze\tA5", "filter\tA4:D6", "print_titles\t$2:$4",
      // Fewest sizes first: A (one size), B (two), C (three); the caption spans the block.
      "cell\tA2\ts\tGeneral\t货号", "cell\tB2\ts\tGeneral\t均码", "cell\tB3\ts\tGeneral\t170",
      "cell\tC3\ts\tGeneral\t175", "cell\tB4\ts\tGeneral\tS", "cell\tD4\ts\tGeneral\tL",
      // Data from row 5; size sums are numbers.
      "cell\tA5\ts\tGeneral\tG1", "cell\tB5\tn\tGeneral\t3", "cell\tC6\tn\tGeneral\t5", "cell\tD6\tn\tGeneral\t7"};
  for (const auto& fact : expected) EXPECT_TRUE(has(facts, fact)) << fact << "\n" << describe(facts);
  // Zero sums are empty cells, neither 0 nor a blank text.
  for (const char* cell : {"C5", "D5", "B6", "C2", "D2", "D3"})
    EXPECT_TRUE(factsStartingWith(facts, std::string("cell\t") + cell + "\t").empty()) << cell << "\n" << describe(facts);
}

// 27 columns make the last letter AA. This is a case that a one-letter column naming would get
// wrong.
TEST_F(ExcelExport, TitleSpansAllTwentySevenColumnsAndLongResultsContinueOnNewSheets) {
  use("excel-wide", "CREATE TABLE N (K INT); INSERT INTO N VALUES (1),(2),(3),(4),(5);");
  std::string select = "SELECT K As [c1]";
  std::vector<std::string> captions = {"c1"};
  for (int c = 2; c <= 27; ++c) {
    select += ", K*" + std::to_string(c) + " As [c" + std::to_string(c) + "]";
    captions.push_back("c" + std::to_string(c));
  }
  chooseCaptions(captions);
  const std::string file = path("wide.xlsx");
  vq::ExportOptions options;
  // Five rows at two per sheet make sheets of 2, 2 and 1 data rows. The last sheet's filter
  // therefore ends at row 3 instead of 4.
  options.sheetRowLimit = 4;  // title, caption and two data rows a sheet
  EXPECT_EQ(vq::ExportResultToExcel(select + " FROM N ORDER BY K", 0, "宽表", false, vq::ExcelTarget{file, false},
                                    options),
            5);
  const auto facts = dumpWorkbook(file);
  EXPECT_EQ(factsStartingWith(facts, "sheet\t"),
            (std::vector<std::string>{"sheet\tSheet1", "sheet\tSheet2", "sheet\tSheet3"}));
  // Every sheet repeats the merged title and the captions; rows go on where the last sheet ended.
  EXPECT_EQ(factsStartingWith(facts, "merge\t"), std::vector<std::string>(3, "merge\tA1:AA1"));
  EXPECT_EQ(factsStartingWith(facts, "cell\tAA2\t"), std::vector<std::string>(3, "cell\tAA2\ts\tGeneral\tc27"));
  EXPECT_EQ(factsStartingWith(facts, "cell\tA3\t"),
            (std::vector<std::string>{"cell\tA3\tn\tGeneral\t1", "cell\tA3\tn\tGeneral\t3", "cell\tA3\tn\tGeneral\t5"}));
  EXPECT_EQ(factsStartingWith(facts, "cell\tA4\t"),
            (std::vector<std::string>{"cell\tA4\tn\tGeneral\t2", "cell\tA4\tn\tGeneral\t4"}));
  EXPECT_EQ(factsStartingWith(facts, "filter\t"),
            (std::vector<std::string>{"filter\tA2:AA4", "filter\tA2:AA4", "filter\tA2:AA3"}));
}

// All three refusals share one file holding "old". Each must leave it byte for byte unchanged and
// leave no other file in the folder.
TEST_F(ExcelExport, EmptyResultsExistingFilesAndCancelledExportsWriteNothing) {
  use("excel-refusals", "CREATE TABLE N (K INT); INSERT INTO N VALUES (1),(2),(3);");
  chooseCaptions({"K"});
  const std::string file = path("kept.xlsx");
  { std::ofstream(file) << "old"; }
  auto content = [&] {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };

  // An empty result returns 0 and shows one message, even though this target may replace the file.
  EXPECT_EQ(vq::ExportResultToExcel("SELECT K FROM N WHERE K > 9", 0, "t", false, vq::ExcelTarget{file, true}), 0);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, "没有符合条件的记录!");
  EXPECT_EQ(dialogs_.shown()[0].title, "提示信息");

  // The same file with replacing disallowed throws FileError because kept.xlsx already exists.
  EXPECT_THROW(vq::ExportResultToExcel("SELECT K FROM N", 0, "t", false, vq::ExcelTarget{file, false}),
               vq::fs::FileError);

  vq::ExportOptions cancelling;
  // A progress callback that returns false stops the export with ExportCancelled, before the
  // existing file is replaced.
  cancelling.progress = [](long long, long long) { return false; };
  EXPECT_THROW(vq::ExportResultToExcel("SELECT K FROM N", 0, "t", false, vq::ExcelTarget{file, true}, cancelling),
               vq::ExportCancelled);
  EXPECT_EQ(content(), "old");
  // Nothing is left beside the file either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 1);
}

TEST_F(ExcelExport, ExporterClassWritesFieldNamesFromTheStartRowAndMergesEqualCaptions) {
  use("excel-class", "CREATE TABLE D (No VARCHAR(5), Qty INT, Amount REAL, X VARCHAR(5), Y VARCHAR(5));"
                     "INSERT INTO D VALUES ('R1', 3, 4.5, 'x', 'y'), ('R2', 1, 2, 'x', 'y');"
                     "CREATE TABLE Cap (N INT, A VARCHAR(5), B VARCHAR(5), C VARCHAR(5), D VARCHAR(5), E VARCHAR(5));"
                     "INSERT INTO Cap VALUES (1, '单据', '入库', '入库', '', ''), (2, '单据', '数量', '金额', '', '');");
  {
    vq::clsExcel excel;
    excel.FileName = path("names.xlsx");
    auto data = conn_->open("SELECT No, Qty FROM D ORDER BY No");
    // With no caption recordset and a start row of 3, the field names are written on row 3. Row 2
    // stays empty, data starts on row 4, and the view freezes there; the return value is the data
    // row count.
    EXPECT_EQ(excel.ExportExcel(*data, nullptr, "入库汇总", 0, 3), 2);
    const auto facts = dumpWorkbook(excel.FileName);
    for (const std::string fact : {"merge\tA1:B1", "title_font\t楷体\t24", "cell\tA1\ts\tGeneral\t入库汇总",
                                   "cell\tA3\ts\tGeneral\tNo", "cell\tB3\ts\tGeneral\tQty",
                                   "cell\tA4\ts\tGeneral\tR1", "cell\tB5\tn\tGeneral\t1", "freeze\tA4"})
      EXPECT_TRUE(has(facts, fact)) << fact << "\n" << describe(facts);
    EXPECT_TRUE(factsStartingWith(facts, "cell\tA2\t").empty());
  }
  {
    vq::clsExcel excel;
    excel.FileName = path("captions.xlsx");
    int seen[4] = {};
    // Records the layout the exporter hands over after the data, then writes a label through the
    // writer in the data cell format.
    excel.ProcessOther = [&](vq::WorkbookWriter& writer, int columns, int startRow, int firstDataRow, int endRow) {
      seen[0] = columns, seen[1] = startRow, seen[2] = firstDataRow, seen[3] = endRow;
      // writeText takes zero-based rows: with endRow 6, index 5 is sheet row 6, the row just past
      // the two data rows 4 and 5.
      writer.sheet().writeText(endRow - 1, 0, "合计", writer.cellFormat());
    };
    auto captions = conn_->open("SELECT A, B, C, D, E FROM Cap ORDER BY N");
    auto data = conn_->open("SELECT No, Qty, Amount, X, Y FROM D ORDER BY No");
    excel.ExportExcel(*data, captions.get(), "入库汇总", 1, 2);
    // Five columns; two caption rows starting at row 2, so data starts at row 4; two data rows, so
    // endRow is 6.
    EXPECT_EQ((std::vector<int>{seen, seen + 4}), (std::vector<int>{5, 2, 4, 6}));
    const auto facts = dumpWorkbook(excel.FileName);
    // Equal neighbours across (empty ones too), then what is left down a column.
    EXPECT_EQ(factsStartingWith(facts, "merge\t"),
              (std::vector<std::string>{"merge\tA1:E1", "merge\tA2:A3", "merge\tB2:C2", "merge\tD2:E2",
                                        "merge\tD3:E3"}));
    for (const std::string fact : {"cell\tA4\ts\tGeneral\tR1", "cell\tC4\tn\t#,##0.00\t4.5", "cell\tA6\ts\tGeneral\t合计"})
      EXPECT_TRUE(has(facts, fact)) << fact << "\n" << describe(facts);
  }
}

// The order report with sizes as LibreOffice reads the workbook: every data cell equals the
// report's rows as the velquist command prints them (blanked zero sizes as empty cells).
TEST_F(ExcelExport, LibreOfficeReadsTheCellsOfTheReportsRows) {
  // Runs on the demo database, since the order report needs its real tables and enough rows for
  // the size comparison.
  conn_ = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
  state().Conn = state().Conn2 = conn_;
  std::unique_ptr<vq::cQuery> host;
  // The host pointer keeps the cQuery object behind the report alive until the test ends.
  const vq::ReportRequest request = testing_support::runOrderReport(conn_, "店铺编号,订货类型,数量,订货金额", true, host);
  ASSERT_FALSE(request.query.empty());
  const std::string file = path("order.xlsx");
  vq::ExportResultToExcel(request.query, request.classes, request.title, true, vq::ExcelTarget{file, false});

  // The expected rows come from running the same query directly, as tab-separated text whose first
  // line holds the captions.
  std::istringstream tsv(testing_support::query(*conn_, request.query));
  std::vector<std::vector<std::string>> expected;
  std::string line;
  std::getline(tsv, line);  // the header line
  while (std::getline(tsv, line)) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    // A single space is how a blanked zero size prints, and the workbook holds an empty cell for
    // it.
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field == " " ? "" : field);
    expected.push_back(fields);
  }
  ASSERT_GT(expected.size(), 10u);
  const auto sheet = testing_support::convertWithLibreOffice(file);
  // Data starts after the title row and one caption row per size class: three classes put data at
  // row 5, which is index 4 here.
  const std::size_t first = 1 + static_cast<std::size_t>(request.classes);
  ASSERT_EQ(sheet.size(), first + expected.size());
  for (std::size_t r = 0; r < expected.size(); ++r) {
    std::vector<std::string> cells = sheet[first + r];
    // Pads the sheet row with empty strings, or cuts it, to the expected width, so trailing empty
    // cells compare as "".
    cells.resize(expected[r].size());
    for (std::size_t c = 0; c < cells.size(); ++c) {
      char* end = nullptr;
      const double want = std::strtod(expected[r][c].c_str(), &end);
      // A field is compared as a number only if strtod consumed all of it and it is not empty.
      // Equal values written as different text then still match, and everything else must match
      // exactly as text.
      if (!expected[r][c].empty() && *end == '\0') EXPECT_DOUBLE_EQ(std::strtod(cells[c].c_str(), nullptr), want);
      else EXPECT_EQ(cells[c], expected[r][c]) << "row " << r << " column " << c;
    }
  }
}

}  // namespace
