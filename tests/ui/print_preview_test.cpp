// "直接打印" in the desktop program: the printed report opens in the print preview, modally,
// with its pages laid out for the printer's paper.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>

#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "component/window_outcome.h"
#include "support/database.h"
#include "support/order_report.h"
#include "support/screenshots.h"
#include "ui/preview_window.h"
#include "ui/qt_dialogs.h"

namespace {

TEST(PrintPreview, ThePrintChoiceOpensThePreviewOfThePrintedReport) {
  ui::ensureApplication();
  vq::RecordingDialogs dialogs;
  vq::setDialogs(&dialogs);
  vq::resetState();
  auto conn = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
  std::unique_ptr<vq::cQuery> host;
  int chosen = 0;
  vq::ReportRequest request = testing_support::runOrderReport(conn, "店铺编号,店铺名称,订货类型,数量", false, host, &chosen);
  ASSERT_FALSE(request.query.empty());

  // The preview is modal: a timer looks at it once it shows, takes its picture and closes it.
  int pages = -1;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll.stop();
    QApplication::processEvents();
    if (auto* widget = dialog->findChild<QPrintPreviewWidget*>()) pages = widget->pageCount();
    dialog->resize(900, 700);
    dialog->grab().save(QString::fromStdString(
        (testing_support::screenshotFolder() / "print-preview.png").string()));
    dialog->reject();
  });
  poll.start(50);
  ui::PreviewOutput output;
  output.print(request);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_GE(pages, 1);
  // Closed without printing, the report was only looked at.
  EXPECT_EQ(vq::lastWindowOutcome(), vq::WindowOutcome::Previewed);

  // The dialog accepts once the user printed from it: the host then learns the report was printed.
  QTimer printed;
  QObject::connect(&printed, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    printed.stop();
    dialog->accept();
  });
  printed.start(50);
  output.print(request);
  EXPECT_EQ(vq::lastWindowOutcome(), vq::WindowOutcome::Printed);

  vq::setDialogs(nullptr);
  host.reset();
  vq::resetState();
}

}  // namespace
