// Loading and closing the query dialog, and the page layout of each report type.
#include "catalogue/output_catalogue.h"
#include "component/data_rights.h"
#include "component/database_routines.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "component/settings.h"
#include "component/utilities.h"
#include "search/selection_table_setup.h"
#include "search/condition_captions.h"
#include "search/frm_search.h"
#include "search/output_page.h"
#include "search/pickers.h"

namespace vq {
namespace {

// How a layout row treats chkSizeFields. Keep leaves it alone, Disabled and Enabled set only
// enabled, and Unchecked sets only value to 0.
enum class SizeRule { Keep, Disabled, Enabled, Unchecked };

// What a report type's layout does beyond pages, shop page mode and the size check box.
enum class Extra {
  None,
  CompanyPageByRights,  // the company page only for users with company rights set up
  HidePurchaseBoxes,    // no purchase-number lookup on the supplier page
  TransferShops,        // page 0 offers the receiving and sending shop lists
  SupplierFilter,       // page 6 filters suppliers
  CustomerFilter,       // page 6 filters customers
  StaffFilter,          // page 6 filters sales staff
  MemberFilter,         // page 6 filters VIP members
  NoAuditChoice,        // boxes: no audit-state choice
  BoxAdjustment,        // box adjustments: no posting range, audit choice, auditor or salesman
  MarketReport,         // market report: no auditor or salesman
};

// Each character of hide and show, minus '0', is an index into TabSel.pages. Hide is applied
// before show, so a digit in both strings ends visible. Mode becomes customerPageMode; "" matches
// neither "ONE" nor "TWO" in the pickers or selection-table setup.
struct LayoutRow {
  // The lookup scans every row without stopping, so a type listed in two rows takes the later one.
  std::initializer_list<int> types;
  const char* hide;  // page digits
  const char* show;
  const char* mode;  // customer page mode
  SizeRule size;
  Extra extra;
};

// One row per report-type group: pages hidden, pages shown, shop page mode, size check box.
const LayoutRow kLayout[] = {
    {{1, 21, 22, 36, 39, 290, 300, 400, 420, 1000, 1020, 1040}, "123", "", "ONE", SizeRule::Keep, Extra::None},
    {{430, 440}, "123", "4", "ONE", SizeRule::Keep, Extra::None},
    {{2, 20, 37, 38}, "023", "", "", SizeRule::Keep, Extra::None},
    {{3}, "012", "", "", SizeRule::Keep, Extra::CompanyPageByRights},
    {{310, 320}, "012", "", "", SizeRule::Keep, Extra::None},
    {{14, 19}, "02", "14", "", SizeRule::Keep, Extra::None},
    {{1010, 1030, 1050}, "012", "", "", SizeRule::Keep, Extra::HidePurchaseBoxes},
    {{4}, "02", "4", "", SizeRule::Keep, Extra::HidePurchaseBoxes},
    {{6}, "02", "", "", SizeRule::Keep, Extra::None},
    {{5, 7, 23, 24, 25, 26}, "23", "", "ONE", SizeRule::Keep, Extra::None},
    {{8, 12, 13, 90}, "013", "", "", SizeRule::Keep, Extra::None},
    {{9, 10, 11, 120}, "23", "", "ONE", SizeRule::Keep, Extra::None},
    {{16, 17, 18, 210}, "123", "", "TWO", SizeRule::Keep, Extra::TransferShops},
    {{27, 28, 29, 45, 46, 70, 71, 72, 73, 100}, "1235", "", "ONE", SizeRule::Keep, Extra::None},
    {{480, 490}, "01235", "", "ONE", SizeRule::Keep, Extra::None},
    {{47, 180, 190, 200}, "0125", "", "", SizeRule::Keep, Extra::None},
    {{30}, "01235", "6", "", SizeRule::Disabled, Extra::SupplierFilter},
    {{32}, "1235", "06", "", SizeRule::Disabled, Extra::CustomerFilter},
    {{31, 41}, "012356", "", "", SizeRule::Disabled, Extra::None},
    {{33}, "01235", "", "", SizeRule::Disabled, Extra::StaffFilter},
    {{34}, "1235", "", "", SizeRule::Disabled, Extra::MemberFilter},
    {{35}, "01236", "", "", SizeRule::Disabled, Extra::None},
    {{40, 42}, "1236", "", "ONE", SizeRule::Disabled, Extra::None},
    {{110}, "12356", "", "ONE", SizeRule::Disabled, Extra::None},
    {{130}, "023", "156", "ONE", SizeRule::Disabled, Extra::None},
    {{43, 44}, "123", "", "ONE", SizeRule::Keep, Extra::None},
    {{48}, "01236", "", "ONE", SizeRule::Disabled, Extra::None},
    {{49}, "01236", "", "", SizeRule::Disabled, Extra::None},
    {{50, 51, 140, 150, 160, 170, 220, 260, 270}, "123", "", "ONE", SizeRule::Disabled, Extra::None},
    {{175}, "023", "", "ONE", SizeRule::Disabled, Extra::None},
    {{178}, "0123", "4", "ONE", SizeRule::Disabled, Extra::None},
    {{52}, "23", "", "ONE", SizeRule::Enabled, Extra::None},
    {{53, 54, 55}, "023", "", "", SizeRule::Enabled, Extra::None},
    {{60}, "0123", "", "", SizeRule::Enabled, Extra::NoAuditChoice},
    {{280}, "1235", "", "ONE", SizeRule::Disabled, Extra::BoxAdjustment},
    {{450, 460, 470}, "012356", "", "", SizeRule::Disabled, Extra::None},
    {{500}, "1235", "06", "ONE", SizeRule::Unchecked, Extra::MarketReport},
    {{510, 520}, "012356", "", "", SizeRule::Unchecked, Extra::None},
};

// Only visibility changes; enabled state and contents are untouched.
void hide(std::initializer_list<Control*> controls) {
  for (Control* c : controls) c->visible = false;
}

}  // namespace

// Example: type 14 matches the row {14, 19}. Pages 0 and 2 are hidden, pages 1 and 4 are shown,
// the mode becomes "", and the size box is kept as it is.
void ApplyTypeLayout(frmSearch& f) {
  const int type = state().ReportType;
  // Page 4 starts hidden, so only a show string containing "4" or CompanyPageByRights can bring it
  // back.
  f.TabSel.pages[4].visible = false;
  const LayoutRow* row = nullptr;
  for (const LayoutRow& r : kLayout)
    for (int t : r.types)
      if (t == type) row = &r;
  if (!row) return;  // every page but the company page, no shop page mode
  // '3' selects pages[3]. Pages in neither string keep the visibility they already had.
  for (const char* p = row->hide; *p; ++p) f.TabSel.pages[*p - '0'].visible = false;
  for (const char* p = row->show; *p; ++p) f.TabSel.pages[*p - '0'].visible = true;
  f.customerPageMode = row->mode;
  switch (row->size) {
    case SizeRule::Disabled: f.chkSizeFields.enabled = false; break;
    case SizeRule::Enabled: f.chkSizeFields.enabled = true; break;
    // Unchecked leaves the enabled state as the form has it.
    case SizeRule::Unchecked: f.chkSizeFields.value = 0; break;
    case SizeRule::Keep: break;
  }
  // Only the staff and member filters use it.
  const Date today = Date::today();
  switch (row->extra) {
    case Extra::CompanyPageByRights:
      if (IsHaveCompanyRightSetting()) f.TabSel.pages[4].visible = true;
      break;
    case Extra::HidePurchaseBoxes:
      hide({&f.Label20, &f.Label21, &f.Label22, &f.TxtPurchaseID, &f.TxtPurchaseManual_ID, &f.TxtSupply_Abv});
      break;
    case Extra::TransferShops:
      f.frmConditons[0].visible = false;
      f.frmConditons[6].visible = true;
      break;
    case Extra::SupplierFilter:
      f.TabSel.pages[6].caption = "过滤条件";
      f.fraSupply.visible = true;
      break;
    case Extra::CustomerFilter:
      f.TabSel.pages[6].caption = "过滤条件";
      f.fraCustomer.visible = true;
      break;
    case Extra::StaffFilter:
      f.fraBuisnessMan.visible = true;
      // Indexes 0 and 1 are the work-date bounds and 2 and 3 the birth-date bounds, each 365 days
      // before or after today. The birth-month bounds run from January 1 to December 1 of the
      // current year.
      f.dtpWorkDate[0].setValue(today.addDays(-365));
      f.dtpBirthDate[2].setValue(today.addDays(-365));
      f.dtpWorkDate[1].setValue(today.addDays(365));
      f.dtpBirthDate[3].setValue(today.addDays(365));
      f.dtpBirthYear[2].setValue(today);
      f.dtpBirthYear[3].setValue(today);
      f.dtpBirthMonth[2].setValue(Date{today.year, 1, 1});
      f.dtpBirthMonth[3].setValue(Date{today.year, 12, 1});
      break;
    case Extra::MemberFilter:
      f.fraVIP.visible = true;
      // The member filter replaces condition frame 2.
      f.frmConditons[2].visible = false;
      // The member ranges use the same 365-day spans, with indexes 0 and 1 as the lower and upper
      // bounds. The expiry lower bound is today.
      f.dtpBegainDate[0].setValue(today.addDays(-365));
      f.dtpBirthDate[0].setValue(today.addDays(-365));
      f.dtpBegainDate[1].setValue(today.addDays(365));
      f.dtpExpiredate[1].setValue(today.addDays(365));
      f.dtpBirthDate[1].setValue(today.addDays(365));
      f.dtpExpiredate[0].setValue(today);
      f.dtpBirthYear[0].setValue(today);
      f.dtpBirthYear[1].setValue(today);
      f.dtpBirthMonth[0].setValue(Date{today.year, 1, 1});
      f.dtpBirthMonth[1].setValue(Date{today.year, 12, 1});
      break;
    case Extra::NoAuditChoice:
      hide({&f.Label1[3], &f.OptAuditflag[0], &f.OptAuditflag[1], &f.OptAuditflag[2]});
      break;
    case Extra::BoxAdjustment:
      hide({&f.chk_PostDate, &f.Label14, &f.DTPostDate[0], &f.DTPostDate[1], &f.Label15, &f.Label1[3], &f.OptAuditflag[0],
            &f.OptAuditflag[1], &f.OptAuditflag[2], &f.Label1[5], &f.cmbAuditer, &f.Label1[6], &f.cboSaleMan});
      break;
    case Extra::MarketReport:
      hide({&f.Label1[5], &f.cmbAuditer, &f.Label1[6], &f.cboSaleMan});
      break;
    case Extra::None:
      break;
  }
}

// step records progress, and ShowErrorBox receives it, so a failure names the step reached. loaded
// is set before the try, so it stays true even when loading fails.
void frmSearch::Form_Load() {
  QueryState& s = state();
  loaded = true;
  int step = 0;
  try {
    step = 1;
    // Reset first, then moved to the first visible page once the layout is known.
    TabSel.current = 0;
    step = 2;
    s.SizeGoodsSql.clear();
    step = 3;
    // TmpQuery holds the saved output-field selections. It must exist before LoadFieldSelection at
    // step 14.
    if (!TableExists("TmpQuery")) CreateSelectionStore();
    step = 4;
    SetConditionCaptions(*this);
    step = 5;
    // The layout must run before PrepareSelectionTables and FillPickers: both read page visibility
    // and customerPageMode, and would otherwise create tables and fill lists for the wrong pages.
    ApplyTypeLayout(*this);
    // The dialog opens on its first visible page.
    for (int p = 0; p < TabSel.count(); ++p)
      if (TabSel.pages[p].visible) {
        TabSel.current = p;
        break;
      }
    step = 6;
    PrepareSelectionTables(*this);
    step = 7;
    FillPickers(*this);
    step = 11;
    const int type = s.ReportType;
    // Items depend on type and Edition. Type 1 with Edition 0 and type 5 also select their first
    // entry; the others leave nothing chosen.
    if (type == 1) {
      if (s.Edition != 0) cboOrderType.setItems({"", "补货", "铺货", "买断"});
      else {
        cboOrderType.setItems({"期货"});
        cboOrderType.setListIndex(0);
      }
    } else if (type == 9) {
      cboOrderType.setItems({"", "期货", "补货", "铺货", "买断"});
    } else if (type == 5) {
      cboOrderType.setItems({"0->>不限定", "1->>生产单", "2->>配货单", "3->>仓库调出通知单"});
      cboOrderType.setListIndex(0);
    }
    // FillPickers fills only cboRegion for these types, so the group and mode combos and their
    // labels are hidden.
    if (type >= 42 && type <= 46) {
      Label1[0].caption = "隶属店铺";
      TabSel.pages[0].caption = "二级代理";
      hide({&Label2, &Label3, &cboGroup, &cbomathod});
    }
    if (type == 47 || type == 180 || type == 190 || type == 200)
      hide({&Label20, &Label21, &Label22, &TxtPurchaseID, &TxtPurchaseManual_ID, &TxtSupply_Abv});
    if (type == 480 || type == 490)
      hide({&Label20, &Label21, &Label22, &TxtPurchaseID, &TxtPurchaseManual_ID, &TxtSupply_Abv, &Label1[5], &Label1[6],
            &cmbAuditer, &cboSaleMan});
    // Other Edition values leave these boxes as the form has them. Later steps for types 27, 52,
    // 53, 4 and the step-18 list override this.
    if (s.Edition == 0) hide({&LblOther1, &txtOther1, &LblOther2, &txtOther2});
    else if (s.Edition == 1) LblOther1.visible = txtOther1.visible = LblOther2.visible = txtOther2.visible = true;
    const Date today = Date::today();
    // Each date range defaults to the first of the month through today.
    for (auto* range : {&DTDeliver, &DTOrderDate, &DTPostDate}) {
      (*range)[0].setValue(today.firstOfMonth());
      (*range)[1].setValue(today);
    }
    if (type == 27) {
      LblOther1.caption = "店铺编号";
      LblOther2.caption = "店铺简称";
      LblOther1.visible = txtOther1.visible = LblOther2.visible = txtOther2.visible = true;
    }
    step = 12;
    if (pageVisible(3)) FillSupplierList(ListSupply);
    step = 13;
    // A false result ends the load quietly. Field selection, caption, margins, the pos limit and
    // the Excel rule are then all skipped, with no error box.
    if (!Set_frmameOutputFields(ListOutPutFields)) return;
    step = 14;
    LoadFieldSelection(ListOutPutFields, ListSelOutPutFileds, chkSizeFields);
    step = 15;
    ComboClicked = false;
    step = 16;
    caption = "查询-" + s.ReportTitle;
    step = 17;
    txtCol.text = "2";
    // Column count and margins are set as text.
    txtLeft.text = txtRight.text = txtTop.text = txtBottom.text = "400";
    step = 18;
    // The listed types hide the extra boxes even if an earlier step showed them.
    switch (type) {
      case 50: case 51: case 54: case 55: case 140: case 150: case 160: case 170: case 175: case 178: case 220:
      case 260: case 270:
        hide({&LblOther1, &LblOther2, &txtOther1, &txtOther2});
    }
    step = 19;
    // Types 10 and 11 reuse Label1[6] and cboSaleMan for the delivery mode, read from Delivery.
    // Types 1, 3, 9 and 15 relabel the state options instead.
    if (type == 10 || type == 11) {
      FraInvType.visible = true;
      Label1[6].caption = "出货方式";
      SetComboSource(cboSaleMan, "Delivery", "Mode");
    } else if (type == 1 || type == 3 || type == 9 || type == 15) {
      FraInvType.visible = true;
      OptInvType[1].caption = "已完成";
      OptInvType[2].caption = "未完成";
      LblInv.caption = "完成标志";
    } else {
      FraInvType.visible = false;
    }
    step = 20;
    if (type == 21) {
      Label1[10].visible = CmbSaleType.visible = true;
      CmbSaleType.setItems({"", "销售", "退货", "赠送", "团购", "促销"});
    }
    step = 21;
    // For type 3, cboSaleMan lists purchase kinds.
    if (type == 3) SetComboQuery(cboSaleMan, "SELECT DISTINCT Kind FROM Purchase ORDER BY Kind");
    step = 22;
    if (type == 52 || type == 53 || (type == 4 && s.Edition == 0)) hide({&LblOther2, &txtOther2});
    step = 23;
    // In pos mode a positive DayBefore sets the earliest start date from the first ten characters
    // of ServerDate, or from today if those don't parse. Example: 30 gives server date minus 30
    // days. The date boxes are then checked and disabled, so the limited ranges always apply. Zero
    // or a negative value sets no limit.
    if (s.Para == "pos") {
      long days = optionNumber(GetOption("DayBefore"));
      if (days > 0) {
        auto server = Date::fromText(s.ServerDate.substr(0, 10));
        Date earliest = (server ? *server : Date::today()).addDays(-days);
        for (auto* range : {&DTDeliver, &DTOrderDate, &DTPostDate}) (*range)[0].setMinDate(earliest);
        for (CheckBox* box : {&chk_DeliverDate, &chk_OrderDate, &chk_PostDate}) {
          setChecked(*box, true);
          box->enabled = false;
        }
      }
    }
    step = 24;
    // Kept in QueryState as well as driving optOutputType[1].
    s.AllowToExcel = AllowToExcelRule();
    optOutputType[1].enabled = s.AllowToExcel;
    step = 25;
    CmbSex.setItems({" ", "男", "女"});
  } catch (...) {
    ShowErrorBox(std::current_exception(), "程序错误,请重试!", "错误", step);
  }
}

// A failed drop is swallowed, so loaded is always reset.
void frmSearch::Form_Unload() {
  try {
    DropSelectionTables();
  } catch (...) {
  }
  loaded = false;
}

// onClose runs after the tables are dropped and before Form_Unload resets loaded.
void frmSearch::cmdCancel_Click() {
  try {
    DropSelectionTables();
  } catch (...) {
  }
  if (onClose) onClose();
  Form_Unload();
}

}  // namespace vq
