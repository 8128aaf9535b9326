/*
 * Drives the report preview form with queries over a demo database or a small hand-made SQLite
 * database, and checks what its grid shows: header rows and merged spans built from size classes,
 * per-caption formats, alignment and totals, the totals strip of some report types, the
 * empty-result message and the export button. A fixture resets the shared query state, routes
 * message boxes to recording dialogs and points both connections at one database before each test,
 * and undoes this afterwards. Most tests go through PreparePreview or setGrdDatasource and then
 * read the grid back through PreviewGrid.
 */
#include "output/frm_preview.h"
#include "output/number_texts.h"
#include "output/preview_grid.h"
#include "output/preview_step.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "query/report_run.h"
#include "support/database.h"
#include "support/order_report.h"

namespace {

using vq::state;

class PreviewModel : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resets the shared state first so nothing carries over from an earlier test, then routes
    // message boxes to dialogs_ so tests can read them back; both connections share the one demo
    // connection.
    vq::resetState();
    vq::setDialogs(&dialogs_);
    conn_ = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
    state().Conn = state().Conn2 = conn_;
  }
  void TearDown() override {
    // Undoes SetUp in reverse and clears any window runner, so no later test reaches this
    // fixture's dialogs_, which is destroyed with it.
    vq::cQuery::setWindowRunner(nullptr);
    vq::setDialogs(nullptr);
    vq::resetState();
  }

  // The order report as a user runs it: these fields chosen, sizes on or off, "确定".
  vq::ReportRequest orderReport(const std::string& fields, bool sizes, int* chosen = nullptr) {
    // Returns the request the preview is built from and, through chosen, how many fields were
    // picked.
    return testing_support::runOrderReport(conn_, fields, sizes, query_, chosen);
  }

  // A small database of hand-made values (plain SQLite: cells keep the type they are given).
  void useValues() {
    // Built once per process (static) and reused by every test that calls it; V mixes prices,
    // quantities, amounts and a NULL discount, and S holds a quantity written as '3件' and a NULL
    // one.
    static const std::string path = testing_support::makeDatabase(
        "preview-values",
        "CREATE TABLE V (R, Goods, Tag, Qty, Amount, QA, Disc);"
        "INSERT INTO V VALUES (1, 'A-1', 439, 1200, 1234.5, 7.5, 3), (2, 'B-2', 99, 34, -34.25, 1000000.5, NULL);"
        "CREATE TABLE S (R, Q, P, N);"
        "INSERT INTO S VALUES (1, 2, 10.5, 'x'), (2, '3件', 100, 'y'), (3, NULL, 7, 'z');");
    // Replacing both conn_ and the state's connections leaves nothing pointing at the demo
    // database.
    conn_ = std::shared_ptr<db::Connection>(db::openSqlite(path));
    state().Conn = state().Conn2 = conn_;
  }

  vq::RecordingDialogs dialogs_;
  std::shared_ptr<db::Connection> conn_;
  std::unique_ptr<vq::cQuery> query_;
};

// Columns 货号 and 数量, then S1 … S10 as the builders write them (text), for the goods of the
// given size classes.
std::string sizedQuery(const std::string& classes) {
  // For classes "'PANTS'" this ends in WHERE Size_Class IN ('PANTS'); the S columns are text
  // literals '1' … '10', which is why they never get a total.
  std::string sql = "SELECT Goods_No As [货号], 5 As [数量]";
  for (int i = 1; i <= 10; ++i) sql += ",'" + std::to_string(i) + "' As S" + std::to_string(i);
  return sql + " FROM Goods WHERE Size_Class IN (" + classes + ")";
}

TEST_F(PreviewModel, HeaderRowsFollowTheSizeClassesOfTheReportsGoods) {
  struct Case {
    const char* name;
    bool withSizes;
    std::string classes;  // the goods of the report
    std::vector<std::vector<std::string>> header;
    std::vector<vq::HeaderSpan> spans;  // the merged ones (more than one cell)
  };
  const std::string p = "货号", q = "数量";
  // Without sizes the header shows the column names; with one class its size names fill the S
  // columns, blank where the class has fewer than ten; with two classes each class gets a header
  // row.
  const std::vector<Case> cases = {
      {"no sizes", false, "'PANTS'", {{p, q, "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10"}}, {}},
      {"one class", true, "'PANTS'", {{p, q, "27", "28", "29", "30", "31", "32", "33", "34", "", ""}}, {}},
      {"two classes",
       true,
       "'TOP','PANTS'",
       {{p, q, "27", "28", "29", "30", "31", "32", "33", "34", "", ""},
        {p, q, "S", "M", "L", "XL", "XXL", "XXXL", "", "", "", ""}},
       // The captions stand once over both rows; so does the blank of positions 9 and 10,
       // while position 7 (33 over blank) keeps two cells.
       {{0, 0, 2, 1}, {0, 1, 2, 1}, {0, 10, 2, 1}, {0, 11, 2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sizes on sets SizeGoodsSql to the goods of the case's classes; sizes off leaves it empty.
    state().SizeGoodsSql = c.withSizes ? "SELECT Goods_No FROM Goods WHERE Size_Class IN (" + c.classes + ")" : "";
    vq::frmPreview form;
    vq::ReportRequest request{sizedQuery(c.classes), c.withSizes, vq::CountSizeClasses(), 10, "订货单"};
    // 2 is the count of chosen fields, 货号 and 数量, ahead of the size columns.
    ASSERT_TRUE(vq::PreparePreview(form, request, 2));
    const vq::PreviewGrid& grid = form.GrdPreview;
    ASSERT_EQ(grid.headerRowCount(), static_cast<int>(c.header.size()));
    for (int r = 0; r < grid.headerRowCount(); ++r)
      for (int col = 0; col < grid.columnCount(); ++col) EXPECT_EQ(grid.headerText(r, col), c.header[r][col]) << r << "," << col;
    // Only spans over more than one cell are compared; {0, 0, 2, 1} reads row 0, column 0, two
    // rows, one column, and the loop checks row, column and rowSpan.
    std::vector<vq::HeaderSpan> merged;
    for (const vq::HeaderSpan& s : grid.headerSpans())
      if (s.rowSpan > 1 || s.columnSpan > 1) merged.push_back(s);
    ASSERT_EQ(merged.size(), c.spans.size());
    for (std::size_t k = 0; k < merged.size(); ++k) {
      EXPECT_EQ(merged[k].row, c.spans[k].row);
      EXPECT_EQ(merged[k].column, c.spans[k].column);
      EXPECT_EQ(merged[k].rowSpan, c.spans[k].rowSpan);
    }
    // Size columns are narrow and right-aligned only when sizes are on.
    EXPECT_EQ(grid.columnWidthTwips(2).has_value(), c.withSizes);
    EXPECT_EQ(grid.alignment(0, 11) == vq::CellAlignment::Right, c.withSizes);
    // The size columns hold text and get no total; the quantity does.
    EXPECT_FALSE(grid.total(2).has_value());
    EXPECT_TRUE(grid.total(1).has_value());
  }
}

TEST_F(PreviewModel, CaptionsDecideFormatAlignmentAndTotal) {
  useValues();
  const std::string query =
      "SELECT Goods As [货号], Tag As [吊牌价], Qty As [数量], Amount As [订货金额], QA As [数量额], Disc As [折扣] "
      "FROM V ORDER BY R";
  struct Case {
    const char* caption;
    const char* firstCell;
    vq::CellAlignment alignment;
    const char* total;  // empty: no total
  };
  // Totals sum both rows: 数量 1200 + 34 = 1,234; 订货金额 1234.5 − 34.25 = ¥1,200.25; 数量额 7.5 +
  // 1000000.5 = 1,000,008 in the quantity form although its cells use currency.
  const Case cases[] = {
      {"货号", "A-1", vq::CellAlignment::Left, ""},
      {"吊牌价", "¥439.00", vq::CellAlignment::Right, ""},        // a price: currency, no total
      {"数量", "1200", vq::CellAlignment::Right, "1,234"},         // quantities keep their plain form
      {"订货金额", "¥1,234.50", vq::CellAlignment::Right, "¥1,200.25"},
      {"数量额", "¥7.50", vq::CellAlignment::Right, "1,000,008"},  // 数量 wins for the total's format
      {"折扣", "3", vq::CellAlignment::Right, ""},
  };
  vq::frmPreview form;
  // Sizes off, and all six fields count as chosen.
  ASSERT_TRUE(vq::PreparePreview(form, vq::ReportRequest{query, false, 0, 0, "订货单"}, 6));
  const vq::PreviewGrid& grid = form.GrdPreview;
  ASSERT_EQ(grid.dataRowCount(), 2u);
  ASSERT_TRUE(grid.hasTotalRow());
  // Two data rows and the total row, which sits at index dataRowCount.
  ASSERT_EQ(grid.rowCount(), 3u);
  for (int c = 0; c < 6; ++c) {
    SCOPED_TRACE(cases[c].caption);
    EXPECT_EQ(grid.headerText(0, c), cases[c].caption);
    EXPECT_EQ(grid.cellText(0, c), cases[c].firstCell);
    EXPECT_EQ(grid.alignment(0, c), cases[c].alignment);
    EXPECT_EQ(grid.cellText(2, c), cases[c].total);
    EXPECT_TRUE(grid.autoSize(c));
  }
  EXPECT_EQ(grid.cellText(1, 3), "¥-34.25");
  EXPECT_EQ(grid.cellText(1, 5), "");  // NULL
  EXPECT_EQ(form.caption.caption, "订货单");
}

TEST_F(PreviewModel, TotalRowOfTheOrderReportEqualsTheSumsOfTheOrderTables) {
  int chosen = 0;
  vq::ReportRequest request = orderReport("店铺名称,数量,订货金额,吊牌价", false, &chosen);
  ASSERT_FALSE(request.query.empty());
  ASSERT_EQ(chosen, 4);
  vq::frmPreview form;
  ASSERT_TRUE(vq::PreparePreview(form, request, chosen));
  const vq::PreviewGrid& grid = form.GrdPreview;
  ASSERT_EQ(grid.headerRowCount(), 1);

  // The same orders (all but futures orders) summed straight from the tables.
  std::string quantity;
  // Builds IsNull(D.S1,0)+IsNull(D.S2,0)+…+IsNull(D.S10,0), one order detail's quantity over its
  // ten size columns; the amount multiplies it by the unit price.
  for (int i = 1; i <= 10; ++i) quantity += (i > 1 ? "+" : "") + std::string("IsNull(D.S") + std::to_string(i) + ",0)";
  auto rs = conn_->open("SELECT SUM(" + quantity + "), SUM((" + quantity + ")*IsNull(G.Unitprice,0)) FROM Orders O " +
                        "INNER JOIN OrderGoods G ON O.OrderID=G.OrderID INNER JOIN OrderDetail D ON "
                        "G.OrderGoodsID=D.OrderGoodsID WHERE O.Type <> '期货'");
  const double quantitySum = rs->field(0).toReal(), amountSum = rs->field(1).toReal();
  // A positive sum shows the demo data has orders to compare against.
  ASSERT_GT(quantitySum, 0);

  const int q = grid.fieldIndex("数量"), a = grid.fieldIndex("订货金额"), t = grid.fieldIndex("吊牌价");
  ASSERT_TRUE(grid.total(q) && grid.total(a));
  EXPECT_DOUBLE_EQ(*grid.total(q), quantitySum);
  // The amount is summed in a different order from the grid's, so it only needs to agree within
  // half of the cent the currency text shows.
  EXPECT_NEAR(*grid.total(a), amountSum, 0.005);
  // The total row's texts use the same formatters the number-text tests check.
  EXPECT_EQ(grid.cellText(grid.dataRowCount(), q), vq::QuantityText(quantitySum));
  EXPECT_EQ(grid.cellText(grid.dataRowCount(), a), vq::CurrencyText(amountSum));
  // 吊牌价 is a price, so it gets neither a total nor a total text.
  EXPECT_FALSE(grid.total(t).has_value());
  EXPECT_EQ(grid.cellText(grid.dataRowCount(), t), "");
}

TEST_F(PreviewModel, TotalsStripOfReceiptsAndDeliveries) {
  useValues();
  const std::string both = "SELECT Q As [数量], P As [吊牌价] FROM S ORDER BY R";
  const std::string quantityOnly = "SELECT P As [数量], N As [名称] FROM S WHERE R <> 2 ORDER BY R";
  struct Case {
    int type;
    std::string query;
    bool strip, quantityShown, amountShown;
    const char* quantity;
    const char* amount;
  };
  // Type 4: quantities 2, '3件' and NULL give 2 + 3 + 0 = 5, and the amount sums quantity times
  // price, 2×10.5 + 3×100 + 0×7 = 321. Type 11 sums P over rows 1 and 3: 10.5 + 7 = 17.5.
  const Case cases[] = {
      {4, both, true, true, true, "5", "321"},           // "3件" counts 3
      {11, quantityOnly, true, true, false, "17.5", "0"},  // no 吊牌价: only 总数
      {1, both, false, true, true, "", ""},              // other types never sum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    state().ReportType = static_cast<std::int16_t>(c.type);
    vq::frmPreview form;
    // Before any data the quantity label is empty.
    EXPECT_EQ(form.lblWareHouseReceiverptNum.caption, "");
    // setGrdDatasource alone fills the strip, without PreparePreview.
    ASSERT_TRUE(form.setGrdDatasource(c.query));
    EXPECT_EQ(form.picWareHouseReceiverpt.visible, c.strip);
    EXPECT_EQ(form.Label43.visible, c.quantityShown);
    EXPECT_EQ(form.lblWareHouseReceiverptNum.visible, c.quantityShown);
    EXPECT_EQ(form.Label45.visible, c.amountShown);
    EXPECT_EQ(form.lblWareHouseReceiverptMoney.visible, c.amountShown);
    EXPECT_EQ(form.lblWareHouseReceiverptNum.caption, c.quantity);
    EXPECT_EQ(form.lblWareHouseReceiverptMoney.caption, c.amount);
  }
}

TEST_F(PreviewModel, EmptyResultIsToldAndNotShown) {
  vq::frmPreview form;
  vq::ReportRequest request{"SELECT Goods_No As [货号] FROM Goods WHERE 1=0", false, 0, 0, "订货单"};
  // 1 is the chosen-field count; an empty result returns false after one message, leaves the
  // caption at 查询 and still keeps the query.
  EXPECT_FALSE(vq::PreparePreview(form, request, 1));
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, "没有符合条件的记录！");
  EXPECT_EQ(dialogs_.shown()[0].title, "提示");
  EXPECT_EQ(form.caption.caption, "查询");
  EXPECT_EQ(form.keptQuery(), request.query);
}

TEST_F(PreviewModel, FixedRowsAreSetBeforeTheDataAndAFailingSizeQueryIsIgnored) {
  vq::frmPreview form;
  form.setGrdFiexRows(3);
  EXPECT_EQ(form.GrdPreview.headerRowCount(), 3);
  form.setGrdFiexRows(-1);  // ignored
  EXPECT_EQ(form.GrdPreview.headerRowCount(), 3);
  // One data row: 货号 A, 数量 5 and two size columns.
  ASSERT_TRUE(form.setGrdDatasource("SELECT 'A' As [货号], 5 As [数量], '1' As S1, ' ' As S2"));
  // The size-class query fails: the captions stay, the quantity still gets its total.
  state().SizeGoodsSql = "SELECT Goods_No FROM NoSuchTable";
  // Formatting runs against the failing size query now set in the state.
  vq::FormatPreviewGrid(form.GrdPreview, 2, true, 2);
  const vq::PreviewGrid& grid = form.GrdPreview;
  // With three header rows, row 2 holds the field captions and row 0 repeats 货号.
  EXPECT_EQ(grid.headerText(2, 2), "S1");
  EXPECT_EQ(grid.headerText(0, 0), "货号");
  EXPECT_EQ(grid.headerText(2, 0), "货号");
  // Row 1 is the total row after the single data row: the quantity total 5.
  EXPECT_EQ(grid.cellText(1, 1), "5");
}

TEST_F(PreviewModel, ExportButtonFollowsAllowToExcel) {
  for (bool allow : {false, true}) {
    state().AllowToExcel = allow;
    state().ReportTitle = "订货单";
    vq::frmPreview form;
    // The export button is enabled at construction from AllowToExcel.
    EXPECT_EQ(form.cmdtoExcel.enabled, allow);
    ASSERT_TRUE(form.setGrdDatasource("SELECT 1 As [数量]"));
    form.ShowSize = true;
    std::vector<std::string> exported;
    // Records what the click passes on: the query, the report title from the state and ShowSize.
    form.exporter = [&](const std::string& query, int, const std::string& title, bool showSize) {
      exported.push_back(query + "|" + title + "|" + (showSize ? "1" : "0"));
    };
    form.cmdtoExcel_Click();
    // A disabled button's click passes nothing on.
    EXPECT_EQ(exported, allow ? std::vector<std::string>{"SELECT 1 As [数量]|订货单|1"} : std::vector<std::string>{});
    // Without an exporter the button says that the export is not there yet.
    form.exporter = nullptr;
    dialogs_.clear();
    form.cmdtoExcel_Click();
    // Only an allowed click reaches the message, and only once.
    EXPECT_EQ(dialogs_.shown().size(), allow ? 1u : 0u);
  }
}

}  // namespace
