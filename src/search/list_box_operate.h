#pragma once
// ListBoxOperate: the moves between a list of offered entries and a list of chosen entries that
// the query dialog's own pickers (shops, warehouses, suppliers, goods, output fields) and the
// item picker make with plain list boxes. Entries are opaque texts: a move copies an entry's
// text to the other list and removes it from its own; nothing checks for duplicates and nothing
// sorts (a sorted destination still puts the entry at its sorted place).
//
// None of the routines traps an error; the handler of the user's action that called it does.
#include "component/controls.h"

namespace vq {

// ">" and "<", and double-clicks: appends the selected entries of `source` to `destination` in
// list order and removes them from `source`. Afterwards the entry of `source` under the index
// that was current (0 when nothing was selected) is selected, or the first entry when that index
// is past the end. The destination's selection is left alone. Nothing happens for an empty
// source.
void MoveSelectedItems(ListBox& source, ListBox& destination);

// ">>" and "<<": appends every entry of `source` to `destination` in order, makes the
// destination's first entry current and empties `source`. Nothing happens for an empty source.
void MoveAllItems(ListBox& source, ListBox& destination);

// Moves the current entry one place down (up), where it stays current and selected. Nothing
// happens when no entry is current or the entry is already last (first).
void MoveItemDown(ListBox& list);
void MoveItemUp(ListBox& list);

}  // namespace vq
