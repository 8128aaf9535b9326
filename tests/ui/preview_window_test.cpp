/*
 * Checks the report preview window and the preview output. Each test resets the shared query
 * state, binds the demo database connection and builds a ReportRequest, either by hand or through
 * the order report run. It then passes the request to PreviewWindow::prepare or PreviewOutput. The
 * tests compare the window's model, title, export button and labels with the form's PreviewGrid
 * and the state, and read lastWindowOutcome for what the host is told. Messages go to a
 * RecordingDialogs, and TearDown clears the window runner, the dialogs and the state between
 * tests.
 */
#include "ui/preview_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>

#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "component/window_outcome.h"
#include "support/database.h"
#include "support/order_report.h"
#include "support/screenshots.h"
#include "ui/qt_dialogs.h"

namespace {

using vq::state;

class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ensureApplication();
    vq::setDialogs(&dialogs_);  // messages are recorded, never shown as boxes
    vq::resetState();
    // The connection is opened for every test, but it only reaches the state where a test assigns
    // it.
    conn_ = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
  }
  void TearDown() override {
    vq::cQuery::setWindowRunner(nullptr);
    vq::setDialogs(nullptr);
    vq::resetState();
  }

  // The order report run through the query dialog; leaves QueryState as the run left it.
  vq::ReportRequest orderReport(const std::string& fields, bool sizes, int& chosen) {
    // query_ keeps the host that ran the report alive after the call. chosen is filled by the run
    // and passed on to prepare.
    return testing_support::runOrderReport(conn_, fields, sizes, query_, &chosen);
  }

  vq::RecordingDialogs dialogs_;
  std::shared_ptr<db::Connection> conn_;
  std::unique_ptr<vq::cQuery> query_;
};

TEST_F(PreviewWindowTest, ViewMirrorsTheModelsRowsColumnsAndHeader) {
  int chosen = 0;
  vq::ReportRequest request = orderReport("店铺名称,货号,数量,订货金额,吊牌价", true, chosen);
  ASSERT_TRUE(request.withSizes);
  ui::PreviewWindow window;
  ASSERT_TRUE(window.prepare(request, chosen));
  const vq::PreviewGrid& grid = window.form().GrdPreview;
  QAbstractItemModel* model = window.grid()->model();
  // The model has one row per grid row, and the last is the total row, which the grid addresses as
  // cellText(dataRowCount, column).
  ASSERT_EQ(model->rowCount(), static_cast<int>(grid.rowCount()));
  ASSERT_EQ(model->columnCount(), grid.columnCount());
  // With sizes, the header rows number request.classes, more than one, so they must be stacked in
  // the header view.
  ASSERT_EQ(grid.headerRowCount(), request.classes);
  ASSERT_GT(grid.headerRowCount(), 1);
  // Qt's own header text is the bottom header row. PreviewHeaderView draws the rows above it.
  for (int c = 0; c < grid.columnCount(); ++c)
    EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString().toStdString(),
              grid.headerText(grid.headerRowCount() - 1, c));
  // The header band is as high as all header rows together.
  auto* header = static_cast<ui::PreviewHeaderView*>(window.grid()->horizontalHeader());
  EXPECT_EQ(header->sizeHint().height(), grid.headerRowCount() * header->rowHeight());
  // The total row is the last one: bold, labelled, with the formatted sums.
  const int last = model->rowCount() - 1;
  const int q = grid.fieldIndex("数量");
  EXPECT_EQ(model->headerData(last, Qt::Vertical).toString(), QString("总计"));
  EXPECT_TRUE(model->data(model->index(last, q), Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(model->data(model->index(last, q)).toString().toStdString(), grid.cellText(grid.dataRowCount(), q));
  // The title is the output title with the count of data rows (the total row not counted).
  EXPECT_EQ(window.windowTitle().toStdString(),
            state().outputTitle() + " (共 " + std::to_string(grid.dataRowCount()) + " 行)");
  // Money is right-aligned, names left.
  const int amount = grid.fieldIndex("订货金额"), shop = grid.fieldIndex("店铺名称");
  EXPECT_TRUE(model->data(model->index(0, amount), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
  EXPECT_TRUE(model->data(model->index(0, shop), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
}

TEST_F(PreviewWindowTest, ExportButtonFollowsAllowToExcelAndWritesANewWorkbookEachTime) {
  // The settings name the folder new workbooks go to.
  const std::string settings =
      testing_support::removeAtExit(::testing::TempDir() + "preview-export-" + std::to_string(::getpid()));
  const std::string folder = settings + "/workbooks";
  std::filesystem::create_directories(folder);
  std::ofstream(settings + "/Zelt.Ini") << "[Reports]\nExcelFolder=" << folder << "\n";
  const char* before = std::getenv("VELQUIST_WINDIR");
  const std::string kept = before ? before : "";
  ::setenv("VELQUIST_WINDIR", settings.c_str(), 1);
  // With export not allowed, no message is shown and no file is written. With it allowed, each of
  // the two clicks writes one workbook, hence two files at the end.
  for (bool allow : {false, true}) {
    vq::resetState();
    state().Conn = state().Conn2 = conn_;
    state().AllowToExcel = allow;
    state().ReportTitle = "订货单";  // the export's title and file name
    ui::PreviewWindow window;
    ASSERT_TRUE(window.prepare(vq::ReportRequest{"SELECT 1 As [数量]", false, 0, 0, "订货单"}, 1));
    EXPECT_EQ(window.exportButton()->isEnabled(), allow);
    // Recording Previewed first means a click that exports nothing leaves the outcome as it was.
    vq::recordWindowOutcome(vq::WindowOutcome::Previewed);
    for (int click = 1; click <= 2; ++click) {
      dialogs_.clear();
      window.exportButton()->click();
      // The host learns that the report's last output was a workbook.
      EXPECT_EQ(vq::lastWindowOutcome(), allow ? vq::WindowOutcome::Exported : vq::WindowOutcome::Previewed);
      ASSERT_EQ(dialogs_.shown().size(), allow ? 1u : 0u);
      if (allow) {
        // rfind(prefix, 0) == 0 checks that the message starts with the row count, folder and
        // title. The rest of the file name differs between the two exports.
        EXPECT_EQ(dialogs_.shown()[0].text.rfind("已导出 1 行到 " + folder + "/订货单_", 0), 0u)
            << dialogs_.shown()[0].text;
      }
    }
  }
  // Two clicks, two files: the second never replaces the first.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
  if (before) ::setenv("VELQUIST_WINDIR", kept.c_str(), 1);
  else ::unsetenv("VELQUIST_WINDIR");
}

TEST_F(PreviewWindowTest, TitleCountsTheRowsAndADisabledExportSaysWhy) {
  struct Case {
    const char* query;
    bool allow;
    const char* title;
    const char* tooltip;
  };
  // The TOP 3 case has no export right and 3 rows, so its button carries kNoExportRight. The
  // one-row case may export and has no tooltip.
  const Case cases[] = {
      {"SELECT TOP 3 Customer_ID As [店铺编号] FROM Customer", false, "订货单 (共 3 行)", ui::kNoExportRight},
      {"SELECT 1 As [数量]", true, "订货单 (共 1 行)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    vq::resetState();
    state().Conn = state().Conn2 = conn_;
    state().AllowToExcel = c.allow;
    ui::PreviewWindow window;
    EXPECT_EQ(window.windowTitle().toStdString(), "查询");  // nothing bound yet
    ASSERT_TRUE(window.prepare(vq::ReportRequest{c.query, false, 0, 0, "订货单"}, 1));
    EXPECT_EQ(window.windowTitle().toStdString(), c.title);  // the request's title, then the rows
    EXPECT_EQ(window.exportButton()->toolTip().toStdString(), c.tooltip);
  }
}

// The host learns that the report was previewed; a result without rows shows no window and
// changes nothing.
TEST_F(PreviewWindowTest, ShowingThePreviewIsRecordedForTheHost) {
  state().Conn = state().Conn2 = conn_;
  ui::PreviewOutput output;
  struct Case {
    const char* query;
    vq::WindowOutcome outcome;
  };
  for (const Case& c : {Case{"SELECT TOP 0 Customer_ID As [店铺编号] FROM Customer", vq::WindowOutcome::Cancelled},
                        Case{"SELECT TOP 2 Customer_ID As [店铺编号] FROM Customer", vq::WindowOutcome::Previewed}}) {
    SCOPED_TRACE(c.query);
    // Cancelled is recorded before each run, so a run that shows no window is seen to leave it
    // unchanged.
    vq::recordWindowOutcome(vq::WindowOutcome::Cancelled);
    bool shown = false;
    // preview blocks in the modal window's event loop, and this zero-delay timer fires inside it
    // to close the window. With no rows, it fires later in processEvents, finds no modal widget
    // and leaves shown false.
    QTimer::singleShot(0, [&] {
      if (QWidget* window = QApplication::activeModalWidget()) {
        shown = true;
        window->close();
      }
    });
    output.preview(vq::ReportRequest{c.query, false, 0, 0, "订货单"});
    QApplication::processEvents();
    EXPECT_EQ(shown, c.outcome == vq::WindowOutcome::Previewed);
    EXPECT_EQ(vq::lastWindowOutcome(), c.outcome);
  }
}

TEST_F(PreviewWindowTest, TotalsStripShowsForReceipts) {
  for (int type : {4, 1}) {
    vq::resetState();
    state().Conn = state().Conn2 = conn_;
    // Only report type 4 shows the totals strip; type 1 is the control case.
    state().ReportType = static_cast<std::int16_t>(type);
    ui::PreviewWindow window;
    // The 60 looked for is 3 × 20 from this one-row query.
    ASSERT_TRUE(window.prepare(vq::ReportRequest{"SELECT 3 As [数量], 20 As [吊牌价]", false, 0, 0, "入库单"}, 2));
    auto labels = window.findChildren<QLabel*>();
    bool stripShown = false;
    for (QLabel* label : labels)
      if (label->text() == "60" && label->isVisibleTo(&window)) stripShown = true;
    EXPECT_EQ(stripShown, type == 4);
  }
}

TEST_F(PreviewWindowTest, ScreenshotOfTheOrderReportWithSizes) {
  int chosen = 0;
  vq::ReportRequest request = orderReport("店铺名称,货号,货品名称,数量,订货金额,吊牌价", true, chosen);
  ui::PreviewWindow window;
  ASSERT_TRUE(window.prepare(request, chosen));
  QPixmap picture = window.screenshot(QSize(1400, 760));
  ASSERT_FALSE(picture.isNull());
  const std::string file = (testing_support::screenshotFolder() / "preview_order_sizes.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(file)));
  // Drawn, not blank: the light yellow of alternate rows is in the picture.
  QImage image = picture.toImage();
  bool yellow = false;
  // Sampling every third pixel in both directions is enough to find the fill of a whole alternate
  // row.
  for (int y = 0; y < image.height() && !yellow; y += 3)
    for (int x = 0; x < image.width() && !yellow; x += 3) yellow = image.pixelColor(x, y) == QColor(255, 255, 218);
  EXPECT_TRUE(yellow);
}

}  // namespace
