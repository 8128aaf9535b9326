// "确定" on the query dialog's window with "预览" chosen: the preview shows the report the
// model built, header rows per size class and the total row included.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "query/report_run.h"
#include "search/frm_search.h"
#include "support/database.h"
#include "ui/frm_search_view.h"
#include "ui/preview_window.h"
#include "ui/qt_dialogs.h"

namespace {

// Prepares the preview window as the desktop output does, without running it modally.
class CapturedPreview : public vq::ReportOutput {
 public:
  // Holds a reference to the form, which must outlive this object; the test declares the form
  // before it.
  explicit CapturedPreview(const vq::frmSearch& form) : form_(form) {}
  void preview(const vq::ReportRequest& r) override {
    request = r;
    // Each preview call replaces the previous window, and prepare gets the number of chosen output
    // fields from the form.
    window = std::make_unique<ui::PreviewWindow>();
    prepared = window->prepare(r, form_.ListSelOutPutFileds.listCount());
  }
  // Excel and print requests are ignored, since only the preview path is under test.
  void excel(const vq::ReportRequest&) override {}
  void print(const vq::ReportRequest&) override {}
  vq::ReportRequest request;
  std::unique_ptr<ui::PreviewWindow> window;
  bool prepared = false;

 private:
  const vq::frmSearch& form_;
};

TEST(DialogToPreview, ConfirmWithPreviewShowsHeaderRowsAndTotals) {
  ui::ensureApplication();
  vq::RecordingDialogs dialogs;
  // Dialogs are recorded, so a message shown instead of the preview can be printed when the
  // assertion fails.
  vq::setDialogs(&dialogs);
  vq::resetState();
  {
    vq::cQuery host;
    host.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
    host.RptType(1);
    host.showWindow(1, "admin");
    vq::frmSearch model;
    model.Form_Load();
    // Two chosen fields with sizes on, so the report gets header rows per size class.
    model.ListSelOutPutFileds.setItems({"店铺编号", "数量"});
    model.chkSizeFields.value = 1;
    CapturedPreview output(model);
    model.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
    ui::FrmSearchView view(model);
    view.sync();
    auto* ok = qobject_cast<QPushButton*>(view.widgetFor(model.cmdOk));
    ASSERT_NE(ok, nullptr);
    // A real mouse click on the Ok widget travels through the view into cmdOk and onConfirm.
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(output.prepared) << (dialogs.shown().empty() ? "" : dialogs.shown().back().text);
    EXPECT_TRUE(output.request.withSizes);
    const vq::PreviewGrid& grid = output.window->form().GrdPreview;
    EXPECT_EQ(grid.headerRowCount(), output.request.classes);
    EXPECT_GE(output.request.classes, 2);
    // The view shows every row of the model, the total row last.
    QTableView* table = output.window->grid();
    ASSERT_EQ(static_cast<std::size_t>(table->model()->rowCount()), grid.rowCount());
    int last = table->model()->rowCount() - 1;
    EXPECT_EQ(table->model()->headerData(last, Qt::Vertical).toString(), "总计");
    ASSERT_TRUE(grid.isTotalRow(grid.rowCount() - 1));
    auto conn = db::openSqlite(testing_support::demoDatabase());
    // An independent total: the sum of all ten size columns over orders whose Type is not '期货',
    // read directly from the demo database.
    auto rs = conn->open("SELECT SUM(IsNull(S1,0)+IsNull(S2,0)+IsNull(S3,0)+IsNull(S4,0)+IsNull(S5,0)+IsNull(S6,0)+"
                         "IsNull(S7,0)+IsNull(S8,0)+IsNull(S9,0)+IsNull(S10,0)) FROM OrderDetail d JOIN OrderGoods g ON "
                         "g.OrderGoodsID=d.OrderGoodsID JOIN Orders h ON h.OrderID=g.OrderID WHERE h.Type <> '期货'");
    ASSERT_TRUE(grid.total(1).has_value());
    // Column 1 of the total row must equal that sum.
    EXPECT_DOUBLE_EQ(*grid.total(1), rs->field(0).toReal());
    model.Form_Unload();
  }
  vq::setDialogs(nullptr);
  vq::resetState();
}

}  // namespace
