#include "search/list_box_operate.h"

#include <string>

namespace vq {

void MoveSelectedItems(ListBox& source, ListBox& destination) {
  if (source.listCount() == 0) return;

  // The index to select afterwards is the current one, read while a selected entry is found, so
  // that it stays 0 when nothing was selected.
  int reselect = 0;
  for (int i = 0; i < source.listCount(); ++i) {
    if (!source.selected(i)) continue;
    destination.addItem(source.list(i));
    reselect = source.listIndex();
  }
  // Backwards, so that removing an entry does not shift the ones still to be looked at.
  for (int i = source.listCount() - 1; i >= 0; --i)
    if (source.selected(i)) source.removeItem(i);

  if (source.listCount() == 0) return;
  // Past the end goes back to the first entry, not to the new last one.
  if (reselect < 0 || reselect >= source.listCount()) reselect = 0;
  source.setSelected(reselect, true);
}

void MoveAllItems(ListBox& source, ListBox& destination) {
  if (source.listCount() == 0) return;
  for (int i = 0, count = source.listCount(); i < count; ++i) destination.addItem(source.list(i));
  destination.setListIndex(0);
  source.clear();
}

void MoveItemDown(ListBox& list) {
  int i = list.listIndex();
  if (i < 0 || i > list.listCount() - 2) return;
  std::string entry = list.list(i);
  list.removeItem(i);
  list.addItem(std::move(entry), i + 1);
  list.setListIndex(i + 1);
  list.setSelected(i + 1, true);
}

void MoveItemUp(ListBox& list) {
  int i = list.listIndex();
  if (i <= 0) return;
  std::string entry = list.list(i);
  list.removeItem(i);
  list.addItem(std::move(entry), i - 1);
  list.setListIndex(i - 1);
  list.setSelected(i - 1, true);
}

}  // namespace vq
