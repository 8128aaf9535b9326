/*
 * Fills the query dialog's filter combos and pick lists from the shared connection in state(), and
 * refills a list whenever one of its filter combos changes. FillPickers runs at load, page by
 * page, according to the page visibility and customerPageMode that the layout has already set.
 * Each filter combo is filled before the list that reads its text. The combo events route through
 * RefillForCombo, which refills the narrowed list and empties its chosen list. ComboClicked, which
 * the focus and click events share, keeps a click followed by a focus loss from refilling twice.
 */
#include "search/pickers.h"

#include "component/data_rights.h"
#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "component/utilities.h"
#include "search/ctl_list_move.h"

namespace vq {
namespace {

// Types 42 to 46 list second-level customers under a first-level shop on page 0.
bool secondLevel(int type) { return type >= 42 && type <= 46; }

// Replaces all items with ListLines(query). The first entry becomes current only when the list is
// non-empty, so an empty result never gets an index set.
void fillLines(ListControl& list, const std::string& query) {
  list.setItems(ListLines(query));
  if (list.listCount() > 0) list.setListIndex(0);
}

}  // namespace

// Condition is pasted in verbatim as a full SQL predicate, and an empty one adds no WHERE.
// Example: ("DictRegion", "Region") gives "SELECT DISTINCT Region FROM DictRegion order by
// Region".
void SetComboSource(DataCombo& combo, const std::string& table, const std::string& column, const std::string& condition) {
  std::string sql = "SELECT DISTINCT " + column + " FROM " + table;
  if (!condition.empty()) sql += " WHERE " + condition + " ";
  sql += " order by " + column;
  SetComboQuery(combo, sql);
}

// listField is the first column's name, or empty when the recordset is closed or has no fields; a
// closed recordset yields an empty list. rowSource keeps the statement itself.
void SetComboQuery(DataCombo& combo, const std::string& query) {
  auto rs = state().conn().open(query);
  std::vector<std::string> values;
  combo.listField = rs->isOpen() && rs->fieldCount() > 0 ? rs->fieldName(0) : "";
  for (; rs->isOpen() && !rs->eof(); rs->moveNext()) values.push_back(rs->field(0).toText());
  combo.rowSource = query;
  // Read before setItems and written back after it, so a refill never changes what the combo
  // shows.
  std::string typed = combo.text();
  combo.setItems(std::move(values));
  combo.setText(typed);  // the text stays what the user typed or chose
}

// "WHERE 1=1" lets every filter be appended as " AND …". Customer_ID is converted to char(12),
// which pads each code to 12 characters. Example: region " North " with the rest blank adds " AND
// Region = 'North' " before the rights text and the ORDER BY.
std::string ShopListQuery(const std::string& region, const std::string& group, const std::string& mode,
                          const std::string& province, const std::string& city, const std::string& legalPerson,
                          const std::string& category) {
  const QueryState& s = state();
  std::string sql = "SELECT CONVERT(char(12),Customer_ID) As Customer_ID,Customer_Na FROM Customer WHERE 1=1 ";
  // Each head ends with the opening quote, so the lambda adds the value and the closing quote. A
  // blank or all-space value adds nothing.
  auto piece = [&](const char* head, const std::string& value) {
    if (!trimmed(value).empty()) sql += std::string(head) + quoted(trimmed(value)) + "' ";
  };
  piece(" AND Province = '", province);
  piece(" AND City = '", city);
  piece(" AND FictitiousPerson = '", legalPerson);
  piece(" AND [Sort] = '", category);
  piece(" AND Region = '", region);
  piece(" and [Group] ='", group);
  piece(" and Mathod ='", mode);
  // The mode restriction needs JudgeMathod and is never applied to type 22. Non-league users of
  // types outside the listed six get no mode restriction.
  if (s.JudgeMathod && s.ReportType != 22) {
    // Franchise users see franchise and agency shops; the shop-level reports of own shops see
    // own and counter shops.
    if (s.IsLeague) sql += " And (Mathod Like '%加盟%' OR Mathod Like '%代理%') ";
    else if (s.ReportType == 16 || s.ReportType == 17 || s.ReportType == 21 || s.ReportType == 23 ||
             s.ReportType == 26 || s.ReportType == 39)
      sql += " And Mathod IN ('自营', '专柜')";
  }
  // CustomerListRights is appended as it stands, after every filter and before ORDER BY.
  sql += CustomerListRights();
  return sql + " ORDER BY Customer_ID ";
}

void FillShopList(ListBox& list, const std::string& region, const std::string& group, const std::string& mode,
                  const std::string& province, const std::string& city, const std::string& legalPerson,
                  const std::string& category) {
  fillLines(list, ShopListQuery(region, group, mode, province, city, legalPerson, category));
}

void FillWarehouseList(ListBox& list, const std::string& region) { fillLines(list, WarehouseListQuery(region)); }
void FillSecCustomerList(ListBox& list, const std::string& shop) { fillLines(list, SecCustomerListQuery(shop)); }
void FillSupplierList(ListBox& list) { fillLines(list, SupplierListQuery()); }

// order[i] is the field that cmbProduct[i] feeds. Index 11 is the supplier number, and indexes 0
// to 10 follow kSources in FillPickers, so the two orders must change together.
void FillGoodsList(frmSearch& f) {
  GoodsFilters g;
  std::string* order[] = {&g.range, &g.category, &g.year, &g.season, &g.brand, &g.pattern, &g.material, &g.item,
                          &g.authorisation, &g.newOld, &g.sex, &g.supplyNo};
  // Blank combos pass empty strings into GoodsListQuery.
  for (int i = 0; i < 12; ++i) *order[i] = trimmed(f.cmbProduct[i].text());
  fillLines(f.ListProduct, GoodsListQuery(g));
}

namespace {

// Used both at load and on a filter change, so both read the same seven page-0 combos.
void fillShopsOne(frmSearch& f) {
  FillShopList(f.ListCust, f.cboRegion.text(), f.cboGroup.text(), f.cbomathod.text(), f.CboProvince.text(),
               f.CboCity.text(), f.CboFictitiousPerson.text(), f.CboSort.text());
}

// League users get a restriction to two mode values. Everyone else gets "", so SetComboSource adds
// no WHERE.
std::string modeCondition() { return state().IsLeague ? " Mathod IN ('加盟','代理') " : ""; }

}  // namespace

// The customer filter frame's combos are filled for every type. The page-0 branches are exclusive:
// second-level types come first, then types 32 and 34 or the visible mode "ONE", then mode "TWO".
void FillPickers(frmSearch& f) {
  const QueryState& s = state();
  // The fixed lists of the customer filter frame.
  FillComboFromSql("SELECT DISTINCT Region FROM Customer ORDER BY Region", f.CmbRegion, s.conn());
  FillComboFromSql("SELECT DISTINCT [Group] FROM Customer ORDER BY [Group]", f.CmbGroup, s.conn());
  // The leading " " entry lets the mode be left unrestricted.
  f.CmbMathod.setItems({" ", "自营", "专柜", "批发", "加盟", "代理"});

  // Page 0.
  if (secondLevel(s.ReportType)) {
    // For second-level types this combo lists the franchise and agency shop codes rather than
    // regions. Its text then selects the first-level shop.
    SetComboSource(f.cboRegion, "Customer", "Customer_ID", "Mathod Like '%加盟%' OR Mathod Like '%代理%' ");
    // Reads the text that SetComboQuery put back after the refill.
    FillSecCustomerList(f.ListCust, trimmed(f.cboRegion.text()));
  } else if (s.ReportType == 32 || s.ReportType == 34 || (f.pageVisible(0) && f.customerPageMode == "ONE")) {
    SetComboSource(f.CboProvince, "DictProvince", "Province");
    SetComboSource(f.CboCity, "DictCity", "City");
    SetComboSource(f.CboFictitiousPerson, "DictFictitiousPerson", "FictitiousPerson");
    SetComboSource(f.CboSort, "DictSort", "Sort");
    SetComboSource(f.cboRegion, "DictRegion", "Region");
    SetComboSource(f.cboGroup, "DictGroup", "[Group]");
    SetComboSource(f.cbomathod, "DictMathod", "Mathod", modeCondition());
    fillShopsOne(f);
  } else if (f.pageVisible(0) && f.customerPageMode == "TWO") {
    SetComboSource(f.cmbArea11, "DictRegion", "Region");
    SetComboSource(f.cmbGroup11, "DictGroup", "[Group]");
    SetComboSource(f.cmbMathod11, "DictMathod", "Mathod", modeCondition());
    // Province, city, legal person and category are passed empty, so these lists filter only by
    // region, group and mode.
    FillShopList(f.ListShopTin, f.cmbArea11.text(), f.cmbGroup11.text(), f.cmbMathod11.text(), "", "", "", "");
    SetComboSource(f.cmbArea12, "DictRegion", "Region");
    SetComboSource(f.cmbGroup12, "DictGroup", "[Group]");
    SetComboSource(f.cmbMathod12, "DictMathod", "Mathod", modeCondition());
    FillShopList(f.ListShopTout, f.cmbArea12.text(), f.cmbGroup12.text(), f.cmbMathod12.text(), "", "", "", "");
  }
  // Pages 1 and 2.
  if (f.pageVisible(1)) {
    SetComboSource(f.CboWHregion, "DictRegion", "Region");
    FillWarehouseList(f.ListWareHouse, trimmed(f.CboWHregion.text()));
  }
  if (f.pageVisible(2)) {
    SetComboSource(f.DbowhArea, "DictRegion", "Region");
    FillWarehouseList(f.ListWareHouse2, trimmed(f.DbowhArea.text()));
  }
  // Page 4.
  if (f.pageVisible(4)) f.ctlCompany->fill(CompanyListCaption(), CompanyListLines());
  // Page 5.
  if (f.pageVisible(5)) {
    // Row i fills cmbProduct[i]. NewOld comes from Goods itself rather than from a dictionary
    // table.
    static constexpr const char* kSources[][2] = {{"DictRange", "Range"},     {"DictCategory", "Category"},
                                                  {"DictYear", "[Year]"},     {"DictSeason", "Season"},
                                                  {"DictBrand", "Brand"},     {"DictPattern", "Pattern"},
                                                  {"DictMaterial", "Material"}, {"DictItem", "Item"},
                                                  {"DictAuthorisation", "Authorisation"}, {"Goods", "NewOld"},
                                                  {"DictSex", "Sex"}};
    for (int i = 0; i < 11; ++i) SetComboSource(f.cmbProduct[i], kSources[i][0], kSources[i][1]);
    // Joins the number and abbreviation with '|', which comboClick splits back apart.
    SetComboQuery(f.cmbProduct[11], "SELECT Supply_No + '|' + Supply_Abv AS Supply_No FROM Supply ORDER BY Supply_No");
    GoodsFilters none;
    // The initial goods list comes from a default-constructed GoodsFilters, not from the combos'
    // texts.
    fillLines(f.ListProduct, GoodsListQuery(none));
  }
}

// Matches the combo by address. Because cboRegion appears in the first two branches, the
// second-level test comes first: for types 42 to 46 it refills second-level customers. Every
// refill empties its chosen list, so chosen entries never outlive the list they were picked from.
void RefillForCombo(frmSearch& f, DataCombo& c) {
  auto is = [&](std::initializer_list<const DataCombo*> set) {
    for (const DataCombo* x : set)
      if (x == &c) return true;
    return false;
  };
  if (&c == &f.cboRegion && secondLevel(state().ReportType)) {
    FillSecCustomerList(f.ListCust, trimmed(c.text()));
    f.listSelCust.clear();
  } else if (is({&f.cboRegion, &f.cboGroup, &f.cbomathod, &f.CboProvince, &f.CboCity, &f.CboFictitiousPerson, &f.CboSort})) {
    fillShopsOne(f);
    f.listSelCust.clear();
  } else if (is({&f.cmbArea11, &f.cmbGroup11, &f.cmbMathod11})) {
    FillShopList(f.ListShopTin, f.cmbArea11.text(), f.cmbGroup11.text(), f.cmbMathod11.text(), "", "", "", "");
    f.ListShopTinSel.clear();
  } else if (is({&f.cmbArea12, &f.cmbGroup12, &f.cmbMathod12})) {
    FillShopList(f.ListShopTout, f.cmbArea12.text(), f.cmbGroup12.text(), f.cmbMathod12.text(), "", "", "", "");
    f.ListShopToutSel.clear();
  } else if (&c == &f.CboWHregion) {
    FillWarehouseList(f.ListWareHouse, trimmed(c.text()));
    f.ListSelWareHouse.clear();
  } else if (&c == &f.DbowhArea) {
    FillWarehouseList(f.ListWareHouse2, trimmed(c.text()));
    // The transfer warehouse list feeds two chosen lists, and both are emptied.
    f.ListTout.clear();
    f.ListTin.clear();
  } else {
    // Any of the 12 goods combos rebuilds the goods list from all 12 texts. A combo that matches
    // no branch refills nothing.
    for (int i = 0; i < 12; ++i) {
      if (&c != &f.cmbProduct[i]) continue;
      FillGoodsList(f);
      f.ListSelProduct.clear();
    }
  }
}

// --- Events of the pickers ------------------------------------------------------------------

void frmSearch::comboGotFocus(DataCombo&) { ComboClicked = false; }

// Sequence: GotFocus clears ComboClicked, Click sets it and refills, and LostFocus then skips its
// refill. Without the flag a pick would run the query twice.
void frmSearch::comboClick(DataCombo& combo) {
  ComboClicked = true;
  if (&combo == &cmbProduct[11]) {
    // A supplier entry reads "number|abbreviation": only the number filters the goods.
    const std::string& t = combo.text();
    // The loop counts UTF-8 characters before the bar: only continuation bytes (10xxxxxx) are
    // skipped. For "S001|Abv" the count is 4, and that count goes to LeftBytes.
    size_t bar = t.find('|');
    if (bar != std::string::npos) {
      int charsBefore = 0;
      for (size_t i = 0; i < bar; ++i)
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) ++charsBefore;
      combo.setText(trimmed(LeftBytes(t, charsBefore)));
    }
  }
  RefillForCombo(*this, combo);
}

void frmSearch::comboLostFocus(DataCombo& combo) {
  // Refills only when no click happened since focus, i.e. when the text was typed.
  if (!ComboClicked) RefillForCombo(*this, combo);
}

// Case-insensitive prefix search that lowercases byte by byte with tolower. With two or more
// characters the search starts at the current entry (max turns -1 into 0), so typing more refines
// forward from the last match. With zero or one character it starts at entry 0, and an empty text
// matches the first entry.
void frmSearch::txtFind_KeyUp() {
  std::string f = trimmed(txtFind.text);
  int start = f.size() > 1 ? std::max(0, ListProduct.listIndex()) : 0;
  int found = -1;
  std::string lowerF;
  for (char c : f) lowerF += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int i = start; i < ListProduct.listCount() && found < 0; ++i) {
    std::string entry = trimmed(ListProduct.list(i));
    // An entry shorter than the text gives a shorter head, so it cannot match.
    std::string head = entry.substr(0, lowerF.size());
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head == lowerF) found = i;
  }
  // The entry found is the one ">" moves: the entry selected at load and those matched while
  // the number was typed are no longer selected.
  for (int i = 0; i < ListProduct.listCount(); ++i)
    if (ListProduct.selected(i)) ListProduct.setSelected(i, false);
  // -1 when nothing matches, leaving no current entry.
  ListProduct.setListIndex(found);
}

// An empty number clears both boxes without querying.
void frmSearch::TxtPurchaseID_LostFocus() {
  std::string id = trimmed(TxtPurchaseID.text);
  if (id.empty()) {
    TxtPurchaseManual_ID.text.clear();
    TxtSupply_Abv.text.clear();
    return;
  }
  try {
    // isNull turns a missing manual number into ''.
    auto rs = state().conn().open(
        " select manual_ID=isNull(Manual_Id,''),Supply_na=IsNull(supply_na,'')  from purchase,supply where "
        "purchase.Supply_no=Supply.Supply_NO and Purchase_ID='" + quoted(id) + "'");
    // A closed or empty result shows the message and clears the manual number.
    if (!rs->isOpen() || rs->eof()) {
      dialogs().message("没有这个采购单号！", "提示", MessageIcon::Information, MessageButtons::Ok);
      TxtPurchaseManual_ID.text.clear();
    } else {
      TxtPurchaseManual_ID.text = rs->field(0).toText();
    }
    // The abbreviation box is cleared whether or not the purchase was found.
    TxtSupply_Abv.text.clear();
  } catch (...) {
    // Any failure of the lookup is reported in an error box instead of propagating.
    ShowErrorBox(std::current_exception(), "程序错误,请重试!", "错误");
  }
}

}  // namespace vq
