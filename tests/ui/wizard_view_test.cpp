// The wizard windows on screen: every page of both windows drawn (look at the pictures in the
// screenshot folder), the statistics run from the bar's button filling the result grids through
// the preview's table model, and the cancel button stopping a run.
#include <gtest/gtest.h>

#include <algorithm>

#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "support/database.h"
#include "support/screenshots.h"
#include "ui/qt_dialogs.h"
#include "ui/wizard_view.h"
#include "wizards/frm_pack_search.h"
#include "wizards/frm_token_coil.h"

namespace {

// Fixture for every test below: a fresh query state, a dialog sink that records message boxes
// instead of showing them, and a cQuery host connected to the demo SQLite database. TearDown
// undoes these in reverse order, so the dialog pointer is cleared before the `dialogs` member is
// destroyed.
class WizardViews : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ensureApplication();
    // Must come before anything that can raise a message box, because the tests read back
    // `dialogs.shown()` to see what the wizard reported.
    vq::setDialogs(&dialogs);
    vq::resetState();
    host = std::make_unique<vq::cQuery>();
    // The shared_ptr takes ownership of the raw connection returned by openSqlite.
    host->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
  }
  void TearDown() override {
    host.reset();
    vq::setDialogs(nullptr);
    vq::resetState();
  }
  // Selects the report type on the host and calls showWindow with a runner that ignores the
  // requested window kind. The runner is removed right after, so no other call in the test reaches
  // that empty lambda.
  void open(int type) {
    host->RptType(type);
    vq::cQuery::setWindowRunner([](vq::WindowKind) {});
    host->showWindow(1, "admin");
    vq::cQuery::setWindowRunner(nullptr);
  }
  vq::RecordingDialogs dialogs;
  std::unique_ptr<vq::cQuery> host;
};

TEST_F(WizardViews, EveryPageOfBothWindowsIsDrawn) {
  // Report types 80 and 250 are the two wizards tested here; the other tests in this file use
  // frmPackSearch for 80 and frmTokenCoil for 250.
  for (int type : {80, 250}) {
    open(type);
    std::unique_ptr<vq::WizardWindow> model = ui::newDesktopWizard(vq::windowFor(type));
    // Form_Load fills the model's pages and lists, and it must run before a WizardView is built on
    // the model.
    model->Form_Load();
    {
      // The view lives in its own block so that it is destroyed before Form_Unload runs on the
      // model it wraps.
      ui::WizardView view(*model);
      EXPECT_TRUE(view.windowState() & Qt::WindowMaximized);
      EXPECT_EQ(view.windowTitle().toStdString(), model->caption);
      // The results first, so that the result pages show their grids.
      model->CtlWizard1.CmdCalculate_Click();
      ASSERT_TRUE(model->lastRunSucceeded);
      for (int page = 0; page < model->SSTab1.Tabs(); ++page) {
        const QPixmap picture = view.screenshot(page);
        const auto file = testing_support::screenshotFolder() / ("wizard_" + std::to_string(type) + "_page" +
                                                                 std::to_string(page) + ".png");
        ASSERT_TRUE(picture.save(QString::fromStdString(file.string()), "PNG")) << file;
        EXPECT_EQ(picture.width(), 1280);
        EXPECT_EQ(view.tabs()->currentIndex(), page);
      }
    }
    model->Form_Unload();
  }
}

TEST_F(WizardViews, TheBarsStatisticsButtonFillsTheResultGrid) {
  open(80);
  vq::frmPackSearch model;
  model.Form_Load();
  ui::WizardView view(model);
  // WA_DontShowOnScreen lets show() mark the widget visible so it can take mouse events, without
  // opening a window on the desktop.
  view.setAttribute(Qt::WA_DontShowOnScreen, true);
  view.show();
  // widgetFor maps a model control to the Qt widget the view made for it; qobject_cast gives
  // nullptr if that widget is not a push button.
  auto* calculate = qobject_cast<QPushButton*>(view.widgetFor(model.CtlWizard1.CmdCalculate));
  ASSERT_NE(calculate, nullptr);
  EXPECT_EQ(calculate->text().toStdString(), "统计(&S)");
  // The click goes through Qt's event path, so the button's wiring to CmdCalculate_Click is
  // tested, not only the handler.
  QTest::mouseClick(calculate, Qt::LeftButton);
  ASSERT_TRUE(model.lastRunSucceeded);
  // Index 5 is the sixth and last page of this wizard, which is where a finished run leaves the
  // tab widget.
  EXPECT_EQ(view.tabs()->currentIndex(), 5);
  auto tables = view.findChildren<QTableView*>();
  // Exactly two table views are expected, one for each result panel. More than ten rows in each
  // shows that both grids were filled through their table models.
  ASSERT_EQ(tables.size(), 2);
  for (QTableView* t : tables) EXPECT_GT(t->model()->rowCount(), 10);
  auto* exportButton = qobject_cast<QPushButton*>(view.widgetFor(model.CtlVsResult1.CmdExport));
  ASSERT_NE(exportButton, nullptr);
  EXPECT_TRUE(exportButton->isEnabled());
  // Every progress bar the run used must be hidden again once it ends.
  for (QProgressBar* bar : view.findChildren<QProgressBar*>()) EXPECT_FALSE(bar->isVisible());
}

TEST_F(WizardViews, TheResultGridsMouseReachesItsPanel) {
  open(80);
  vq::frmPackSearch model;
  model.Form_Load();
  ui::WizardView view(model);
  view.setAttribute(Qt::WA_DontShowOnScreen, true);
  view.show();
  model.CtlWizard1.CmdCalculate_Click();
  ASSERT_TRUE(model.lastRunSucceeded);
  ASSERT_EQ(view.tabs()->currentIndex(), 5);  // the split list's result, where the run ends
  // Flushes pending events so the grid has its final layout before cell positions are read from
  // it.
  QApplication::processEvents();
  std::vector<std::string> events;
  // The handlers are set after the run, so only the mouse actions below are recorded.
  model.CtlVsResult2.Click = [&] { events.push_back("Click"); };
  model.CtlVsResult2.DblClick = [&] { events.push_back("DblClick"); };
  model.CtlVsResult2.MouseMove = [&](short button, short shift, float x, float y) {
    events.push_back("MouseMove " + std::to_string(button) + " " + std::to_string(shift) + (x > 0 && y > 0 ? " inside" : ""));
  };
  // The test takes the last table view found as the grid of CtlVsResult2.
  QTableView* grid = view.findChildren<QTableView*>().back();
  const QPoint cell = grid->visualRect(grid->model()->index(1, 1)).center();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
  // A move event is built by hand because it has to carry a held left button and the Shift
  // modifier; QTest::mouseMove takes neither.
  QMouseEvent move(QEvent::MouseMove, QPointF(cell), grid->viewport()->mapToGlobal(QPointF(cell)), Qt::NoButton,
                   Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(grid->viewport(), &move);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
  // A double-click can also deliver press and click events, so only the first event, one matching
  // move and the last event are checked.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), "Click");
  EXPECT_NE(std::find(events.begin(), events.end(), "MouseMove 1 1 inside"), events.end());
  EXPECT_EQ(events.back(), "DblClick");
}

TEST_F(WizardViews, CancelDuringARunKeepsTheWindowOpen) {
  open(250);
  vq::frmTokenCoil model;
  model.Form_Load();
  ui::WizardView view(model);
  view.setAttribute(Qt::WA_DontShowOnScreen, true);
  view.show();
  auto* cancel = qobject_cast<QPushButton*>(view.widgetFor(model.CtlWizard1.cmdCancel));
  ASSERT_NE(cancel, nullptr);
  // The user clicks "取消(&C)" as soon as the run lets the screen work.
  bool clicked = false;
  // The original doEvents is kept so the wrapper still pumps events after it injects the click.
  auto doEvents = model.doEvents;
  model.doEvents = [&] {
    // The click happens only once, on the first doEvents call made while a run is active.
    if (!clicked && model.running()) {
      clicked = true;
      EXPECT_TRUE(cancel->isEnabled());
      QTest::mouseClick(cancel, Qt::LeftButton);
    }
    doEvents();
  };
  model.CtlWizard1.CmdCalculate_Click();
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(model.lastRunSucceeded);
  EXPECT_TRUE(view.isVisible());
  ASSERT_FALSE(dialogs.shown().empty());
  EXPECT_EQ(dialogs.shown().back().text, "统计已取消!");
  // Each work table must be gone after the cancel; a SELECT on a missing table throws, which
  // EXPECT_THROW catches.
  for (const std::string& t : {model.defaultShopTable, model.issuingShopTable, model.paymentTable})
    EXPECT_THROW(vq::state().conn().open("SELECT COUNT(*) FROM " + t), std::exception) << t;
  // Outside a run the same button closes the window.
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_FALSE(view.isVisible());
}

}  // namespace
