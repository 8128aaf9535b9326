#pragma once
// ctlListMove: the two-list mover user control. The left list offers entries, the right list
// holds the chosen ones; four buttons move the current entry or all entries across, two buttons
// reorder the chosen list. The query dialog's company page (`ctlCompany`) and the wizards' pick
// panels are built on it.
//
// An optional header row (`ListCaption`) sits at index 0 of both lists: it is never moved,
// never reordered and never counts as an entry. Like every handler of the control, each move
// ignores an error statement by statement and carries on with the next one; the control never
// shows a message.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "component/controls.h"

namespace vq {

// A child control's place and size in its container, in twips. Labels that size themselves to
// their text carry width and height 0.
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// The place and size of every child of the mover.
struct ctlListMoveLayout {
  TwipsRect lblAll;
  TwipsRect lstAll;
  TwipsRect lblSelected;
  TwipsRect lstSelected;
  TwipsRect cmdRightOne;
  TwipsRect cmdRightAll;
  TwipsRect cmdLeftOne;
  TwipsRect cmdLeftAll;
  TwipsRect cmdUp;
  TwipsRect cmdDown;
  friend bool operator==(const ctlListMoveLayout&, const ctlListMoveLayout&) = default;
};

// The mover as drawn, 4605 x 2295 twips.
inline constexpr int kListMoveDesignWidth = 4605;
inline constexpr int kListMoveDesignHeight = 2295;
inline constexpr ctlListMoveLayout kListMoveDesignLayout{
    .lblAll = {60, 60, 0, 0},
    .lstAll = {60, 330, 1740, 1860},
    .lblSelected = {2340, 60, 0, 0},
    .lstSelected = {2340, 330, 1740, 1860},
    .cmdRightOne = {1875, 330, 435, 336},
    .cmdRightAll = {1875, 750, 435, 336},
    .cmdLeftOne = {1875, 1425, 435, 336},
    .cmdLeftAll = {1875, 1845, 435, 336},
    .cmdUp = {4125, 330, 375, 315},
    .cmdDown = {4125, 735, 375, 315},
};

// The font of the four move buttons.
struct ButtonFont {
  const char* name;
  double points;
  bool bold;
  int charset;
};
inline constexpr ButtonFont kListMoveButtonFont{"宋体", 9.75, true, 134};

// The children's places after the mover was sized to an inner area of `innerWidth` x
// `innerHeight` twips: both lists grow to fill the height below their tops (less 20) and share
// the width left beside the buttons, with the left position of `lstAll` as the gap everywhere;
// the buttons and the right label follow the lists sideways. Tops, `lblAll` and button sizes
// stay. A size that would come out negative is refused, and that child keeps its size from
// `current` (the places computed after it then build on the kept size). Half twips are dropped.
ctlListMoveLayout ResizeListMove(const ctlListMoveLayout& current, int innerWidth, int innerHeight);

// The mover as a control of its host window (name, visible, enabled ...), holding its children.
class ctlListMove : public Control {
 public:
  explicit ctlListMove(std::string controlName = "", int arrayIndex = -1);

  Label lblAll{"lblAll"};
  ListBox lstAll{"lstAll"};
  Label lblSelected{"lblSelected"};
  ListBox lstSelected{"lstSelected"};
  CommandButton cmdRightOne{"cmdRightOne"};
  CommandButton cmdRightAll{"cmdRightAll"};
  CommandButton cmdLeftOne{"cmdLeftOne"};
  CommandButton cmdLeftAll{"cmdLeftAll"};
  CommandButton cmdUp{"cmdUp"};      // shows an up arrow
  CommandButton cmdDown{"cmdDown"};  // shows a down arrow

  ctlListMoveLayout layout = kListMoveDesignLayout;
  // Off while ">>" or "<<" copies entry by entry: a view need not repaint until it is on again.
  bool AutoRedraw = true;

  // Raised at the end of every ">>" and "<<" (also when nothing moved) and of every ">" or "<"
  // (button or double-click) that moved an entry; never by the order buttons. The host's
  // handler may throw: the error is dropped like any other in the control's handlers.
  std::function<void()> Change;

  // --- Properties ------------------------------------------------------------------------------
  // The left list, for the host to fill, clear and read.
  ListBox& ListAll() { return lstAll; }
  const ListBox& ListAll() const { return lstAll; }
  // The right list: the host reads the chosen entries from it (after the header row, if any).
  ListBox& ListSelected() { return lstSelected; }
  const ListBox& ListSelected() const { return lstSelected; }
  // Horizontal scroll extent of both lists, in pixels (hosts set 300).
  void setHScrollWidth(std::int16_t pixels);
  // Stores the header text and appends it as an entry to `lstAll`, then to `lstSelected`. Hosts
  // clear both lists first, so that it lands at index 0; appended to lists that are not empty,
  // index 0 is still taken as the header. A blank text gives no header (but is still appended).
  void setListCaption(const std::string& caption);
  const std::string& listCaption() const { return listCaption_; }
  // The header text is not blank.
  bool hasHeader() const;

  // --- For hosts ---------------------------------------------------------------------------------
  // Starts over with a new set of offered entries: both lists emptied, the header row at the top
  // of both when `caption` is not empty, then `offered` in order on the left; no entry current.
  void fill(const std::string& caption, const std::vector<std::string>& offered);
  // The entries of the right list after the header row.
  std::vector<std::string> chosenItems() const;

  // --- Events ----------------------------------------------------------------------------------
  // ">": the current entry of the left list to the end of the right list, where it becomes
  // current; the left list's current entry becomes the one that took its place (the new last
  // entry when it was last).
  void cmdRightOne_Click();
  void lstAll_DblClick() { cmdRightOne_Click(); }
  // "<": the same from right to left.
  void cmdLeftOne_Click();
  void lstSelected_DblClick() { cmdLeftOne_Click(); }
  // ">>": every entry after the header to the right list; its first entry becomes current.
  void cmdRightAll_Click();
  // "<<": every entry after the header to the left list; the last one appended becomes current.
  void cmdLeftAll_Click();
  // Move the current entry of the right list one place up or down, never across the header.
  void cmdUp_Click();
  void cmdDown_Click();
  // The control's inner area changed size (twips).
  void UserControl_Resize(int innerWidth, int innerHeight);

 private:
  void moveCurrent(ListBox& from, ListBox& to, bool currentBeforeCorrection);
  void moveAll(ListBox& from, ListBox& to, bool toChosen);
  void raiseChange();

  std::string listCaption_;
};

}  // namespace vq
