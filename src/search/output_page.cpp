/*
 * Keeps each report type's chosen output fields in the TmpQuery table, one row per field keyed by
 * the report type in Lst_No and ordered by Ord_Lst, and restores them into the output-field
 * picker; cmddefault_Click saves the current choice as that type's default.
 */
#include "search/output_page.h"

#include "catalogue/output_catalogue.h"
#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "search/list_box_operate.h"

namespace vq {
namespace {

std::string type() { return std::to_string(state().ReportType); }

}  // namespace

void CreateSelectionStore() {
  state().conn().execute(std::string("CREATE TABLE ") + "TmpQuery" + " ( " + "Lst_No SmallInt NULL," +
                         "Fld_Name nvarchar(50) NULL," + "Fld_Size nvarchar(1) NULL," + "Ord_Lst SmallInt Null) ");
}

bool HasSavedSelection() {
  auto rs = state().conn().open(std::string("SELECT * FROM ") + "TmpQuery" + " WHERE Lst_No=" + type());
  return rs->isOpen() && !rs->eof();
}

void SaveFieldSelection(const ListBox& chosen, const CheckBox& sizeFields) {
  db::Connection& conn = state().conn();
  conn.execute(std::string("DELETE FROM ") + "TmpQuery" + " WHERE Lst_No=" + type());
  // Saving an empty choice only deletes, so it clears the type's stored selection.
  if (chosen.listCount() == 0) return;
  // The size columns count only where the user could have switched them.
  const std::string sizes = sizeFields.value == 1 && sizeFields.enabled ? "1" : "0";
  for (int i = 0; i < chosen.listCount(); ++i)
    conn.execute(std::string("INSERT INTO ") + "TmpQuery" + " (Lst_No,Fld_Name,Fld_Size,Ord_Lst) " + "VALUES (" + type() +
                 ",'" + quoted(trimmed(chosen.list(i))) + "','" + sizes + "'," + std::to_string(i) + ") ");
}

void LoadFieldSelection(ListBox& offered, ListBox& chosen, CheckBox& sizeFields) {
  auto rs = state().conn().open(std::string("SELECT Fld_Name,Fld_Size FROM ") + "TmpQuery" + " WHERE Lst_No=" + type() +
                                " ORDER BY Ord_Lst ");
  chosen.clear();
  for (; rs->isOpen() && !rs->eof(); rs->moveNext()) {
    const db::Value& size = rs->field(1);
    // Every row of one save carries the same flag, so the last row read sets the box; a null or
    // "0" flag means unchecked.
    sizeFields.value = size.isNull() || size.toText() == "0" ? 0 : 1;
    std::string caption = trimmed(rs->field(0).toText());
    // Captions no longer offered (a right withdrawn, a field retired) are passed over.
    if (IsCatalogueCaption(caption)) chosen.addItem(caption);
  }
  rs->close();
  RemoveChosenFields(offered, chosen);
}

void frmSearch::cmddefault_Click() {
  try {
    // Asks only when rows already exist for this report type; any answer but Yes keeps them.
    if (HasSavedSelection() &&
        dialogs().message("此种单据的输出栏位已有预设设定，是否要覆盖原有设定?)", "征求意见", MessageIcon::Question,
                          MessageButtons::YesNo) != MessageAnswer::Yes)
      return;
    SaveFieldSelection(ListSelOutPutFileds, chkSizeFields);
  } catch (...) {
    ShowErrorBox(std::current_exception(), "程序错误,请重试!", "错误");
  }
}

}  // namespace vq
