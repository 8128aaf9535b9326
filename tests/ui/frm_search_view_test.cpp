// The query dialog's window on the demo database, driven the way a user drives it: clicks on
// buttons, tabs and list entries, picks in combos, focus moves. Each test checks that the
// event reached the model and that the widgets show what the model now holds.
#include "ui/frm_search_view.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QDialogButtonBox>
#include <QMessageBox>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "search/frm_search.h"
#include "support/database.h"
#include "support/screenshots.h"
#include "ui/preview_window.h"
#include "ui/qt_dialogs.h"

namespace {

class FrmSearchViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ensureApplication();
    vq::resetState();
    vq::setDialogs(&dialogs_);
    host_ = std::make_unique<vq::cQuery>();
    host_->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
  }
  void TearDown() override {
    close();
    host_.reset();
    vq::setDialogs(nullptr);
    vq::resetState();
  }
  void close() {
    view_.reset();
    if (model_) model_->Form_Unload();
    model_.reset();
  }
  // The dialog of a report type, loaded for a user and shown as the active window.
  ui::FrmSearchView& open(int type, const std::string& user = "admin") {
    close();
    host_->RptType(type);
    host_->showWindow(1, user);
    model_ = std::make_unique<vq::frmSearch>();
    model_->Form_Load();
    view_ = std::make_unique<ui::FrmSearchView>(*model_);
    view_->show();
    view_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(view_.get()));
    return *view_;
  }
  template <typename W>
  W* widget(const vq::Control& c) {
    auto* w = qobject_cast<W*>(view_->widgetFor(c));
    EXPECT_NE(w, nullptr) << c.qualifiedName();
    return w;
  }
  void click(const vq::Control& c) { QTest::mouseClick(view_->widgetFor(c), Qt::LeftButton); }
  // A click on the box or circle of a check box or option button (its widget may be wider than
  // its caption).
  void tick(const vq::Control& c) {
    QWidget* w = view_->widgetFor(c);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
  }
  static void clickEntry(QListWidget* list, int row) {
    QRect r = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  }
  static std::vector<std::string> shown(const QListWidget* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) entries.push_back(list->item(i)->text().toStdString());
    return entries;
  }

  std::unique_ptr<vq::cQuery> host_;
  std::unique_ptr<vq::frmSearch> model_;
  std::unique_ptr<ui::FrmSearchView> view_;
  vq::RecordingDialogs dialogs_;
};

TEST_F(FrmSearchViewTest, NextAndPreviousWalkTheVisiblePagesAndMirrorTheStepButtons) {
  ui::FrmSearchView& view = open(1);  // pages 0, 5, 6, 7, 8
  vq::frmSearch& m = *model_;
  QTabWidget* tabs = view.tabs();
  for (int p = 0; p < 9; ++p) {
    EXPECT_EQ(tabs->isTabVisible(p), m.TabSel.pages[p].visible) << p;
    EXPECT_EQ(tabs->tabText(p).toStdString(), m.TabSel.pages[p].caption) << p;
  }
  EXPECT_EQ(view.windowTitle().toStdString(), m.caption);
  EXPECT_EQ(view.size(), QSize(609, 385));  // 9135 x 5775 twips

  struct Step {
    const vq::CommandButton* button;
    int page;
    bool preEnabled, nextEnabled;
  };
  const Step steps[] = {{&m.cmdNext, 5, true, true}, {&m.cmdNext, 6, true, true}, {&m.cmdNext, 7, true, false},
                        {&m.cmdPre, 6, true, true},  {&m.cmdPre, 5, true, true},  {&m.cmdPre, 0, false, true}};
  for (const Step& s : steps) {
    click(*s.button);
    EXPECT_EQ(m.TabSel.current, s.page);
    EXPECT_EQ(tabs->currentIndex(), s.page);
    EXPECT_EQ(m.cmdPre.enabled, s.preEnabled) << s.page;
    EXPECT_EQ(widget<QPushButton>(m.cmdPre)->isEnabled(), s.preEnabled) << s.page;
    EXPECT_EQ(widget<QPushButton>(m.cmdNext)->isEnabled(), s.nextEnabled) << s.page;
  }

  // Page 8 is reached by its tab only, and leaves the step buttons as they were.
  click(m.cmdNext), click(m.cmdNext), click(m.cmdNext);
  ASSERT_EQ(m.TabSel.current, 7);
  click(m.cmdNext);  // disabled on page 7: nothing happens
  EXPECT_EQ(m.TabSel.current, 7);
  tabs->tabBar()->setCurrentIndex(8);
  EXPECT_EQ(m.TabSel.current, 8);
  EXPECT_FALSE(widget<QPushButton>(m.cmdNext)->isEnabled());
  EXPECT_TRUE(widget<QPushButton>(m.cmdPre)->isEnabled());
}

TEST_F(FrmSearchViewTest, HiddenPagesCannotBeShown) {
  ui::FrmSearchView& view = open(30);  // supplier filter: pages 6, 7, 8 only
  EXPECT_EQ(model_->TabSel.current, 6);
  EXPECT_EQ(view.tabs()->currentIndex(), 6);
  EXPECT_FALSE(view.showPage(0));
  EXPECT_FALSE(view.tabs()->isTabVisible(0));
  EXPECT_EQ(model_->TabSel.current, 6);
  EXPECT_TRUE(view.showPage(8));
  EXPECT_EQ(view.tabs()->currentIndex(), 8);
  // The supplier filter lies over the document conditions of the same page.
  view.showPage(6);
  EXPECT_TRUE(view.widgetFor(model_->fraSupply)->isVisible());
  EXPECT_FALSE(view.widgetFor(model_->frmConditons[2])->isVisible());
  EXPECT_EQ(view.tabs()->tabText(6).toStdString(), "过滤条件");
}

TEST_F(FrmSearchViewTest, PickingAFilterRefillsTheShopListOnce) {
  open(1);
  vq::frmSearch& m = *model_;
  int refills = 0;
  m.ListCust.onChange = [&] { ++refills; };
  m.listSelCust.addItem("chosen before the filter changed");
  view_->sync();

  QComboBox* region = widget<QComboBox>(m.cboRegion);
  ASSERT_GE(region->count(), 2);
  int pick = -1;
  for (int i = 0; i < region->count() && pick < 0; ++i)
    if (!region->itemText(i).trimmed().isEmpty()) pick = i;
  ASSERT_GE(pick, 0);
  region->setFocus(Qt::MouseFocusReason);
  // A click in the combo's list: the popup sets the entry and reports it activated.
  region->setCurrentIndex(pick);
  emit region->activated(pick);
  widget<QComboBox>(m.cbomathod)->setFocus(Qt::TabFocusReason);  // leaving does not refill again

  EXPECT_EQ(refills, 1);
  EXPECT_EQ(m.cboRegion.text(), region->itemText(pick).toStdString());
  const std::string regionCode = m.cboRegion.text();
  EXPECT_GT(m.ListCust.listCount(), 0);
  QListWidget* shops = widget<QListWidget>(m.ListCust);
  EXPECT_EQ(shown(shops), m.ListCust.items());
  EXPECT_EQ(shops->currentRow(), m.ListCust.listIndex());
  EXPECT_EQ(widget<QListWidget>(m.listSelCust)->count(), 0);  // the earlier choice is gone

  // A typed filter refills once when the focus leaves the combo.
  QComboBox* mode = widget<QComboBox>(m.cbomathod);
  QTest::keyClicks(mode, "nosuchmode");
  EXPECT_EQ(m.cbomathod.text(), "nosuchmode");
  EXPECT_EQ(refills, 1);
  widget<QComboBox>(m.CboProvince)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(refills, 2);
  EXPECT_EQ(m.ListCust.listCount(), 0);
  EXPECT_EQ(shops->count(), 0);
  EXPECT_EQ(m.cboRegion.text(), regionCode);
}

TEST_F(FrmSearchViewTest, FieldButtonsMoveCaptionsInModelAndWidgets) {
  ui::FrmSearchView& view = open(1);
  vq::frmSearch& m = *model_;
  view.showPage(7);
  QListWidget* offered = widget<QListWidget>(m.ListOutPutFields);
  QListWidget* chosen = widget<QListWidget>(m.ListSelOutPutFileds);
  click(m.cmdAdd3[3]);  // "<<": start from an empty chosen list
  ASSERT_EQ(m.ListSelOutPutFileds.listCount(), 0);
  ASSERT_GE(offered->count(), 3);

  const std::string second = m.ListOutPutFields.list(1), third = m.ListOutPutFields.list(2);
  clickEntry(offered, 2);
  EXPECT_TRUE(m.ListOutPutFields.selected(2));
  click(m.cmdAdd3[0]);  // ">"
  clickEntry(offered, 1);
  click(m.cmdAdd3[0]);
  EXPECT_EQ(m.ListSelOutPutFileds.items(), (std::vector<std::string>{third, second}));
  EXPECT_EQ(shown(chosen), m.ListSelOutPutFileds.items());
  EXPECT_EQ(shown(offered), m.ListOutPutFields.items());
  EXPECT_LT(m.ListOutPutFields.findString(third), 0);

  // Down arrow on the first chosen caption swaps the two.
  clickEntry(chosen, 0);
  click(m.cmdDown);
  EXPECT_EQ(m.ListSelOutPutFileds.items(), (std::vector<std::string>{second, third}));
  EXPECT_EQ(shown(chosen), m.ListSelOutPutFileds.items());
  EXPECT_EQ(chosen->currentRow(), 1);
  click(m.cmdUp);
  EXPECT_EQ(m.ListSelOutPutFileds.items(), (std::vector<std::string>{third, second}));

  // A double-click on a chosen caption sends it back to the end of the offered list.
  QPoint first = chosen->visualItemRect(chosen->item(0)).center();
  QTest::mouseClick(chosen->viewport(), Qt::LeftButton, {}, first);
  QTest::mouseDClick(chosen->viewport(), Qt::LeftButton, {}, first);
  EXPECT_EQ(m.ListSelOutPutFileds.items(), (std::vector<std::string>{second}));
  EXPECT_EQ(m.ListOutPutFields.items().back(), third);
  EXPECT_EQ(shown(offered), m.ListOutPutFields.items());
  EXPECT_TRUE(widget<QPushButton>(m.cmdAdd3[2])->isEnabled());
  click(m.cmdAdd3[3]);
  EXPECT_FALSE(widget<QPushButton>(m.cmdAdd3[2])->isEnabled());  // nothing left to move back
}

TEST_F(FrmSearchViewTest, ExcelOutputIsDisabledForAClerk) {
  open(1, "clerk");
  vq::frmSearch& m = *model_;
  view_->showPage(8);
  QRadioButton* excel = widget<QRadioButton>(m.optOutputType[1]);
  EXPECT_FALSE(excel->isEnabled());
  tick(m.optOutputType[1]);
  EXPECT_FALSE(m.optOutputType[1].value);
  EXPECT_TRUE(widget<QRadioButton>(m.optOutputType[0])->isChecked());
  EXPECT_TRUE(view_->widgetFor(m.optOutputType[3])->isHidden());

  // The direct print option takes over from the preview, in the model and on screen.
  tick(m.optOutputType[2]);
  EXPECT_TRUE(m.optOutputType[2].value);
  EXPECT_FALSE(m.optOutputType[0].value);
  EXPECT_FALSE(widget<QRadioButton>(m.optOutputType[0])->isChecked());

  open(1, "admin");
  view_->showPage(8);
  EXPECT_TRUE(widget<QRadioButton>(model_->optOutputType[1])->isEnabled());
}

TEST_F(FrmSearchViewTest, NumberBoxesKeepTheModelsKeyFilterAndLimits) {
  open(1);
  vq::frmSearch& m = *model_;
  view_->showPage(8);
  auto* gap = qobject_cast<QAbstractSpinBox*>(view_->widgetFor(m.txtCol));
  ASSERT_NE(gap, nullptr);
  auto* edit = gap->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  gap->setFocus();
  edit->selectAll();
  QTest::keyClicks(gap, "1x2");  // "x" is dropped, 12 is more than 9
  EXPECT_EQ(m.txtCol.text, "9");
  EXPECT_EQ(edit->text(), "9");
  gap->stepDown();  // the down arrow
  EXPECT_EQ(m.txtCol.text, "8");
  EXPECT_EQ(edit->text(), "8");

  auto* top = qobject_cast<QAbstractSpinBox*>(view_->widgetFor(m.txtTop));
  top->stepUp();  // up by the margin's step
  EXPECT_EQ(m.txtTop.text, "410");
  EXPECT_EQ(top->text(), "410");
  QTest::keyClick(top, Qt::Key_Up);
  EXPECT_EQ(m.txtTop.text, "420");
}

TEST_F(FrmSearchViewTest, DateRangeBoxesSwitchTheirPickers) {
  open(1);
  vq::frmSearch& m = *model_;
  view_->showPage(6);
  QDateEdit* from = widget<QDateEdit>(m.DTOrderDate[0]);
  EXPECT_FALSE(from->isEnabled());
  EXPECT_EQ(from->displayFormat().toStdString(), m.DTOrderDate[0].format);
  EXPECT_EQ(from->date(), QDate(m.DTOrderDate[0].value().year, m.DTOrderDate[0].value().month,
                                m.DTOrderDate[0].value().day));
  tick(m.chk_OrderDate);
  EXPECT_EQ(m.chk_OrderDate.value, 1);
  EXPECT_TRUE(m.DTOrderDate[1].enabled);
  EXPECT_TRUE(from->isEnabled());
  EXPECT_TRUE(widget<QDateEdit>(m.DTOrderDate[1])->isEnabled());
  from->setDate(QDate(2008, 3, 1));
  EXPECT_EQ(m.DTOrderDate[0].value(), (vq::Date{2008, 3, 1}));
}

TEST_F(FrmSearchViewTest, EnterMovesTheFocusInTheModelsTabOrder) {
  open(1);
  vq::frmSearch& m = *model_;
  view_->showPage(6);
  QWidget* box = view_->widgetFor(m.txtOther1);
  box->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), box);
  QTest::keyClick(box, Qt::Key_Return);
  const vq::Control* next = m.nextInTabOrder(&m.txtOther1);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), view_->widgetFor(*next));
  EXPECT_TRUE(view_->isVisible());  // Enter closes nothing

  // In a filter combo Enter leaves it as Tab would: a typed filter refills the shop list once,
  // and Enter is no pick from the combo's list.
  view_->showPage(0);
  QComboBox* mode = widget<QComboBox>(m.cbomathod);
  mode->setFocus(Qt::TabFocusReason);
  int refills = 0;
  m.ListCust.onChange = [&] { ++refills; };
  ASSERT_GE(m.cbomathod.findString("自营"), 0);
  for (QString typed : {QString("自"), QString("营")})
    QTest::sendKeyEvent(QTest::Click, mode, Qt::Key_unknown, typed, Qt::NoModifier);
  ASSERT_EQ(m.cbomathod.text(), "自营");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(refills, 1);
  EXPECT_FALSE(m.ComboClicked);
  EXPECT_EQ(QApplication::focusWidget(), view_->widgetFor(*m.nextInTabOrder(&m.cbomathod)));

  // A focused button takes Enter as a click, and the focus goes on.
  QWidget* nextButton = view_->widgetFor(m.cmdNext);
  nextButton->setFocus(Qt::TabFocusReason);
  QTest::keyClick(nextButton, Qt::Key_Return);
  EXPECT_EQ(m.TabSel.current, 5);
  EXPECT_EQ(QApplication::focusWidget(), view_->widgetFor(m.cmdOk));
}

// Every control that shows on the current page lies inside the page and is wide enough for its
// caption; no two of them overlap.
void expectCleanPage(ui::FrmSearchView& view, const vq::frmSearch& m) {
  const int page = m.TabSel.current;
  QWidget* pageWidget = view.tabs()->widget(page);
  std::vector<std::pair<const vq::Control*, QRect>> leaves;
  for (const vq::frmSearch::Placement& p : m.placements()) {
    if (p.page != page) continue;
    QWidget* w = view.widgetFor(*p.control);
    if (!w || !w->isVisible()) continue;
    QRect r(w->mapTo(pageWidget, QPoint(0, 0)), w->size());
    EXPECT_TRUE(pageWidget->rect().contains(r)) << p.control->qualifiedName() << " at " << r.x() << "," << r.y()
                                                << " " << r.width() << "x" << r.height();
    if (dynamic_cast<const vq::Frame*>(p.control)) continue;
    EXPECT_GE(r.height(), std::min(w->minimumSizeHint().height(), 20)) << p.control->qualifiedName();
    if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      EXPECT_GE(r.width(), w->sizeHint().width()) << p.control->qualifiedName() << " cuts its caption";
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      EXPECT_GT(r.width(), b->fontMetrics().horizontalAdvance(b->text())) << p.control->qualifiedName();
    }
    for (const auto& [other, otherRect] : leaves)
      EXPECT_FALSE(r.intersects(otherRect)) << p.control->qualifiedName() << " overlaps " << other->qualifiedName();
    leaves.push_back({p.control, r});
  }
}

TEST_F(FrmSearchViewTest, EveryPageOfSeveralTypesIsLaidOutCleanly) {
  for (int type : {1, 2, 3, 15, 16, 30, 32, 33, 34, 60, 430}) {
    SCOPED_TRACE(type);
    open(type);
    for (int p = 0; p < 9; ++p) {
      if (!view_->showPage(p)) continue;
      SCOPED_TRACE(p);
      QApplication::processEvents();
      expectCleanPage(*view_, *model_);
    }
  }
}

TEST_F(FrmSearchViewTest, ScreenshotsOfThreeReportTypes) {
  struct Shot {
    int type;
    int page;
    const char* file;
  };
  for (const Shot& s : {Shot{1, 0, "dialog_type1.png"}, Shot{3, 3, "dialog_type3.png"}, Shot{34, 6, "dialog_type34.png"}}) {
    open(s.type);
    ASSERT_TRUE(view_->showPage(s.page)) << s.type;
    if (s.type == 34) {
      EXPECT_TRUE(view_->widgetFor(model_->fraVIP)->isVisible());
    }
    QApplication::processEvents();
    QImage image = view_->grab().toImage();
    EXPECT_EQ(image.size(), QSize(609, 385));
    const std::filesystem::path file = testing_support::screenshotFolder() / s.file;
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
    EXPECT_GT(std::filesystem::file_size(file), 0u);
  }
}

// The designed size is the window's smallest; enlarged or maximised, every page stays clean and
// the pick lists and output-field lists take the room, so a clerk sees more than nine goods.
TEST_F(FrmSearchViewTest, TheDialogResizesAndItsListsGrow) {
  ui::FrmSearchView& view = open(1);
  vq::frmSearch& m = *model_;
  EXPECT_EQ(view.minimumSize(), QSize(609, 385));  // 9135 x 5775 twips
  EXPECT_TRUE(view.windowFlags() & Qt::WindowMaximizeButtonHint);
  struct Watched {
    const vq::Control* list;
    int page;
  };
  const Watched lists[] = {{&m.ListCust, 0}, {&m.listSelCust, 0}, {&m.ListProduct, 5}, {&m.ListSelProduct, 5},
                           {&m.ListOutPutFields, 7}, {&m.ListSelOutPutFileds, 7}};
  auto visibleRows = [&](const vq::Control* c) {
    auto* list = widget<QListWidget>(*c);
    return list->viewport()->height() / list->sizeHintForRow(0);
  };
  std::map<const vq::Control*, QSize> smallest;
  for (const Watched& w : lists) {
    ASSERT_TRUE(view.showPage(w.page));
    QApplication::processEvents();
    expectCleanPage(view, m);
    smallest[w.list] = view.widgetFor(*w.list)->size();
  }
  ASSERT_GT(m.ListProduct.listCount(), 200);
  EXPECT_LE(visibleRows(&m.ListProduct), 9);  // the reason for growing

  view.resize(1920, 1040);
  QApplication::processEvents();
  for (const Watched& w : lists) {
    SCOPED_TRACE(w.list->qualifiedName());
    ASSERT_TRUE(view.showPage(w.page));
    QApplication::processEvents();
    expectCleanPage(view, m);
    const QSize grown = view.widgetFor(*w.list)->size();
    EXPECT_GT(grown.width(), smallest[w.list].width() * 2);
    EXPECT_GT(grown.height(), smallest[w.list].height() * 2);
  }
  view.showPage(5);
  QApplication::processEvents();
  EXPECT_GT(visibleRows(&m.ListProduct), 30);
  // The window buttons stay under the tab control, centred, at their distance from the bottom.
  QWidget* ok = view.widgetFor(m.cmdOk);
  EXPECT_EQ(ok->geometry().bottom(), 1040 - 385 + (5280 + 375) / 15 - 1);
  EXPECT_GT(ok->geometry().top(), view.tabs()->geometry().bottom());
  EXPECT_NEAR(view.widgetFor(m.cmdPre)->geometry().left() + view.widgetFor(m.cmdCancel)->geometry().right(), 1920,
              20);

  // Every page of other layouts stays clean when the window is large.
  for (int type : {3, 16, 33, 34}) {
    SCOPED_TRACE(type);
    open(type);
    view_->resize(1920, 1040);
    for (int p = 0; p < 9; ++p) {
      if (!view_->showPage(p)) continue;
      SCOPED_TRACE(p);
      QApplication::processEvents();
      expectCleanPage(*view_, *model_);
    }
  }

  // The window manager may maximise it; the designed size stays its smallest.
  ui::FrmSearchView& again = open(1);
  again.showMaximized();
  QApplication::processEvents();
  EXPECT_TRUE(again.isMaximized());
  again.showNormal();
  again.resize(100, 100);
  EXPECT_EQ(again.size(), QSize(609, 385));
}

// The two shop pickers of a shop transfer share the page: at the smallest size every shop still
// shows its whole name, offered and chosen.
TEST_F(FrmSearchViewTest, TransferShopPickersShowWholeNamesAtTheSmallestSize) {
  ui::FrmSearchView& view = open(16);
  vq::frmSearch& m = *model_;
  ASSERT_TRUE(view.showPage(0));
  auto expectWholeNames = [&](std::initializer_list<const vq::ListBox*> lists) {
    QApplication::processEvents();
    expectCleanPage(view, m);
    for (const vq::ListBox* list : lists) {
      SCOPED_TRACE(list->qualifiedName());
      auto* w = widget<QListWidget>(*list);
      ASSERT_GT(w->count(), 10);
      int widest = 0;
      for (int i = 0; i < w->count(); ++i)
        widest = std::max(widest, w->fontMetrics().horizontalAdvance(w->item(i)->text()));
      EXPECT_LE(widest + 6, w->viewport()->width()) << "the widest shop is cut";
    }
  };
  expectWholeNames({&m.ListShopTin, &m.ListShopTout});
  click(m.cmdSelTinShop[1]);  // ">>": every receiving shop chosen
  click(m.cmdSelToutShop[1]);
  expectWholeNames({&m.ListShopTinSel, &m.ListShopToutSel});
}

// Enter moves on from control to control; landing on "确定" it only focuses it. The report runs
// on a second, separate Enter (never on a held key's repeats) and the focus stays on "确定".
TEST_F(FrmSearchViewTest, EnterOnlyFocusesTheConfirmButtonUntilPressedAgain) {
  open(1);
  vq::frmSearch& m = *model_;
  int runs = 0;
  m.onConfirm = [&](vq::frmSearch&) { ++runs; };
  QWidget* next = view_->widgetFor(m.cmdNext);
  QWidget* ok = view_->widgetFor(m.cmdOk);
  next->setFocus(Qt::TabFocusReason);
  QTest::keyClick(next, Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), ok);
  EXPECT_EQ(runs, 0);
  QTest::sendKeyEvent(QTest::Press, ok, Qt::Key_Return, QString("\r"), Qt::NoModifier);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(QApplication::focusWidget(), ok);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
  QApplication::sendEvent(ok, &repeat);
  EXPECT_EQ(runs, 1);
  QTest::keyClick(ok, Qt::Key_Enter);  // the keypad's Enter, deliberately pressed again
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(view_->isVisible());
}

// A clerk without the export right sees why the Excel output cannot be picked.
TEST_F(FrmSearchViewTest, DisabledExcelOutputSaysWhy) {
  for (const char* user : {"clerk", "admin"}) {
    open(1, user);
    view_->showPage(8);
    QWidget* excel = view_->widgetFor(model_->optOutputType[1]);
    EXPECT_EQ(excel->toolTip(), excel->isEnabled() ? QString() : QString(ui::kNoExportRight)) << user;
  }
  EXPECT_FALSE(QString(ui::kNoExportRight).isEmpty());
}

// Qt's own Chinese translations are loaded: standard buttons of dialogs read 确定/取消/是/否, and
// the component's message boxes say so too.
TEST_F(FrmSearchViewTest, StandardButtonsAndMessageBoxesReadChinese) {
  QDialogButtonBox standard(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                            QDialogButtonBox::No);
  EXPECT_EQ(standard.button(QDialogButtonBox::Ok)->text(), QString("确定"));
  EXPECT_EQ(standard.button(QDialogButtonBox::Cancel)->text(), QString("取消"));
  EXPECT_EQ(standard.button(QDialogButtonBox::Yes)->text().remove('&').left(1), QString("是"));
  EXPECT_EQ(standard.button(QDialogButtonBox::No)->text().remove('&').left(1), QString("否"));

  ui::QtDialogs boxes;
  QStringList buttons;
  QImage picture;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) buttons << b->text();
    picture = box->grab().toImage();
    box->button(QMessageBox::No)->click();
  });
  vq::MessageAnswer answer =
      boxes.message("是否保存当前的输出字段为默认值？", "提示", vq::MessageIcon::Question, vq::MessageButtons::YesNoCancel);
  EXPECT_EQ(answer, vq::MessageAnswer::No);
  buttons.sort();
  QStringList expected{"是", "否", "取消"};
  expected.sort();
  EXPECT_EQ(buttons, expected);
  const std::filesystem::path file = testing_support::screenshotFolder() / "message_box.png";
  ASSERT_TRUE(picture.save(QString::fromStdString(file.string())));
}

// With an application object in the process, windows open only on its thread: a call from
// another thread gets a reason, not a crash inside Qt.
TEST_F(FrmSearchViewTest, WindowsOpenOnlyOnTheApplicationsThread) {
  EXPECT_EQ(ui::windowProblem(), "");
  std::string elsewhere;
  std::thread other([&] { elsewhere = ui::windowProblem(); });
  other.join();
  EXPECT_EQ(elsewhere, "showWindow runs on another thread than the host's Qt application object");
}

TEST_F(FrmSearchViewTest, ScreenshotsAtTheSmallestAndAMaximisedSize) {
  struct Shot {
    int type;
    int page;
    QSize size;
    const char* file;
  };
  for (const Shot& s : {Shot{1, 5, QSize(609, 385), "dialog_goods_smallest.png"},
                        Shot{1, 5, QSize(1920, 1040), "dialog_goods_1920.png"},
                        Shot{1, 7, QSize(1024, 740), "dialog_fields_1024.png"},
                        Shot{16, 0, QSize(609, 385), "dialog_type16_smallest.png"}}) {
    open(s.type);
    view_->resize(s.size);
    ASSERT_TRUE(view_->showPage(s.page));
    QApplication::processEvents();
    QImage image = view_->grab().toImage();
    EXPECT_EQ(image.size(), s.size);
    const std::filesystem::path file = testing_support::screenshotFolder() / s.file;
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
  }
}

}  // namespace
