#pragma once
// FrmSelectAll: the item picker, a small modal dialog that offers the distinct values of one goods
// or shop attribute (series, category, year, brand, region, mode ...) and returns the values the
// user picked as one comma-separated text.
//
// Calling order: setTableName and optionally setSelectedItem, then Form_Load (the view shows the
// window modally), the user's events, and finally SelectData once the dialog has unloaded.
#include <array>
#include <memory>
#include <string>

#include "component/controls.h"
#include "platform/db/connection.h"
#include "search/ctl_list_move.h"

namespace vq {

// The window: 6210 x 4065 twips, fixed single border, no minimise or maximise box, placed where
// the system puts new windows.
inline constexpr int kSelectAllWidth = 6210;
inline constexpr int kSelectAllHeight = 4065;

struct SelectAllPlace {
  const char* control;
  int index;  // in its control array, -1 outside one
  TwipsRect place;
};
inline constexpr std::array<SelectAllPlace, 8> kSelectAllPlaces{{
    {"ListProduct", -1, {120, 90, 2655, 3480}},
    {"cmdSelect2", 0, {2880, 360, 495, 375}},
    {"cmdSelect2", 1, {2880, 840, 495, 375}},
    {"cmdSelect2", 2, {2880, 1320, 495, 375}},
    {"cmdSelect2", 3, {2880, 1800, 495, 375}},
    {"ListSelProduct", -1, {3480, 90, 2655, 3480}},
    {"CmdOK", -1, {4500, 3630, 795, 375}},
    {"CmdCancel", -1, {5340, 3630, 795, 375}},  // the window's cancel button: Esc presses it
}};

class FrmSelectAll {
 public:
  FrmSelectAll();

  std::string Caption = "选择";
  ListBox ListProduct{"ListProduct"};        // values offered
  std::array<CommandButton, 4> cmdSelect2;   // ">", ">>", "<", "<<"
  ListBox ListSelProduct{"ListSelProduct"};  // values picked
  CommandButton CmdOK{"CmdOK"};
  CommandButton CmdCancel{"CmdCancel"};
  // Qualified name of the control that has the focus.
  std::string ActiveControl;

  // --- Properties ------------------------------------------------------------------------------
  // Chooses the attribute by name, without regard to case ("Brand", "region", "Group" ...); any
  // other name leaves the attribute chosen before (none on a fresh dialog).
  void setTableName(const std::string& name);
  // Values already picked, separated by ",": left out of the offered values and shown as picked.
  void setSelectedItem(const std::string& items);
  // After "确定": the picked values joined by ","; empty after "取消" or when nothing was picked.
  const std::string& SelectData() const { return selectData_; }

  // The attribute's table and column ("[Group]" keeps its brackets), empty while none is chosen.
  const std::string& table() const { return table_; }
  const std::string& column() const { return column_; }
  // The query of the offered values, as last sent by Form_Load.
  const std::string& query() const { return query_; }
  // Between Form_Load and unloading.
  bool loaded() const { return loaded_; }

  // --- Events ----------------------------------------------------------------------------------
  // Empties the result and both lists, then offers the attribute's distinct values (on this
  // thread's connection) less the values already picked, and lists those as picked. Database
  // errors go to the caller.
  void Form_Load();
  // 0 ">" the selected values across, 1 ">>" all of them, 2 "<" and 3 "<<" back; the focus then
  // goes to the picked list.
  void cmdSelect2_Click(int index);
  void ListProduct_DblClick() { cmdSelect2_Click(0); }
  void ListSelProduct_DblClick() { cmdSelect2_Click(2); }
  // "确定": the picked values become the result, then the dialog unloads.
  void CmdOK_Click();
  // "取消" or Esc: the dialog unloads without a result.
  void CmdCancel_Click() { Form_Unload(); }
  // Releases the recordset of the offered values.
  void Form_Unload();

 private:
  std::string table_;
  std::string column_;
  std::string selectedItem_;
  std::string selectData_;
  std::string query_;
  std::unique_ptr<db::Recordset> recordset_;
  bool loaded_ = false;
};

}  // namespace vq
