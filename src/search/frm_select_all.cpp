/*
 * Runs the item picker: setTableName maps the caller's attribute name to a table and column,
 * Form_Load queries that column's distinct values into ListProduct and splits the already-picked
 * text into ListSelProduct, the move buttons shift entries between the lists, and CmdOK_Click
 * joins ListSelProduct back into SelectData. The recordset stays open from Form_Load until
 * Form_Unload or the next Form_Load closes it.
 */
#include "search/frm_select_all.h"

#include <string_view>

#include "component/database_routines.h"
#include "component/query_state.h"
#include "component/utilities.h"
#include "search/list_box_operate.h"
#include "platform/text/ascii.h"

namespace vq {

namespace {

// The attributes the picker offers, by the name callers choose them with.
struct Attribute {
  std::string_view name;
  const char* table;
  const char* column;
};
// The lookup walks this table in order and stops at the first name that matches without regard to
// case; "[Group]" keeps its brackets in the query, so the recordset field is read under the
// bracket-free name.
constexpr Attribute kAttributes[] = {
    {"Range", "DictRange", "Range"},
    {"Category", "DictCategory", "Category"},
    {"Year", "DictYear", "Year"},
    {"Season", "DictSeason", "Season"},
    {"Brand", "DictBrand", "Brand"},
    {"Pattern", "DictPattern", "Pattern"},
    {"Material", "DictMaterial", "Material"},
    {"Item", "DictItem", "Item"},
    {"Authorisation", "DictAuthorisation", "Authorisation"},
    {"NewOld", "Goods", "NewOld"},
    {"Sex", "DictSex", "Sex"},
    {"Region", "DictRegion", "Region"},
    {"Group", "DictGroup", "[Group]"},
    {"Mathod", "Customer", "Mathod"},
    {"Province", "Customer", "Province"},
    {"City", "Customer", "City"},
    {"FictitiousPerson", "Customer", "FictitiousPerson"},
    {"Sort", "Customer", "Sort"},
};

// Every bracket anywhere in the text goes, e.g. "[Group]" becomes "Group".
std::string withoutBrackets(std::string text) {
  std::erase(text, '[');
  std::erase(text, ']');
  return text;
}

}  // namespace

FrmSelectAll::FrmSelectAll() {
  static constexpr const char* kMoveCaptions[] = {">", ">>", "<", "<<"};
  for (int i = 0; i < 4; ++i) {
    cmdSelect2[i] = CommandButton("cmdSelect2", i);
    cmdSelect2[i].caption = kMoveCaptions[i];
  }
  CmdOK.caption = "确定";
  CmdCancel.caption = "取消";
}

void FrmSelectAll::setTableName(const std::string& name) {
  for (const Attribute& a : kAttributes) {
    if (!text::equalsIgnoringCase(a.name, name)) continue;
    table_ = a.table;
    column_ = a.column;
    return;
  }
}

void FrmSelectAll::setSelectedItem(const std::string& items) { selectedItem_ = items; }

void FrmSelectAll::Form_Load() {
  loaded_ = true;
  selectData_.clear();
  ListProduct.clear();
  ListSelProduct.clear();
  // With no attribute chosen, the window opens with both lists empty and no query sent.
  if (table_.empty()) return;

  query_ = "Select Distinct " + column_ + " From " + table_;
  // Each picked value becomes one literal of the list: the separators turn into "','" after the
  // value's own apostrophes were doubled.
  if (!selectedItem_.empty())
    query_ += " Where " + column_ + " Not IN ('" + text::replaceAll(quoted(selectedItem_), ",", "','") + "')";

  // Releases a recordset left by an earlier Form_Load before the new one replaces it.
  CloseRecordset(recordset_);
  recordset_ = state().conn().open(query_, db::CursorType::Static);
  const std::string field = withoutBrackets(column_);
  // Null values are listed as empty text, and each value is trimmed.
  for (; !recordset_->eof(); recordset_->moveNext()) ListProduct.addItem(trimmed(NullTo(recordset_->field(field), "")));

  if (selectedItem_.empty()) return;
  // A single value goes in untouched; a list is split, e.g. "Red, Blue,,[Green]" gives Red, Blue
  // and Green, with blank parts skipped and each part trimmed and stripped of brackets.
  if (selectedItem_.find(',') == std::string::npos) {
    ListSelProduct.addItem(selectedItem_);
    return;
  }
  std::string_view rest = selectedItem_;
  for (;;) {
    size_t comma = rest.find(',');
    std::string part(rest.substr(0, comma));
    if (!trimmed(part).empty()) ListSelProduct.addItem(trimmed(withoutBrackets(part)));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
}

void FrmSelectAll::cmdSelect2_Click(int index) {
  switch (index) {
    case 0: MoveSelectedItems(ListProduct, ListSelProduct); break;
    case 1: MoveAllItems(ListProduct, ListSelProduct); break;
    case 2: MoveSelectedItems(ListSelProduct, ListProduct); break;
    case 3: MoveAllItems(ListSelProduct, ListProduct); break;
    // Any other index moves nothing and leaves the focus where it was.
    default: return;
  }
  ActiveControl = ListSelProduct.qualifiedName();
}

void FrmSelectAll::CmdOK_Click() {
  std::string joined;
  for (const std::string& value : ListSelProduct.items()) joined += value + ",";
  // Drops the trailing separator, so entries A and B give "A,B" and an empty list gives an empty
  // result.
  if (!joined.empty()) joined.pop_back();
  selectData_ = std::move(joined);
  Form_Unload();
}

void FrmSelectAll::Form_Unload() {
  CloseRecordset(recordset_);
  loaded_ = false;
}

}  // namespace vq
