// The list mover's window and the item picker built on the same moves: clicks on the widgets
// reach the control, and the widgets show what the control holds afterwards.
#include "ui/list_move_view.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

#include "component/query_state.h"
#include "search/ctl_list_move.h"
#include "search/frm_select_all.h"
#include "support/database.h"
#include "ui/qt_dialogs.h"
#include "ui/select_all_view.h"
#include "ui/view_bindings.h"

namespace {

using Entries = std::vector<std::string>;

// Collects the texts a list widget shows, top to bottom. A widget that is not a QListWidget yields
// an empty vector, so comparing it with a control's items fails instead of crashing.
Entries shown(const QWidget* w) {
  auto* list = qobject_cast<const QListWidget*>(w);
  Entries entries;
  for (int i = 0; list && i < list->count(); ++i) entries.push_back(list->item(i)->text().toStdString());
  return entries;
}

// A double-click as the user makes it: the first click, then the second one that doubles it.
void doubleClickEntry(QWidget* w, int row) {
  auto* list = qobject_cast<QListWidget*>(w);
  ASSERT_NE(list, nullptr);
  // The click goes to the centre of the row's visual rectangle, so the row must already be laid
  // out in a shown window, as SetUp ensures.
  QPoint at = list->visualItemRect(list->item(row)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// A single click on a row's centre moves the widget's current row, and through the view the
// control's listIndex, as the first test checks.
void clickEntry(QWidget* w, int row) {
  auto* list = qobject_cast<QListWidget*>(w);
  ASSERT_NE(list, nullptr);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Fills a mover with a header row and three entries, counts each Change it raises, then shows the
// view and waits for it to be exposed, because the clicks need item rectangles that are on screen.
class ListMoveViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ensureApplication();
    // The first string becomes row 0, the header; the entries follow at rows 1 to 3.
    mover_.fill("代码      名称", {"C01       总公司", "C02       华东", "C03       华南"});
    // The tests use changes_ to tell moves the control carried out from moves it refused, which
    // raise no Change.
    mover_.Change = [this] { ++changes_; };
    view_ = std::make_unique<ui::ListMoveView>(mover_);
    view_->resize(view_->sizeHint());
    view_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view_.get()));
  }
  // Maps a control to the Qt widget the view made for it; every click and every check goes through
  // this lookup.
  QWidget* w(const vq::Control& c) { return view_->widgetFor(c); }
  void click(const vq::Control& c) { QTest::mouseClick(w(c), Qt::LeftButton); }

  vq::ctlListMove mover_{"ctlCompany"};
  std::unique_ptr<ui::ListMoveView> view_;
  int changes_ = 0;
};

TEST_F(ListMoveViewTest, MoveButtonsAndDoubleClicksMoveEntriesButNeverTheHeader) {
  // Row 2 is the second entry, C02, because row 0 is the header.
  clickEntry(w(mover_.lstAll), 2);
  EXPECT_EQ(mover_.lstAll.listIndex(), 2);
  click(mover_.cmdRightOne);
  // The chosen list keeps its own header row, so one move leaves it holding the header and C02.
  EXPECT_EQ(mover_.lstSelected.items(), (Entries{"代码      名称", "C02       华东"}));
  EXPECT_EQ(shown(w(mover_.lstSelected)), mover_.lstSelected.items());
  EXPECT_EQ(shown(w(mover_.lstAll)), mover_.lstAll.items());
  // After the lists are redrawn, the widget's current row still matches the control's listIndex.
  EXPECT_EQ(qobject_cast<QListWidget*>(w(mover_.lstAll))->currentRow(), mover_.lstAll.listIndex());
  EXPECT_EQ(changes_, 1);

  // The header row stays where it is.
  clickEntry(w(mover_.lstAll), 0);
  click(mover_.cmdRightOne);
  // Moving the header is refused: lstAll keeps its three rows (header, C01, C03) and changes_
  // stays at 1.
  EXPECT_EQ(mover_.lstAll.listCount(), 3);
  EXPECT_EQ(changes_, 1);
  EXPECT_TRUE(qobject_cast<QListWidget*>(w(mover_.lstAll))->item(0)->font().bold());

  // Moving all leaves only the header in lstAll, so lstSelected holds the header plus three
  // entries, 4 rows.
  click(mover_.cmdRightAll);
  EXPECT_EQ(shown(w(mover_.lstAll)), (Entries{"代码      名称"}));
  EXPECT_EQ(shown(w(mover_.lstSelected)), mover_.lstSelected.items());
  EXPECT_EQ(mover_.lstSelected.listCount(), 4);

  // Row 1 of the chosen list is C02. A double-click sends it back to the end of lstAll, not to its
  // old place. The count of 3 shows that moving all raises a single Change.
  doubleClickEntry(w(mover_.lstSelected), 1);
  EXPECT_EQ(mover_.lstAll.items().back(), "C02       华东");
  EXPECT_EQ(shown(w(mover_.lstAll)), mover_.lstAll.items());
  EXPECT_EQ(changes_, 3);
}

TEST_F(ListMoveViewTest, OrderButtonsReorderTheChosenEntries) {
  click(mover_.cmdRightAll);
  // After moving all, the chosen list is header, C01, C02, C03, so row 1 is C01.
  clickEntry(w(mover_.lstSelected), 1);
  click(mover_.cmdDown);
  EXPECT_EQ(mover_.lstSelected.items(), (Entries{"代码      名称", "C02       华东", "C01       总公司", "C03       华南"}));
  EXPECT_EQ(shown(w(mover_.lstSelected)), mover_.lstSelected.items());
  EXPECT_EQ(qobject_cast<QListWidget*>(w(mover_.lstSelected))->currentRow(), 2);
  // The first Up takes C01 back to row 1. The second is refused because the header at row 0 never
  // moves.
  click(mover_.cmdUp);
  click(mover_.cmdUp);  // index 1 sits right under the header: no further
  EXPECT_EQ(mover_.lstSelected.list(1), "C01       总公司");
  EXPECT_EQ(shown(w(mover_.lstSelected)), mover_.lstSelected.items());
}

TEST_F(ListMoveViewTest, ResizingAsksTheControlForItsLayout) {
  // Processing events lets the view's resize handling run before the control's layout is read.
  view_->resize(450, 260);
  QApplication::processEvents();
  // The expected layout comes from the control's own ResizeListMove, fed the pixel size converted
  // to twips. For example, 450 px becomes 450 × kTwipsPerPixel twips.
  const vq::ctlListMoveLayout expected =
      vq::ResizeListMove(vq::kListMoveDesignLayout, 450 * ui::kTwipsPerPixel, 260 * ui::kTwipsPerPixel);
  EXPECT_EQ(mover_.layout, expected);
  // pixelRect converts each twip rectangle back, and every widget geometry must match it exactly.
  EXPECT_EQ(w(mover_.lstAll)->geometry(), ui::pixelRect(expected.lstAll));
  EXPECT_EQ(w(mover_.lstSelected)->geometry(), ui::pixelRect(expected.lstSelected));
  EXPECT_EQ(w(mover_.cmdLeftOne)->geometry(), ui::pixelRect(expected.cmdLeftOne));
  EXPECT_EQ(w(mover_.cmdUp)->geometry(), ui::pixelRect(expected.cmdUp));
  EXPECT_GT(w(mover_.lstSelected)->width(), 150);  // the lists took the new width
}

// The item picker, on the demo database's brands.
TEST(ListMoveViewItemPicker, MovesAndOkReturnThePickedValues) {
  ui::ensureApplication();
  // The connection goes into the shared state before Form_Load, which loads the table named by
  // setTableName.
  vq::resetState();
  vq::state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
  vq::FrmSelectAll picker;
  picker.setTableName("Brand");
  picker.Form_Load();
  ASSERT_GE(picker.ListProduct.listCount(), 2);
  ui::SelectAllView view(picker);
  view.show();
  view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  EXPECT_EQ(view.windowTitle().toStdString(), "选择");
  // At 15 twips per pixel, 6210 / 15 = 414 and 4065 / 15 = 271.
  EXPECT_EQ(view.size(), QSize(414, 271));  // 6210 x 4065 twips
  EXPECT_EQ(view.widgetFor(picker.CmdOK)->geometry(), QRect(300, 242, 53, 25));

  const std::string first = picker.ListProduct.list(0);
  clickEntry(view.widgetFor(picker.ListProduct), 0);
  // Unlike ctlListMove, the picker's chosen list has no header row, so one move leaves it holding
  // just the picked value.
  QTest::mouseClick(view.widgetFor(picker.cmdSelect2[0]), Qt::LeftButton);
  EXPECT_EQ(picker.ListSelProduct.items(), (Entries{first}));
  EXPECT_EQ(shown(view.widgetFor(picker.ListSelProduct)), picker.ListSelProduct.items());
  EXPECT_EQ(shown(view.widgetFor(picker.ListProduct)), picker.ListProduct.items());
  EXPECT_EQ(QApplication::focusWidget(), view.widgetFor(picker.ListSelProduct));

  QTest::mouseClick(view.widgetFor(picker.CmdOK), Qt::LeftButton);
  // OK makes SelectData return the picked value, accepts the dialog and unloads the picker.
  EXPECT_EQ(picker.SelectData(), first);
  EXPECT_EQ(view.result(), QDialog::Accepted);
  EXPECT_FALSE(picker.loaded());
  // The state is reset again so this test's connection does not reach later tests.
  vq::resetState();
}

}  // namespace
