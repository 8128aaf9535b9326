/*
 * Tests ctlListMove, a two-list picker: lstAll offers entries, lstSelected holds the chosen ones,
 * and the single and all-entries buttons or double-clicks move entries across. Up and Down reorder
 * the chosen list, and a non-blank caption becomes a header row at index 0 of both lists that is
 * never moved. Moves raise the host's Change callback. The Mover helper fills the control the way
 * hosts do and installs the callback last, so only moves made by the test are counted. The final
 * test checks how UserControl_Resize and ResizeListMove stretch the lists and place the buttons.
 */
#include "search/ctl_list_move.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

// Header row used by the cases that have one.
const std::string kHeader = "编号    名称";

// A mover filled as hosts fill it: both lists cleared, the caption (when not empty) on top of
// both, the offered entries on the left; then the chosen entries appended on the right and the
// current entries made current. `changes` counts Change events.
struct Mover {
  vq::ctlListMove control{"ctlCompany"};
  int changes = 0;

  // fill runs first because it clears both lists and puts the caption on top; the chosen entries
  // are then appended below that header, and the current indices are set last. The Change counter
  // is installed only after all this, so nothing done while filling is counted.
  Mover(const std::string& caption, const Entries& all, int allCurrent, const Entries& chosen = {}, int chosenCurrent = -1) {
    control.fill(caption, all);
    for (const auto& e : chosen) control.lstSelected.addItem(e);
    control.lstAll.setListIndex(allCurrent);
    control.lstSelected.setListIndex(chosenCurrent);
    control.Change = [this] { ++changes; };
  }
  Mover(const Mover&) = delete;  // the Change handler points at this object
};

// Prepends kHeader when the case has a header, so expected lists are written without it:
// withHeader(true, {"a"}) gives {kHeader, "a"}.
Entries withHeader(bool header, Entries entries) {
  if (header) entries.insert(entries.begin(), kHeader);
  return entries;
}

TEST(CtlListMove, MoveOneTakesTheCurrentEntryAcross) {
  struct Case {
    const char* what;
    bool header;
    bool toRight;  // ">" (or double-click on lstAll); otherwise "<"
    Entries from;
    int fromCurrent;
    Entries expectFrom;
    int expectFromCurrent;
    Entries expectTo;  // after the existing entry "x" (and the header)
    int changes;
  } cases[] = {
      {"middle entry", false, true, {"a", "b", "c"}, 1, {"a", "c"}, 1, {"x", "b"}, 1},
      {"last entry: the new last one becomes current", false, true, {"a", "b", "c"}, 2, {"a", "b"}, 1, {"x", "c"}, 1},
      {"no current entry", false, true, {"a", "b"}, -1, {"a", "b"}, -1, {"x"}, 0},
      {"empty list", false, true, {}, -1, {}, -1, {"x"}, 0},
      {"an entry of empty text counts as none", false, true, {"a", ""}, 1, {"a", ""}, 1, {"x"}, 0},
      {"header row is never moved", true, true, {"a", "b"}, 0, {"a", "b"}, 0, {"x"}, 0},
      {"last real entry: the header becomes current", true, true, {"a"}, 1, {}, 0, {"x", "a"}, 1},
      {"back to the left", false, false, {"a", "b", "c"}, 0, {"b", "c"}, 0, {"x", "a"}, 1},
      {"back: last entry", true, false, {"a", "b"}, 2, {"a"}, 1, {"x", "b"}, 1},
      {"back: header row stays", true, false, {"a"}, 0, {"a"}, 0, {"x"}, 0},
      {"back: empty list, no Change", false, false, {}, -1, {}, -1, {"x"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The Mover below is initialised from a prvalue of the conditional; the copy is elided, so the
    // deleted copy constructor is never used and the Change lambda keeps pointing at m.
    const std::string caption = c.header ? kHeader : "";
    // The list entries are taken from is built as the case says; the other list holds "x".
    Mover m = c.toRight ? Mover(caption, c.from, c.fromCurrent, {"x"}) : Mover(caption, {"x"}, -1, c.from, c.fromCurrent);
    // source and target are chosen by direction, so the same expectations cover ">" and "<".
    vq::ListBox& source = c.toRight ? m.control.lstAll : m.control.lstSelected;
    vq::ListBox& target = c.toRight ? m.control.lstSelected : m.control.lstAll;
    c.toRight ? m.control.cmdRightOne_Click() : m.control.cmdLeftOne_Click();

    EXPECT_EQ(source.items(), withHeader(c.header, c.expectFrom));
    EXPECT_EQ(source.listIndex(), c.expectFromCurrent);
    EXPECT_EQ(target.items(), withHeader(c.header, c.expectTo));
    // The target's current index is checked only when something moved; with zero Change events the
    // target still holds only "x" and the header.
    if (c.changes) {
      EXPECT_EQ(target.listIndex(), target.listCount() - 1) << "the appended entry is current";
    }
    EXPECT_EQ(m.changes, c.changes);
  }
}

TEST(CtlListMove, DoubleClicksMoveLikeTheButtons) {
  // Both lists start with their first entry current, so the first double-click moves "a".
  Mover m("", {"a", "b"}, 0, {"x"}, 0);
  m.control.lstAll_DblClick();
  EXPECT_EQ(m.control.lstSelected.items(), (Entries{"x", "a"}));
  m.control.lstSelected.setListIndex(0);
  m.control.lstSelected_DblClick();
  // Out and back: an entry returns to the end of the list it came from.
  EXPECT_EQ(m.control.lstAll.items(), (Entries{"b", "x"}));
  // "x" went to the end of lstAll and became current, at index 1 after "b".
  EXPECT_EQ(m.control.lstAll.listIndex(), 1);
  EXPECT_EQ(m.changes, 2);
}

// In every case, even with nothing to move, exactly one Change is raised, and AutoRedraw is on
// again afterwards.
TEST(CtlListMove, MoveAllKeepsTheHeaderAndAlwaysRaisesChange) {
  struct Case {
    const char* what;
    bool header;
    bool toRight;
    Entries all, chosen;
    Entries expectAll, expectChosen;
    int expectAllCurrent, expectChosenCurrent;
  } cases[] = {
      {">>", false, true, {"a", "b"}, {"x"}, {}, {"x", "a", "b"}, -1, 0},
      {">> with header: first real entry current", true, true, {"a", "b"}, {"x"}, {}, {"x", "a", "b"}, -1, 1},
      {">> with nothing to move", false, true, {}, {}, {}, {}, -1, -1},
      {">> with header rows only", true, true, {}, {}, {}, {}, -1, -1},
      {"<<: last appended current", false, false, {"x"}, {"a", "b"}, {"x", "a", "b"}, {}, 2, -1},
      {"<< with header", true, false, {"x"}, {"a", "b"}, {"x", "a", "b"}, {}, 3, -1},
      {"<< with nothing to move", true, false, {"x"}, {}, {"x"}, {}, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // lstAll starts with no current entry, so the moves take every entry rather than a current
    // one.
    Mover m(c.header ? kHeader : "", c.all, -1, c.chosen);
    c.toRight ? m.control.cmdRightAll_Click() : m.control.cmdLeftAll_Click();
    EXPECT_EQ(m.control.lstAll.items(), withHeader(c.header, c.expectAll));
    EXPECT_EQ(m.control.lstSelected.items(), withHeader(c.header, c.expectChosen));
    EXPECT_EQ(m.control.lstAll.listIndex(), c.expectAllCurrent);
    EXPECT_EQ(m.control.lstSelected.listIndex(), c.expectChosenCurrent);
    EXPECT_EQ(m.changes, 1);
    EXPECT_TRUE(m.control.AutoRedraw);
  }
}

// The header at index 0 is never swapped. With a header, moving up from 1 or down from 3 changes
// nothing, and moving up from 2 turns a,b,c into b,a,c with "b" current at index 1. Reordering
// raises no Change.
TEST(CtlListMove, UpAndDownReorderTheChosenListBelowTheHeader) {
  struct Case {
    bool header;
    bool down;
    int current;
    Entries expect;  // without the header
    int expectCurrent;
  } cases[] = {
      {true, false, 1, {"a", "b", "c"}, 1},  {true, false, 2, {"b", "a", "c"}, 1}, {true, false, 3, {"a", "c", "b"}, 2},
      {true, true, 0, {"a", "b", "c"}, 0},   {true, true, 1, {"b", "a", "c"}, 2},  {true, true, 3, {"a", "b", "c"}, 3},
      {true, true, -1, {"a", "b", "c"}, -1}, {false, false, 0, {"a", "b", "c"}, 0}, {false, false, 1, {"b", "a", "c"}, 0},
      {false, true, 0, {"b", "a", "c"}, 1},  {false, true, 2, {"a", "b", "c"}, 2},  {false, false, -1, {"a", "b", "c"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.header ? "header, " : "") + (c.down ? "down from " : "up from ") + std::to_string(c.current));
    Mover m(c.header ? kHeader : "", {}, -1, {"a", "b", "c"}, c.current);
    c.down ? m.control.cmdDown_Click() : m.control.cmdUp_Click();
    EXPECT_EQ(m.control.lstSelected.items(), withHeader(c.header, c.expect));
    EXPECT_EQ(m.control.lstSelected.listIndex(), c.expectCurrent);
    EXPECT_EQ(m.changes, 0);
  }
}

// The caption is appended after "a" and "b", yet hasHeader still treats index 0 as the header, so
// "a" at index 0 cannot be moved and lstAll keeps three entries.
TEST(CtlListMove, CaptionSetOnFilledListsStillMakesIndexZeroTheHeader) {
  vq::ctlListMove mover;
  mover.lstAll.addItem("a");
  mover.lstAll.addItem("b");
  mover.setListCaption(" H ");
  EXPECT_EQ(mover.lstAll.items(), (Entries{"a", "b", " H "}));
  EXPECT_EQ(mover.lstSelected.items(), (Entries{" H "}));
  mover.lstAll.setListIndex(0);
  mover.cmdRightOne_Click();
  EXPECT_EQ(mover.lstAll.listCount(), 3) << "index 0 is taken as the header";

  // A blank caption is appended too, but gives no header.
  vq::ctlListMove blank;
  // A caption of blanks is still added to both lists but counts as no header, so index 0 moves and
  // lstSelected ends with two blank entries.
  blank.setListCaption("  ");
  EXPECT_FALSE(blank.hasHeader());
  blank.lstAll.setListIndex(0);
  blank.cmdRightOne_Click();
  EXPECT_EQ(blank.lstSelected.items(), (Entries{"  ", "  "}));
}

// setHScrollWidth applies one extent to both lists.
TEST(CtlListMove, HostsFillAndReadBothLists) {
  vq::ctlListMove mover("ctlCompany");
  mover.setHScrollWidth(300);
  EXPECT_EQ(mover.ListAll().horizontalExtent, 300);
  EXPECT_EQ(mover.ListSelected().horizontalExtent, 300);

  mover.lstSelected.addItem("stale");
  // fill clears the stale chosen entry and leaves lstAll with no current entry, and chosenItems
  // leaves the header out. Index 2 is "C02" because the header takes index 0.
  mover.fill(kHeader, {"C01", "C02", "C03"});
  EXPECT_EQ(mover.ListAll().items(), (Entries{kHeader, "C01", "C02", "C03"}));
  EXPECT_EQ(mover.ListSelected().items(), (Entries{kHeader}));
  EXPECT_EQ(mover.ListAll().listIndex(), -1);
  EXPECT_TRUE(mover.chosenItems().empty());
  mover.lstAll.setListIndex(2);
  mover.cmdRightOne_Click();
  EXPECT_EQ(mover.chosenItems(), (Entries{"C02"}));

  // Refilled without a caption: no header any more.
  mover.fill("", {"a"});
  EXPECT_FALSE(mover.hasHeader());
  EXPECT_EQ(mover.ListAll().items(), (Entries{"a"}));
  EXPECT_EQ(mover.ListSelected().listCount(), 0);
}

// The exception from Change is swallowed: the entries still move and AutoRedraw ends up on again.
TEST(CtlListMove, AnErrorInTheHostsChangeHandlerIsDropped) {
  Mover m("", {"a", "b"}, 0);
  m.control.Change = [] { throw std::runtime_error("host failed"); };
  EXPECT_NO_THROW(m.control.cmdRightOne_Click());
  EXPECT_NO_THROW(m.control.cmdRightAll_Click());
  EXPECT_EQ(m.control.lstSelected.items(), (Entries{"a", "b"}));
  EXPECT_TRUE(m.control.AutoRedraw);
}

// The expected numbers follow these rules: list width is (width − 1110) / 2 with the fraction
// dropped, and list height is height − 350. The buttons sit 120 right of lstAll, lstSelected sits
// 435 + 60 right of the buttons, and Up/Down sit 60 right of lstSelected. For 9000 × 5000 that
// gives width 3945, height 4650, buttons at 4065, lstSelected at 4560 and Up/Down at 8565.
TEST(CtlListMove, ResizeStretchesTheListsAndMovesTheButtons) {
  struct Case {
    int width, height;
    int listWidth, listHeight;  // of both lists
    int buttonsLeft, chosenLeft, orderLeft;
  } cases[] = {
      {4605, 2295, 1747, 1945, 1867, 2362, 4169},  // the design size; the half twip is dropped
      {9000, 5000, 3945, 4650, 4065, 4560, 8565},
      {1110, 350, 0, 0, 120, 615, 675},            // nothing left for the lists
      // Too small: a negative size is refused and the lists keep theirs; the places follow them.
      {600, 200, 1740, 1860, 1860, 2355, 4155},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    vq::ctlListMove mover;
    mover.UserControl_Resize(c.width, c.height);
    // Only the fields the case names are overwritten, so every other field of the layout must stay
    // as designed.
    vq::ctlListMoveLayout expect = vq::kListMoveDesignLayout;
    expect.lstAll.width = expect.lstSelected.width = c.listWidth;
    expect.lstAll.height = expect.lstSelected.height = c.listHeight;
    expect.cmdRightOne.left = expect.cmdRightAll.left = expect.cmdLeftOne.left = expect.cmdLeftAll.left = c.buttonsLeft;
    expect.lstSelected.left = expect.lblSelected.left = c.chosenLeft;
    expect.cmdUp.left = expect.cmdDown.left = c.orderLeft;
    EXPECT_EQ(mover.layout, expect);
  }
  // A refused size keeps the one from the previous resize, not the design size.
  vq::ctlListMoveLayout grown = vq::ResizeListMove(vq::kListMoveDesignLayout, 9000, 5000);
  // 600 − 1110 and 200 − 350 are negative, so the grown layout's 3945 × 4650 is kept, not the
  // design layout's 1740 × 1860.
  vq::ctlListMoveLayout shrunk = vq::ResizeListMove(grown, 600, 200);
  EXPECT_EQ(shrunk.lstAll.height, 4650);
  EXPECT_EQ(shrunk.lstAll.width, 3945);
  EXPECT_EQ(shrunk.cmdUp.left, 3945 + 120 + 435 + 60 + 3945 + 60);
}

}  // namespace
