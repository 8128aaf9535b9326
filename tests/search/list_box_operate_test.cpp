/*
 * Tests the list-box helpers that move entries between two lists and reorder one list, on ListBox
 * objects built in memory. A helper fills a list and sets its current entry or its
 * multi-selection. Each test then checks the entries, the current index and which entries stay
 * selected. Moved entries always go to the end of the destination, and the source is left with at
 * most one selected entry.
 */
#include "search/list_box_operate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

// A list with the given entries; in a multi-selection list the entries of `selected` are selected
// in that order, so that the last one has the focus; in a single-selection list `current` is made
// current.
vq::ListBox makeList(const Entries& entries, int current = -1, bool multi = false, const std::vector<int>& selected = {}) {
  vq::ListBox list("List");
  list.multiSelect = multi;
  for (const auto& e : entries) list.addItem(e);
  // setListIndex runs before any setSelected, so in a multi-selection list the order of selected
  // decides the focus: {3, 1} leaves it on index 1.
  if (current >= 0) list.setListIndex(current);
  for (int i : selected) list.setSelected(i, true);
  return list;
}

// Scans in index order, so the result is sorted whatever order the selections were made in, and is
// empty for an empty list.
std::vector<int> selectedIndices(const vq::ListBox& list) {
  std::vector<int> out;
  for (int i = 0; i < list.listCount(); ++i)
    if (list.selected(i)) out.push_back(i);
  return out;
}

// The source's current index stays where it was if that index still exists, else falls to 0, else
// to -1 when the source is empty. Moving c from a,b,c at index 2 leaves two entries, so 0 is
// selected.
TEST(ListBoxOperate, MoveSelectedItemsMovesSelectionAndReselectsInSource) {
  struct Case {
    const char* what;
    Entries source;
    int current;
    bool multi;
    std::vector<int> selected;
    Entries expectSource, expectDestination;
    int expectSourceCurrent;
  } cases[] = {
      {"current middle entry; its successor takes its place", {"a", "b", "c"}, 1, false, {}, {"a", "c"}, {"x", "b"}, 1},
      {"last entry: the first entry is selected, not the new last", {"a", "b", "c"}, 2, false, {}, {"a", "b"}, {"x", "c"}, 0},
      {"nothing selected: nothing moves, the first entry is selected", {"a", "b"}, -1, false, {}, {"a", "b"}, {"x"}, 0},
      {"only entry", {"a"}, 0, false, {}, {}, {"x", "a"}, -1},
      {"empty source", {}, -1, false, {}, {}, {"x"}, -1},
      // Several selected: list order in the destination; the index that had the focus is reselected.
      {"multi, focus on b", {"a", "b", "c", "d"}, -1, true, {3, 1}, {"a", "c"}, {"x", "b", "d"}, 1},
      {"multi, focus past the end", {"a", "b", "c", "d"}, -1, true, {1, 3}, {"a", "c"}, {"x", "b", "d"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vq::ListBox source = makeList(c.source, c.current, c.multi, c.selected);
    // The destination starts with "x" current, so moved entries land after it.
    vq::ListBox destination = makeList({"x"}, 0);
    vq::MoveSelectedItems(source, destination);
    EXPECT_EQ(source.items(), c.expectSource);
    EXPECT_EQ(destination.items(), c.expectDestination);
    EXPECT_EQ(source.listIndex(), c.expectSourceCurrent);
    // Only the source's new current entry stays selected, none of the others.
    EXPECT_EQ(selectedIndices(source), c.expectSourceCurrent < 0 ? std::vector<int>{} : std::vector<int>{c.expectSourceCurrent});
    EXPECT_EQ(destination.listIndex(), 0) << "the destination's current entry stays";
  }
}

// A moved out and moved back lands after b and c, not at its old place.
TEST(ListBoxOperate, MoveSelectedItemsOutAndBackEndsAtTheEnd) {
  vq::ListBox left = makeList({"a", "b", "c"}, 0);
  vq::ListBox right("right");
  vq::MoveSelectedItems(left, right);
  right.setListIndex(0);
  vq::MoveSelectedItems(right, left);
  EXPECT_EQ(left.items(), (Entries{"b", "c", "a"}));
  EXPECT_EQ(right.listCount(), 0);
}

// A non-empty source starts with entry 1 current; the destination's current becomes 0 only when
// something moved, so an untouched destination made without a current entry stays at -1.
TEST(ListBoxOperate, MoveAllItemsAppendsInOrderAndEmptiesTheSource) {
  struct Case {
    const char* what;
    Entries source, destination;
    Entries expectDestination;
    int expectDestinationCurrent;
  } cases[] = {
      {"onto entries: the destination's first entry becomes current", {"a", "b"}, {"x"}, {"x", "a", "b"}, 0},
      {"into an empty list", {"a", "b"}, {}, {"a", "b"}, 0},
      {"empty source: nothing happens", {}, {"x"}, {"x"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vq::ListBox source = makeList(c.source, c.source.empty() ? -1 : 1);
    vq::ListBox destination = makeList(c.destination);
    vq::MoveAllItems(source, destination);
    EXPECT_EQ(source.listCount(), 0);
    EXPECT_EQ(destination.items(), c.expectDestination);
    EXPECT_EQ(destination.listIndex(), c.expectDestinationCurrent);
  }
}

// The current entry swaps with its neighbour and the current index follows it and stays selected;
// at the matching end, or with no current entry, nothing changes. Down from 0 gives b,a,c with
// current 1.
TEST(ListBoxOperate, MoveItemUpAndDownStopAtTheEnds) {
  struct Case {
    bool down;
    int current;
    Entries expect;
    int expectCurrent;
  } cases[] = {
      {false, -1, {"a", "b", "c"}, -1}, {false, 0, {"a", "b", "c"}, 0}, {false, 1, {"b", "a", "c"}, 0},
      {false, 2, {"a", "c", "b"}, 1},   {true, -1, {"a", "b", "c"}, -1}, {true, 0, {"b", "a", "c"}, 1},
      {true, 1, {"a", "c", "b"}, 2},    {true, 2, {"a", "b", "c"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.down ? "down" : "up") + " from " + std::to_string(c.current));
    vq::ListBox list = makeList({"a", "b", "c"}, c.current);
    c.down ? vq::MoveItemDown(list) : vq::MoveItemUp(list);
    EXPECT_EQ(list.items(), c.expect);
    EXPECT_EQ(list.listIndex(), c.expectCurrent);
    if (c.expectCurrent >= 0) {
      EXPECT_TRUE(list.selected(c.expectCurrent));
    }
  }
  vq::ListBox empty("empty");
  vq::MoveItemUp(empty);
  vq::MoveItemDown(empty);
  EXPECT_EQ(empty.listCount(), 0);
}

}  // namespace
