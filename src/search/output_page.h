#pragma once
// The output-field page: the default set of output fields each report type keeps in the host
// table TmpQuery (one set per type, shared by every user), and its save and load.
#include "search/frm_search.h"

namespace vq {

void CreateSelectionStore();
bool HasSavedSelection();
void SaveFieldSelection(const ListBox& chosen, const CheckBox& sizeFields);
void LoadFieldSelection(ListBox& offered, ListBox& chosen, CheckBox& sizeFields);

}  // namespace vq
