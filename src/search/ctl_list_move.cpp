#include "search/ctl_list_move.h"

#include <utility>

#include "component/database_routines.h"

namespace vq {

namespace {

// One statement of a handler of the control: an error it raises is dropped and the handler goes
// on with its next statement.
template <class Statement>
void resumeNext(Statement&& statement) noexcept {
  try {
    statement();
  } catch (...) {
  }
}

// Division by two as twips allow it: the half twip is dropped (rounding down, also below zero).
int halve(int n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }

// A control refuses a negative width or height and keeps the one it had.
void setSize(int& size, int value) {
  if (value >= 0) size = value;
}

}  // namespace

ctlListMoveLayout ResizeListMove(const ctlListMoveLayout& current, int innerWidth, int innerHeight) {
  ctlListMoveLayout l = current;
  const int gap = l.lstAll.left;

  setSize(l.lstSelected.height, innerHeight - l.lstSelected.top - 20);
  setSize(l.lstAll.height, innerHeight - l.lstSelected.top - 20);

  const int listWidth = halve(innerWidth - (l.cmdLeftOne.width + l.cmdUp.width + 5 * gap));
  setSize(l.lstAll.width, listWidth);
  setSize(l.lstSelected.width, listWidth);

  l.cmdLeftOne.left = l.lstAll.width + 2 * gap;
  l.cmdLeftAll.left = l.cmdLeftOne.left;
  l.cmdRightAll.left = l.cmdLeftOne.left;
  l.cmdRightOne.left = l.cmdLeftOne.left;

  l.lstSelected.left = l.cmdLeftOne.left + l.cmdLeftOne.width + gap;
  l.cmdUp.left = l.lstSelected.left + l.lstSelected.width + gap;
  l.cmdDown.left = l.cmdUp.left;
  l.lblSelected.left = l.lstSelected.left;
  return l;
}

ctlListMove::ctlListMove(std::string controlName, int arrayIndex) : Control(std::move(controlName), arrayIndex) {
  lblAll.caption = "所有项目:";
  lblSelected.caption = "选择的项目:";
  // Assigned from whole strings: GCC 12 warns wrongly about copying the short literals in place.
  cmdRightOne.caption = std::string(">");
  cmdRightAll.caption = std::string(">>");
  cmdLeftOne.caption = std::string("<");
  cmdLeftAll.caption = std::string("<<");
}

void ctlListMove::setHScrollWidth(std::int16_t pixels) {
  resumeNext([&] { lstAll.horizontalExtent = pixels; });
  resumeNext([&] { lstSelected.horizontalExtent = pixels; });
}

void ctlListMove::setListCaption(const std::string& caption) {
  listCaption_ = caption;
  resumeNext([&] { lstAll.addItem(caption); });
  resumeNext([&] { lstSelected.addItem(caption); });
}

bool ctlListMove::hasHeader() const { return !trimmed(listCaption_).empty(); }

void ctlListMove::fill(const std::string& caption, const std::vector<std::string>& offered) {
  lstAll.clear();
  lstSelected.clear();
  if (caption.empty())
    listCaption_.clear();
  else
    setListCaption(caption);
  for (const std::string& entry : offered) lstAll.addItem(entry);
}

std::vector<std::string> ctlListMove::chosenItems() const {
  const auto& entries = lstSelected.items();
  auto first = entries.begin();
  if (hasHeader() && first != entries.end()) ++first;
  return {first, entries.end()};
}

void ctlListMove::raiseChange() {
  resumeNext([&] {
    if (Change) Change();
  });
}

// ">" and "<". They differ in one place: "<" makes the appended entry current before it corrects
// the current entry of the list it took the entry from, ">" after.
void ctlListMove::moveCurrent(ListBox& from, ListBox& to, bool currentBeforeCorrection) {
  if (from.listCount() == 0) return;
  // An entry of empty text counts as no current entry.
  if (from.text().empty() || (hasHeader() && from.listIndex() == 0)) return;

  int appended = -1;
  resumeNext([&] { appended = to.addItem(from.text()); });
  const int taken = from.listIndex();
  resumeNext([&] { from.removeItem(taken); });
  auto markAppended = [&] {
    resumeNext([&] {
      if (appended >= 0) to.setListIndex(appended);
    });
  };
  if (currentBeforeCorrection) markAppended();
  if (from.listCount() > 0) resumeNext([&] { from.setListIndex(taken < from.listCount() ? taken : taken - 1); });
  if (!currentBeforeCorrection) markAppended();
  raiseChange();
}

void ctlListMove::cmdRightOne_Click() { moveCurrent(lstAll, lstSelected, false); }

void ctlListMove::cmdLeftOne_Click() { moveCurrent(lstSelected, lstAll, true); }

// ">>" and "<<": the header stays where it is (cleared and appended again). After ">>" the first
// real entry of the chosen list is current, after "<<" the entry last appended to the offered list.
void ctlListMove::moveAll(ListBox& from, ListBox& to, bool toChosen) {
  AutoRedraw = false;
  const int first = hasHeader() ? 1 : 0;
  int lastAppended = -1;
  for (int k = first, count = from.listCount(); k < count; ++k)
    resumeNext([&] { lastAppended = to.addItem(from.list(k)); });
  resumeNext([&] { from.clear(); });
  if (hasHeader()) resumeNext([&] { from.addItem(listCaption_); });
  if (toChosen)
    resumeNext([&] { to.setListIndex(first); });  // refused when nothing is there to select
  else if (lastAppended >= 0)
    resumeNext([&] { to.setListIndex(lastAppended); });
  AutoRedraw = true;
  raiseChange();
}

void ctlListMove::cmdRightAll_Click() { moveAll(lstAll, lstSelected, true); }

void ctlListMove::cmdLeftAll_Click() { moveAll(lstSelected, lstAll, false); }

void ctlListMove::cmdUp_Click() {
  const int i = lstSelected.listIndex();
  if (i < 0 || i == 0 || (hasHeader() && i == 1)) return;
  const std::string entry = lstSelected.text();
  resumeNext([&] { lstSelected.addItem(entry, i - 1); });
  resumeNext([&] { lstSelected.removeItem(i + 1); });
  resumeNext([&] { lstSelected.setListIndex(i - 1); });
}

void ctlListMove::cmdDown_Click() {
  const int i = lstSelected.listIndex();
  if (i < 0 || i >= lstSelected.listCount() - 1 || (hasHeader() && i == 0)) return;
  const std::string entry = lstSelected.text();
  resumeNext([&] { lstSelected.addItem(entry, i + 2); });
  resumeNext([&] { lstSelected.removeItem(i); });
  resumeNext([&] { lstSelected.setListIndex(i + 1); });
}

void ctlListMove::UserControl_Resize(int innerWidth, int innerHeight) {
  layout = ResizeListMove(layout, innerWidth, innerHeight);
}

}  // namespace vq
