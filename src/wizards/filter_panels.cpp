/*
 * Loads the pick panels' list-move controls and filter combos through the connection, and turns
 * the user's chosen lines back into SQL work tables. Each list line is a row's fields joined by
 * tabs, with the first padded to a fixed byte width, so keyOf can cut the key back out. A filter
 * change rebuilds the list, for customers and warehouses by putting the combo conditions in place
 * of the "1=1" in the list query. Each Get method creates a work table shaped like its source and
 * inserts the chosen keys, or every permitted row when nothing is chosen and empty is not allowed.
 * CtlOutItem pairs captions with field names and builds select and group lists from the selected
 * captions.
 */
#include "wizards/filter_panels.h"

#include "component/data_rights.h"
#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "component/utilities.h"

namespace vq {
namespace {

// Joins a row's fields with tabs; a positive padTo pads the first field to that many bytes. With
// padTo 10 and key "A01", the line starts with "A01", seven spaces, then a tab.
std::string lineOf(db::Recordset& rs, int padTo) {
  std::string line;
  for (int c = 0; c < rs.fieldCount(); ++c) {
    if (c > 0) line += '\t';
    const db::Value& v = rs.field(c);
    line += (c == 0 && padTo > 0) ? PadRightBytes(v, padTo) : v.toText();
  }
  return line;
}

// The search resumes after the inserted text, so text just put in is never searched again.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool blank(const std::string& s) { return trimmed(s).empty(); }

// The rights clause of a restricted user, or nothing.
std::string rightsClause(const char* table, const char* key) {
  // For a restricted user this gives " AND Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE
  // UserNo='…') ". Because it follows "WHERE 1=1", it stays in force when a filter replaces the
  // 1=1.
  const std::string& user = state().UserNo;
  if (!IsRightRestricted(user, table, key)) return {};
  return std::string(" AND ") + key + " IN (SELECT " + key + " " + "FROM " + table + " WHERE UserNo='" + quoted(user) +
         "') ";
}

}  // namespace

// --- PickPanel ------------------------------------------------------------------------------------

PickPanel::PickPanel(std::string controlName, int keyWidth) : Control(std::move(controlName)), keyWidth_(keyWidth) {}

db::Connection& PickPanel::conn() const {
  // An unset connection raises ComponentError 91 rather than dereferencing null.
  if (!Connect) throw ComponentError(91, "Object variable or With block variable not set", kComponentSource);
  return *Connect;
}

// Reads the first keyWidth_ bytes, the width fillList pads keys to, and trims the padding away.
std::string PickPanel::keyOf(const std::string& line) const { return trimmed(LeftBytes(line, keyWidth_)); }

void PickPanel::reportListError(int line) {
  // Reads the exception currently in flight, so this only works when called from inside a catch
  // block.
  const ComponentError e = asComponentError(std::current_exception());
  dialogs().message("发生错误!\r\n\r\n错误行号:" + std::to_string(line) + "\r\n错误源  :" + e.source() +
                        "\r\n错误编号:" + std::to_string(e.number()) + "\r\n错误描述:" + e.description(),
                    "错误", MessageIcon::Critical, MessageButtons::Ok);
}

void PickPanel::fillList(const std::string& query, const std::string& header, int padTo) {
  ctlListMove1.fill(header, {});
  // Records the stage reached, so the error box can tell whether opening the query (1) or reading
  // its rows (2) failed.
  int line = 1;
  try {
    auto rs = conn().open(query);
    line = 2;
    for (; rs->isOpen() && !rs->eof(); rs->moveNext()) ctlListMove1.lstAll.addItem(lineOf(*rs, padTo));
    line = 3;
  } catch (...) {
    reportListError(line);
  }
  // Selects the first data row, skipping the header line when there is one; a list with no data
  // rows keeps no selection.
  const int first = ctlListMove1.hasHeader() ? 1 : 0;
  if (ctlListMove1.lstAll.listCount() > first) ctlListMove1.lstAll.setListIndex(first);
}

void PickPanel::fillCombo(ComboBox& box, const std::string& query, bool emptyFirst) {
  std::vector<std::string> entries;
  // The blank first entry lets the user clear a filter; blank() treats it as no condition at all.
  if (emptyFirst) entries.emplace_back();
  // Unlike fillList, this lets errors reach the caller, which reports them.
  auto rs = conn().open(query);
  for (; rs->isOpen() && !rs->eof(); rs->moveNext()) entries.push_back(lineOf(*rs, 0));
  box.setItems(std::move(entries));
}

// --- CtlCustomer -------------------------------------------------------------------------------------

CtlCustomer::CtlCustomer(std::string controlName) : PickPanel(std::move(controlName), 10) {
  FraCustomerFilter.caption = "店铺范围限定：";
  lblRegion.caption = "区域:";
  lblGroup.caption = "组:";
  lblMathod.caption = "经营方式:";
}

std::vector<Control*> CtlCustomer::controls() {
  return {&FraCustomerFilter, &lblRegion, &CmbRegion, &lblGroup, &CmbGroup, &lblMathod, &CmbMathod};
}

std::string CtlCustomer::listQuery() const {
  return " SELECT Customer_ID,Abbrev FROM Customer WHERE 1=1 " + rightsClause("RightCust", "Customer_ID") +
         " ORDER BY Customer_ID";
}

std::string CtlCustomer::filterCondition() const {
  std::string condition;
  auto add = [&](const ComboBox& box, const char* column) {
    // Blank or whitespace-only combos add nothing. A region of "East" and a method of "自营" give
    // [Region]='East' AND [Mathod]='自营'.
    if (blank(box.text())) return;
    if (!condition.empty()) condition += " AND ";
    condition += std::string("[") + column + "]='" + quoted(box.text()) + "'";
  };
  add(CmbRegion, "Region");
  add(CmbGroup, "Group");
  add(CmbMathod, "Mathod");
  // Returns "1=1" when nothing is filtered, so substituting it into listQuery leaves the query
  // unchanged.
  return condition.empty() ? "1=1" : condition;
}

static std::string customerHeader() { return PadRightBytes("店铺编号", 10) + "\t" + PadRightBytes("店铺简称", 10); }

void CtlCustomer::InitControls() {
  try {
    fillCombo(CmbRegion, "SELECT * From DictRegion", true);
    fillCombo(CmbGroup, "SELECT * From DictGroup", true);
  } catch (...) {
    reportListError(1);
  }
  CmbMathod.setItems({"", "自营", "专柜", "批发", "加盟", "代理"});
  ctlListMove1.setHScrollWidth(300);
  fillList(listQuery(), customerHeader(), 10);
}

void CtlCustomer::filterChanged() {
  std::string query = listQuery();
  replaceAll(query, "1=1", filterCondition());
  fillList(query, customerHeader(), 10);
}

void CtlCustomer::GetCustomer(const std::string& table, bool allowEmpty) {
  const int lines = ctlListMove1.lstSelected.listCount();
  try {
    // A failed drop is ignored, since the work table need not exist yet.
    conn().execute("DROP TABLE " + table);
  } catch (...) {
  }
  // SELECT TOP 0 … INTO creates an empty table with the source's columns and types.
  conn().execute("SELECT TOP 0 Customer_ID, Abbrev INTO " + table + " FROM Customer");
  // Fewer than two lines in the selected list count as no choice.
  if (lines < 2) {
    // listQuery begins with a space and selects the same two columns, so this copies every
    // customer the user has rights to.
    if (!allowEmpty) conn().execute("INSERT INTO " + table + listQuery());
    return;
  }
  // Each chosen line gives its trimmed key and, as the name, the rest of the line from byte 12,
  // just past the 10-byte key and its tab.
  for (const std::string& line : chosen())
    conn().execute("INSERT INTO " + table + " (Customer_ID, Abbrev) VALUES ('" + quoted(keyOf(line)) + "', '" +
                   quoted(trimmed(MidBytes(line, 12, 0))) + "')");
}

// --- CtlWarehouse ------------------------------------------------------------------------------------

CtlWarehouse::CtlWarehouse(std::string controlName) : PickPanel(std::move(controlName), 10) {
  FraWarehouseFilter.caption = "仓库范围限定：";
  lblRegion.caption = "区域:";
}

std::vector<Control*> CtlWarehouse::controls() { return {&FraWarehouseFilter, &lblRegion, &CmbRegion}; }

std::string CtlWarehouse::listQuery() const {
  return " SELECT Warehouse_No,Warehouse_Na FROM Warehouse WHERE 1=1 " + rightsClause("RightWare", "Warehouse_No") +
         " ORDER BY Warehouse_No";
}

std::string CtlWarehouse::filterCondition() const {
  return blank(CmbRegion.text()) ? "1=1" : " [Region]='" + quoted(CmbRegion.text()) + "'";
}

static std::string warehouseHeader() { return PadRightBytes("仓库编号", 10) + "\t" + PadRightBytes("仓库简称", 20); }

void CtlWarehouse::InitControls() {
  try {
    fillCombo(CmbRegion, "SELECT * From DictRegion", true);
  } catch (...) {
    reportListError(1);
  }
  ctlListMove1.setHScrollWidth(300);
  fillList(listQuery(), warehouseHeader(), 10);
}

void CtlWarehouse::filterChanged() {
  std::string query = listQuery();
  replaceAll(query, "1=1", filterCondition());
  fillList(query, warehouseHeader(), 10);
}

void CtlWarehouse::GetWarehouse(const std::string& table, bool allowEmpty) {
  const int lines = ctlListMove1.lstSelected.listCount();
  try {
    DropTable(table);
  } catch (...) {
  }
  // The work table gets both warehouse columns, but chosen warehouses below fill only
  // Warehouse_No.
  conn().execute("SELECT TOP 0 Warehouse_No, Warehouse_Na INTO [" + table + "] FROM Warehouse");
  if (lines < 2) {
    if (!allowEmpty) conn().execute("INSERT INTO " + table + listQuery());
    return;
  }
  for (const std::string& line : chosen())
    conn().execute("INSERT INTO " + table + " (Warehouse_No) VALUES ('" + quoted(keyOf(line)) + "')");
}

// --- CtlGoods ------------------------------------------------------------------------------------------

namespace {
// The three tables run in parallel by index: combo i's caption, the column listQuery compares it
// with, and the query that fills it.
constexpr const char* kGoodsFilterCaptions[10] = {"系列:", "类别:", "年份:", "季节:", "品牌:",
                                                  "款型:", "面料:", "授权:", "上货日期:", "性别:"};
constexpr const char* kGoodsFilterColumns[10] = {"Range",   "Category", "Year",          "Season", "Brand",
                                                 "Pattern", "Material", "Authorisation", "Newold", "Sex"};
constexpr const char* kGoodsFilterQueries[10] = {
    "SELECT * From DictRange",    "SELECT * From DictCategory",      "SELECT * From DictYear",
    "SELECT * From DictSeason",   "SELECT * From DictBrand",         "SELECT * From DictPattern",
    "SELECT * From DictMaterial", "SELECT * From DictAuthorisation", "SELECT DISTINCT NewOld From Goods ORDER BY NewOld",
    "SELECT * From DictSex"};
std::string goodsHeader() { return PadRightBytes("货号", 15) + "\t" + PadRightBytes("货品名称", 30); }
}  // namespace

CtlGoods::CtlGoods(std::string controlName) : PickPanel(std::move(controlName), 15) {
  fraGoodsFilter.caption = "货号范围限定：";
  for (int i = 0; i < 10; ++i) {
    lblGoodsFilter.emplace_back("lblGoodsFilter", i);
    lblGoodsFilter.back().caption = kGoodsFilterCaptions[i];
    CmbGoodsFilter.emplace_back("CmbGoodsFilter", i);
  }
  lblGoods_No.caption = "货号:";
}

std::vector<Control*> CtlGoods::controls() {
  std::vector<Control*> out{&fraGoodsFilter};
  for (int i = 0; i < 10; ++i) {
    out.push_back(&lblGoodsFilter[i]);
    out.push_back(&CmbGoodsFilter[i]);
  }
  out.push_back(&lblGoods_No);
  out.push_back(&TxtGoods_No);
  return out;
}

void CtlGoods::reportListError(int line) {
  ShowErrorBox(std::current_exception(), "程序错误,请重试!", "错误", line);
}

std::string CtlGoods::listQuery() const {
  std::string condition;
  for (int i = 0; i < 10; ++i) {
    const std::string& text = CmbGoodsFilter[i].text();
    if (blank(text)) continue;
    if (!condition.empty()) condition += " AND ";
    // Only the first combo is compared untrimmed; the other nine are trimmed before quoting.
    condition += std::string("[") + kGoodsFilterColumns[i] + "]='" + quoted(i == 0 ? text : trimmed(text)) + "'";
  }
  // Goods lists carry no rights clause and add WHERE only when a filter is set, so filterChanged
  // uses this query directly instead of replacing "1=1".
  return "SELECT Goods_No,Goods_Name FROM Goods " + (condition.empty() ? "" : " WHERE " + condition) +
         " ORDER BY Goods_No";
}

void CtlGoods::InitControls() {
  int line = 1;
  try {
    // The line counter matches the combo's position, so the error names the combo that failed; the
    // combos after it stay unfilled.
    for (int i = 0; i < 10; ++i, ++line) fillCombo(CmbGoodsFilter[i], kGoodsFilterQueries[i], false);
  } catch (...) {
    reportListError(line);
  }
  ctlListMove1.setHScrollWidth(300);
  // Goods numbers are fixed-width codes of 15 bytes: the line is laid out so, whatever the
  // column type stores.
  fillList("SELECT Goods_No,Goods_Name FROM Goods ORDER BY Goods_No", goodsHeader(), 15);
}

void CtlGoods::filterChanged() { fillList(listQuery(), goodsHeader(), 15); }

void CtlGoods::TxtGoods_No_Change() {
  ListBox& offered = ctlListMove1.lstAll;
  const int found = offered.findString(TxtGoods_No.text);
  // A match at index 0 is taken only when the list has no header, so typing text that matches the
  // header line selects nothing; not found (-1) also clears the selection.
  offered.setListIndex(found > 0 || (found == 0 && !ctlListMove1.hasHeader()) ? found : -1);
}

void CtlGoods::GetGoods(const std::string& table, bool allowEmpty) {
  const int lines = ctlListMove1.lstSelected.listCount();
  try {
    DropTable(table);
  } catch (...) {
  }
  conn().execute("SELECT TOP 0 Goods_No INTO [" + table + "] FROM Goods");
  if (lines < 2) {
    // Copies every goods number, with no filter applied.
    if (!allowEmpty) conn().execute("INSERT INTO " + table + " SELECT Goods_No FROM Goods");
    return;
  }
  for (const std::string& line : chosen())
    conn().execute("INSERT INTO " + table + " (Goods_No) VALUES ('" + quoted(keyOf(line)) + "')");
}

// --- CtlPayment ------------------------------------------------------------------------------------------

CtlPayment::CtlPayment(std::string controlName) : PickPanel(std::move(controlName), 10) {}

void CtlPayment::InitControls() {
  ctlListMove1.setHScrollWidth(300);
  // Converting the id to char(10) pads it to the panel's key width of 10, so keyOf reads it back
  // whole.
  fillList("SELECT CONVERT(char(10), PaymentID) AS PaymentID, PaymentName FROM RetailPayment",
           PadRightBytes("付款编号", 10) + "\t" + PadRightBytes("付款名称", 10), 10);
}

void CtlPayment::GetPayment(const std::string& table, bool allowEmpty) {
  const int lines = ctlListMove1.lstSelected.listCount();
  // The work table gets a single PaymentID column, typed like Payment.Payment_No.
  conn().execute("SELECT TOP 0 Payment_No AS PaymentID INTO [" + table + "] FROM Payment");
  if (lines < 2) {
    if (!allowEmpty) conn().execute("INSERT INTO " + table + " SELECT PaymentID  FROM RetailPayment");
    return;
  }
  for (const std::string& line : chosen())
    conn().execute("INSERT INTO " + table + " (PaymentID) VALUES ('" + quoted(keyOf(line)) + "')");
}

// --- CtlOutItem ------------------------------------------------------------------------------------------

CtlOutItem::CtlOutItem(std::string controlName) : Control(std::move(controlName)) {}

void CtlOutItem::AddItem(const std::string& caption, const std::string& field, bool group, int tag) {
  items_.push_back(Item{caption, field, group, tag});
}

void CtlOutItem::GoodsITEM(const std::string& alias) {
  static constexpr const char* kItems[11][2] = {
      {"系列", "Range"},   {"类别", "Category"}, {"年份", "Year"},          {"季节", "Season"},
      {"品牌", "Brand"},   {"款型", "Pattern"},  {"面料", "Material"},      {"授权", "Authorisation"},
      {"上货日期", "NewOld"}, {"性别", "Sex"},   {"吊牌价", "UnitPrice"}};
  // A non-empty alias prefixes each field, so alias "g" gives g.Range. All eleven items start in
  // the offered list (tag 1) and take part in grouping.
  for (const auto& item : kItems) AddItem(item[0], alias.empty() ? item[1] : alias + "." + item[1], true, 1);
}

void CtlOutItem::ShowItem() {
  ctlListMove1.fill("", {});
  // Items with tag 1 start in the offered list; any other tag starts them already selected.
  for (const Item& item : items_) (item.TAG == 1 ? ctlListMove1.lstAll : ctlListMove1.lstSelected).addItem(item.Caption);
}

const CtlOutItem::Item* CtlOutItem::find(const std::string& caption) const {
  // When captions repeat, the first item with that caption wins.
  for (const Item& item : items_)
    if (item.Caption == caption) return &item;
  return nullptr;
}

// Builds the list in selection order. Selecting 系列 then 品牌 with alias g gives "g.Range AS
// [系列],g.Brand AS [品牌]" and a count of 2; captions with no item are skipped and not counted.
std::string CtlOutItem::GetOutItem(int& count) const {
  std::string list;
  count = 0;
  for (const std::string& caption : ctlListMove1.lstSelected.items())
    if (const Item* item = find(caption)) {
      list += "," + item->Field + " AS [" + item->Caption + "]";
      ++count;
    }
  // Drops the leading comma; nothing selected gives empty text.
  return list.empty() ? list : list.substr(1);
}

std::string CtlOutItem::GetGroupItem() const {
  std::string list;
  for (const std::string& caption : ctlListMove1.lstSelected.items())
    if (const Item* item = find(caption); item && item->Group) list += "," + item->Field;
  return list.empty() ? list : list.substr(1);
}

}  // namespace vq
