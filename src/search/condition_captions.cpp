/*
 * Sets the captions, visibility and list contents of the search form's condition controls from the
 * current report type, using a compile-time table of rows. SetConditionCaptions first hides both
 * document-number boxes, reads state().ReportType, finds the single row whose types include it,
 * and applyRow hands each cell of that row to the helper for its fixed group of controls. Every
 * cell defaults to Keep or null, so a row changes only the controls it names and leaves the rest
 * in their current state. A static_assert rejects any type listed in two rows, so the lookup
 * cannot depend on row order.
 */
#include "search/condition_captions.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "component/query_state.h"
#include "component/utilities.h"
#include "search/pickers.h"

namespace vq {
namespace {

// --- Cells of the per-type table -----------------------------------------------------------------

// A date range: its check box, both pickers and the "从"/"到" labels.
struct RangeCell {
  // Keep changes nothing. Hidden hides the check box, both pickers and both labels. Captioned only
  // renames the check box. CaptionedWithoutLabels renames it, shows the pickers and hides the
  // labels.
  enum Kind : std::uint8_t { Keep, Hidden, Captioned, CaptionedWithoutLabels };
  // Defaulting to Keep means a row that omits first, second or third leaves that range exactly as
  // it was.
  Kind kind = Keep;
  // Read only by the two captioned kinds; the Keep and Hidden cells leave it null.
  const char* caption = nullptr;
};
// Has a null caption, so the check box text is not touched while the range is hidden.
constexpr RangeCell kRangeHidden{RangeCell::Hidden};
// Visibility is left alone, so a range that is already hidden stays hidden after it is renamed.
constexpr RangeCell range(const char* caption) { return {RangeCell::Captioned, caption}; }
// The range is used, but its pickers stand alone without the "从" and "到" labels.
constexpr RangeCell rangeWithoutLabels(const char* caption) { return {RangeCell::CaptionedWithoutLabels, caption}; }

// A document-number box: its label and text box. A caption renames the label whatever the
// visibility does.
struct BoxCell {
  // Keep leaves visibility alone. Hidden hides both controls, Shown shows both, and TextOnly shows
  // the text box while hiding the label.
  enum Kind : std::uint8_t { Keep, Hidden, Shown, TextOnly };
  Kind kind = Keep;
  // A null caption leaves the label text as designed; any non-null caption is applied before the
  // visibility switch.
  const char* caption = nullptr;
};
// Has the same effect as the reset SetConditionCaptions performs first, so it only documents the
// row's intent.
constexpr BoxCell kBoxHidden{BoxCell::Hidden};
// The text box shows without its label.
constexpr BoxCell kTextOnly{BoxCell::TextOnly};
// Shows both controls again, undoing the hide applied at the start of SetConditionCaptions.
constexpr BoxCell box(const char* caption) { return {BoxCell::Shown, caption}; }
// Renamed only: the box keeps its visibility (the edition rule of the load may show it later).
constexpr BoxCell renamed(const char* caption) { return {BoxCell::Keep, caption}; }
// The label gets the new text but stays hidden, because applyBox renames before it applies the
// kind.
constexpr BoxCell hiddenRenamed(const char* caption) { return {BoxCell::Hidden, caption}; }

// Tells applyShow what to do with a caption label and its combo.
enum class Show : std::uint8_t {
  Keep,
  Hidden,    // label and combo
  Shown,     // label and combo
  ListHidden  // the combo alone; its label stays
};

// The order-type choice: `Label1(4)` and the drop-down list `cboOrderType`.
struct OrderTypeCell {
  // Keep lets a row change the caption or the items while leaving both controls visible or hidden
  // as they were.
  Show show = Show::Keep;
  const char* caption = nullptr;
  bool cleared = false;                     // emptied before anything is added
  std::span<const char* const> items = {};  // appended in this order
  const char* query = nullptr;              // then an empty entry and the first column of each row
  // The unused slots stay 0; that never matches a live type, because type 0 has no row and so
  // never reaches applyOrderType.
  std::array<std::int16_t, 2> hiddenAfterFillFor = {};  // types of the row that fill the list, then hide it
};
// Hides the label and the list without adding anything to it.
constexpr OrderTypeCell kOrderTypeHidden{.show = Show::Hidden};

// The auditor or salesman choice: a label and a combo listing the distinct values of a column.
struct CodeComboCell {
  // Keep here lets rows such as type 3 or 5 rename the label only.
  Show show = Show::Keep;
  const char* caption = nullptr;
  // When table is non-null, table and column are passed to SetComboSource; a null table leaves the
  // combo's source unchanged.
  const char* table = nullptr;
  const char* column = nullptr;
};
constexpr CodeComboCell kComboHidden{.show = Show::Hidden};

struct CaptionRow {
  // The whole array is scanned and 0 is never matched, so a full row of nine types needs no
  // terminator. The fee-item group uses seven slots and the price-adjustment group uses all nine.
  std::array<std::int16_t, 9> types = {};  // 0 ends the list
  RangeCell first = {}, second = {}, third = {};
  BoxCell box1 = {}, box2 = {};
  // True hides Label1[3] and every OptAuditflag option. False does nothing, so it never shows them
  // again.
  bool auditHidden = false;
  OrderTypeCell orderType = {};
  CodeComboCell auditor = {}, salesman = {};
  // False leaves chkSizeFields untouched rather than re-enabling it.
  bool sizeOff = false;       // no size columns: `chkSizeFields` cleared and disabled
  bool printMark = false;     // `ChkPrintMark` offered
  // Hides the TabSel page at kPageGoods; only type 270 sets it.
  bool goodsPageHidden = false;
};

// --- Choice lists ----------------------------------------------------------------------------------

constexpr const char* kShifts[] = {"", "A", "B", "C", "D"};
// Together with cleared, this leaves the list holding exactly a blank entry followed by this one
// item.
constexpr const char* kCashOnly[] = {"", "现金"};
// Stored exactly so: digit, colon, three blanks, and the short words padded with blanks.
constexpr const char* kPurchaseStates[] = {"0:   在生产", "1:   库  存", "2:   出  货", "3:   空    ", "4:   全  部"};
// Matches kPurchaseStates except that it has no entry 3 with the blank word, so "全  部" is number 3
// here.
constexpr const char* kProductionStates[] = {"0:   在生产", "1:   库  存", "2:   出  货", "3:   全  部"};
// The result is appended without clearing, so for types 480 and 490 the payment ways follow
// whatever the list already held.
constexpr const char* kPayways = "SELECT DISTINCT Payway FROM DictPayway ORDER BY Payway";
// Its rows are added only after the list has been cleared, because that row sets cleared.
constexpr const char* kFeeItems = "select * from [DictFeeitem]";

// --- The table ---------------------------------------------------------------------------------------

// One row per group of report types; a type without a row keeps the design captions.
constexpr CaptionRow kCaptionRows[] = {
    {.types = {1, 7, 40, 110}},
    {.types = {2}, .second = range("申请日期"), .orderType = kOrderTypeHidden},
    {.types = {3}, .second = range("制单日期"), .orderType = kOrderTypeHidden, .salesman = {.caption = "性质"}},
    {.types = {4}, .first = range("收货日期"), .second = range("制单日期"), .box1 = box("收货单号"),
     .box2 = box("采购单号"), .orderType = {.show = Show::ListHidden}},
    {.types = {5}, .first = range("装箱日期"), .second = range("审核日期"), .third = kRangeHidden,
     .orderType = {.caption = "对应方式"}, .salesman = {.caption = "装箱人"}},
    {.types = {6}, .first = range("预计到货日期"), .second = range("制单日期"), .box1 = box("厂家到货通知号"),
     .orderType = {.show = Show::ListHidden}},
    {.types = {8}, .first = range("要求调拨日期"), .second = range("审核日期"), .third = kRangeHidden,
     .orderType = kOrderTypeHidden},
    {.types = {9}, .first = range("出货日期"), .second = range("审核日期"), .third = kRangeHidden,
     .box1 = box("订货单号"), .orderType = {.caption = "配货方式:"}},
    {.types = {10, 11}, .first = range("出货日期"), .second = range("审核日期"), .third = kRangeHidden,
     .box1 = box("订货单号"), .orderType = kOrderTypeHidden},
    {.types = {120}, .first = range("出货日期"), .second = kRangeHidden, .third = kRangeHidden, .box1 = kTextOnly,
     .auditHidden = true, .orderType = kOrderTypeHidden, .auditor = kComboHidden, .salesman = kComboHidden},
    {.types = {12}, .first = range("出货日期"), .second = range("审核日期"), .third = kRangeHidden,
     .box1 = box("调出通知"), .orderType = kOrderTypeHidden},
    {.types = {90}, .first = range("装箱日期"), .second = range("审核日期"), .third = kRangeHidden,
     .box1 = box("调出通知"), .orderType = kOrderTypeHidden},
    {.types = {13}, .first = range("收货日期"), .second = range("审核日期"), .third = kRangeHidden,
     .box1 = box("对应仓库调出"), .box2 = box("对应调出通知"), .orderType = kOrderTypeHidden},
    {.types = {14}, .first = range("预计退货日期"), .second = range("审核日期"), .third = kRangeHidden,
     .box1 = box("对应采购单"), .orderType = kOrderTypeHidden},
    {.types = {16}, .first = range("调入日期"), .second = range("审核日期"), .third = kRangeHidden,
     .box1 = box("对应调出单"), .box2 = box("对应调拨单"), .orderType = kOrderTypeHidden},
    {.types = {17}, .first = range("出货日期"), .second = range("审核日期"), .third = kRangeHidden,
     .box1 = box("调拨通知单"), .orderType = kOrderTypeHidden},
    {.types = {18}, .first = range("出货日期"), .second = range("制单日期"), .third = range("审核日期"),
     .orderType = kOrderTypeHidden},
    {.types = {19}, .first = range("退货日期"), .second = range("制单日期"), .third = range("审核日期"),
     .box1 = box("采购退货通知单"), .orderType = kOrderTypeHidden},
    {.types = {20, 22}, .first = range("开单日期"), .second = range("审核日期"), .third = kRangeHidden,
     .orderType = kOrderTypeHidden},
    {.types = {21}, .first = range("核销日期"), .second = range("审核日期"), .third = kRangeHidden,
     .orderType = {.show = Show::Shown, .caption = "班次:", .items = kShifts}},
    {.types = {23}, .first = range("收货日期"), .second = range("审核日期"), .third = kRangeHidden,
     .orderType = kOrderTypeHidden},
    {.types = {24, 26}, .first = range("退货日期"), .second = range("制单日期"), .third = range("审核日期"),
     .box1 = box("退货通知单"), .orderType = kOrderTypeHidden},
    {.types = {25}, .first = range("退货日期"), .second = range("制单日期"), .third = range("审核日期"),
     .orderType = kOrderTypeHidden},
    {.types = {27, 45, 47, 70}, .first = range("付款日期"), .second = range("审核日期"), .third = kRangeHidden,
     .orderType = {.caption = "付款方式", .cleared = true, .items = kCashOnly}, .sizeOff = true},
    // Appended to what the list holds, not refilled.
    {.types = {480, 490}, .first = range("单据日期"), .second = range("审核日期"), .third = kRangeHidden,
     .orderType = {.show = Show::Shown, .caption = "付款方式", .query = kPayways}, .sizeOff = true},
    // 190 and 200 load the fee items like the others, then offer no choice.
    {.types = {28, 29, 46, 71, 180, 190, 200}, .first = range("日期"), .second = kRangeHidden, .third = kRangeHidden,
     .orderType = {.caption = "费用项目", .cleared = true, .query = kFeeItems, .hiddenAfterFillFor = {190, 200}},
     .sizeOff = true},
    {.types = {100}, .first = range("申请日期"), .second = range("生效日期"), .third = range("失效日期"),
     .orderType = kOrderTypeHidden, .auditor = kComboHidden, .salesman = kComboHidden, .sizeOff = true},
    {.types = {210}, .first = range("调拨日期"), .second = range("审核日期"), .third = kRangeHidden, .box1 = kTextOnly,
     .orderType = kOrderTypeHidden},
    {.types = {36, 37}, .first = range("结存日期"), .second = kRangeHidden, .third = kRangeHidden, .box1 = kBoxHidden,
     .box2 = kBoxHidden, .auditHidden = true, .orderType = kOrderTypeHidden, .auditor = kComboHidden,
     .salesman = kComboHidden},
    {.types = {38, 39}, .first = range("盘点日期"), .second = range("审核日期"), .third = kRangeHidden,
     .box1 = kBoxHidden, .box2 = kBoxHidden, .orderType = kOrderTypeHidden, .auditor = kComboHidden,
     .salesman = kComboHidden},
    {.types = {130}, .first = kRangeHidden, .second = kRangeHidden, .third = kRangeHidden, .auditHidden = true,
     .orderType = kOrderTypeHidden, .auditor = {.caption = "仓位:", .table = "[DictLocation]", .column = "Location"},
     .salesman = kComboHidden},
    {.types = {43, 44}, .first = range("单据日期"), .second = range("审核日期"), .third = kRangeHidden,
     .box1 = hiddenRenamed("订货单号"), .orderType = kOrderTypeHidden},
    {.types = {50, 51, 140, 150, 160, 170, 175, 178, 220}, .first = range("调价日期:"), .second = range("生效日期:"),
     .third = kRangeHidden, .auditHidden = true, .orderType = kOrderTypeHidden, .auditor = kComboHidden,
     .salesman = kComboHidden},
    {.types = {260}, .first = range("调整日期:"), .second = range("生效日期:"), .third = range("失效日期:"),
     .auditHidden = true, .orderType = kOrderTypeHidden, .auditor = kComboHidden, .salesman = kComboHidden},
    {.types = {270}, .first = range("开单日期:"), .second = range("生效日期:"), .third = range("失效日期:"),
     .auditHidden = true, .orderType = kOrderTypeHidden, .auditor = kComboHidden, .salesman = kComboHidden,
     .goodsPageHidden = true},
    {.types = {52}, .first = range("建立日期:"), .second = kRangeHidden, .third = kRangeHidden,
     .box1 = renamed("采购单号:"), .box2 = kBoxHidden, .auditHidden = true,
     .orderType = {.caption = "状态:", .items = kPurchaseStates},
     .auditor = {.caption = "建立人:", .table = "[Right]", .column = "UserNo"},
     .salesman = {.caption = "配码类型:", .table = "DictBoxDetail", .column = "BoxType"}},
    {.types = {53}, .first = range("建立日期:"), .second = kRangeHidden, .third = kRangeHidden,
     .box1 = renamed("生产单号:"), .box2 = kBoxHidden, .auditHidden = true,
     .orderType = {.caption = "状态:", .items = kProductionStates},
     .auditor = {.caption = "建立人:", .table = "[Right]", .column = "UserNo"},
     .salesman = {.caption = "客户:", .table = "Prod", .column = "Client"}},
    {.types = {54}, .first = range("建立日期:"), .second = kRangeHidden, .third = kRangeHidden, .box2 = kBoxHidden,
     .auditHidden = true, .orderType = kOrderTypeHidden, .auditor = kComboHidden, .salesman = kComboHidden},
    {.types = {55}, .first = range("建立日期:"), .second = kRangeHidden, .third = kRangeHidden, .box2 = kBoxHidden,
     .auditHidden = true, .orderType = kOrderTypeHidden,
     .auditor = {.caption = "客户:", .table = "Prod", .column = "Client"}, .salesman = kComboHidden},
    {.types = {60}, .first = range("建立日期"), .second = range("修改日期"), .third = kRangeHidden, .box1 = kBoxHidden,
     .box2 = kBoxHidden, .orderType = kOrderTypeHidden, .auditor = kComboHidden, .salesman = kComboHidden,
     .printMark = true},
    {.types = {72, 73}, .first = range("日期"), .second = range("审核日期"), .third = kRangeHidden,
     .orderType = kOrderTypeHidden, .salesman = kComboHidden, .sizeOff = true},
    {.types = {1000}, .first = range("返仓日期"), .second = range("制单日期"), .third = range("审核日期"),
     .box1 = box("返仓单"), .orderType = kOrderTypeHidden},
    {.types = {1010}, .first = range("退厂日期"), .second = range("制单日期"), .third = range("审核日期"),
     .box1 = box("退厂单"), .orderType = kOrderTypeHidden},
    {.types = {1020}, .first = range("返回日期"), .second = range("制单日期"), .third = range("审核日期"),
     .box1 = box("维修返回单"), .orderType = kOrderTypeHidden},
    {.types = {1030}, .first = range("返仓日期"), .second = range("制单日期"), .third = range("审核日期"),
     .box1 = box("维修返仓单"), .orderType = kOrderTypeHidden},
    {.types = {1040}, .first = range("消帐日期"), .second = range("制单日期"), .third = range("审核日期"),
     .box1 = box("维修消帐单"), .orderType = kOrderTypeHidden},
    {.types = {1050}, .first = range("消帐日期"), .second = range("制单日期"), .third = range("审核日期"),
     .box1 = box("厂家消帐单"), .orderType = kOrderTypeHidden},
    {.types = {280}, .first = range("调货日期"), .second = range("制单日期"), .box1 = box("箱调换"),
     .orderType = kOrderTypeHidden},
    {.types = {290, 300, 310, 320}, .first = kRangeHidden, .second = range("取消日期"), .third = range("审核日期"),
     .orderType = kOrderTypeHidden},
    {.types = {500}, .first = kRangeHidden, .second = rangeWithoutLabels("单据日期"), .third = kRangeHidden,
     .auditHidden = true, .orderType = kOrderTypeHidden, .salesman = kComboHidden},
    {.types = {510, 520}, .first = kRangeHidden, .second = kRangeHidden, .third = kRangeHidden, .auditHidden = true,
     .orderType = kOrderTypeHidden, .salesman = kComboHidden},
};

// Type 0 is rejected first because unused slots in types are zero. For example, covers on the row
// {1, 7, 40, 110} gives true for 7 but false for 0.
constexpr bool covers(const CaptionRow& row, int type) {
  return type != 0 && std::find(row.types.begin(), row.types.end(), type) != row.types.end();
}

// A type belongs to one row at most, so the order of the rows never matters.
constexpr bool eachTypeInOneRow() {
  // Checks every listed type against every row at compile time. Any non-zero type is counted at
  // least once, in its own row, so the check fails only when a type is duplicated.
  for (const CaptionRow& row : kCaptionRows)
    for (std::int16_t type : row.types) {
      int rows = 0;
      for (const CaptionRow& other : kCaptionRows) rows += covers(other, type) ? 1 : 0;
      // Padding zeros give rows == 0 and are skipped by the type != 0 test; listing a type twice
      // in the same row still counts that row once.
      if (type != 0 && rows != 1) return false;
    }
  return true;
}
// Adding a type to a second row stops the build instead of letting find_if silently pick the
// earlier row.
static_assert(eachTypeInOneRow());

// --- The engine ----------------------------------------------------------------------------------

void applyRange(const RangeCell& cell, CheckBox& check, std::array<DatePicker, 2>& pickers, Label& from, Label& to) {
  // Each case returns on its own, so the kinds never combine; for example, Hidden does not rename
  // the check box.
  switch (cell.kind) {
    case RangeCell::Keep:
      return;
    case RangeCell::Hidden:
      // Hides all five controls, so neither the labels nor the pickers remain on the form without
      // their check box.
      check.visible = pickers[0].visible = pickers[1].visible = from.visible = to.visible = false;
      return;
    case RangeCell::Captioned:
      // Only the check box text changes; visibility is left as it was.
      check.caption = cell.caption;
      return;
    case RangeCell::CaptionedWithoutLabels:
      check.caption = cell.caption;
      // The pickers are shown explicitly even if they were hidden, but the check box's own
      // visibility is left as it was.
      pickers[0].visible = pickers[1].visible = true;
      from.visible = to.visible = false;
      return;
  }
}

void applyBox(const BoxCell& cell, Label& label, TextBox& text) {
  // Applied for every kind, Keep and Hidden included; this is how renamed and hiddenRenamed change
  // the text.
  if (cell.caption) label.caption = cell.caption;
  switch (cell.kind) {
    case BoxCell::Keep:
      return;
    case BoxCell::Hidden:
      label.visible = text.visible = false;
      return;
    case BoxCell::Shown:
      label.visible = text.visible = true;
      return;
    case BoxCell::TextOnly:
      // The label is hidden but keeps any caption just set, so the text box is shown alone.
      label.visible = false;
      text.visible = true;
      return;
  }
}

// Takes a plain Control for the combo, so both the ComboBox and the DataCombo controls go through
// the same path.
void applyShow(Show show, Label& label, Control& combo) {
  switch (show) {
    case Show::Keep:
      return;
    case Show::Hidden:
      label.visible = combo.visible = false;
      return;
    case Show::Shown:
      label.visible = combo.visible = true;
      return;
    case Show::ListHidden:
      // The label's visibility is untouched here, so its caption can stay on show above a hidden
      // list.
      combo.visible = false;
      return;
  }
}

// The steps run in this order: caption, optional query, optional clear, fixed items, fetched rows,
// visibility, and finally the per-type hide. Because the fill comes first, types 190 and 200 still
// load the fee items before the list is hidden.
void applyOrderType(const OrderTypeCell& cell, int type, Label& label, ComboBox& list) {
  if (cell.caption) label.caption = cell.caption;
  // Rows are read before the list is touched, so a failing query leaves it as it was.
  std::vector<std::string> fetched;
  if (cell.query) {
    // A temporary combo receives the query result, so the real list is changed only after the
    // query has run.
    ComboBox rows;
    FillComboFromSql(cell.query, rows, state().conn());
    fetched = rows.items();
  }
  // Clearing before adding means that for the fee-item row the list ends up holding only the
  // fetched rows.
  if (cell.cleared) list.clear();
  // items defaults to an empty span, so most rows add nothing at this step.
  for (const char* item : cell.items) list.addItem(item);
  for (std::string& item : fetched) list.addItem(std::move(item));
  applyShow(cell.show, label, list);
  // Runs after applyShow, so the hide wins over the row's show value. For type 190, show is Keep,
  // the list is filled, and then both the label and the list are hidden.
  if (std::find(cell.hiddenAfterFillFor.begin(), cell.hiddenAfterFillFor.end(), type) != cell.hiddenAfterFillFor.end())
    applyShow(Show::Hidden, label, list);
}

// The caption is set first, then the data source, then visibility. A hidden cell with no table
// only hides the controls.
void applyCodeCombo(const CodeComboCell& cell, Label& label, DataCombo& combo) {
  if (cell.caption) label.caption = cell.caption;
  if (cell.table) SetComboSource(combo, cell.table, cell.column);
  applyShow(cell.show, label, combo);
}

// Each argument list fixes which controls a cell drives: first goes to the deliver-date group,
// second to the order-date group, third to the post-date group, and box1 and box2 to the two
// "Other" label and text pairs.
void applyRow(const CaptionRow& row, int type, frmSearch& f) {
  applyRange(row.first, f.chk_DeliverDate, f.DTDeliver, f.Label8, f.Label9);
  applyRange(row.second, f.chk_OrderDate, f.DTOrderDate, f.Label10, f.Label11);
  applyRange(row.third, f.chk_PostDate, f.DTPostDate, f.Label14, f.Label15);
  applyBox(row.box1, f.LblOther1, f.txtOther1);
  applyBox(row.box2, f.LblOther2, f.txtOther2);
  // Both the Label1[3] caption and every OptAuditflag option are hidden together, so no option
  // button is left without its label.
  if (row.auditHidden) {
    f.Label1[3].visible = false;
    for (OptionButton& option : f.OptAuditflag) option.visible = false;
  }
  // Passes type so that hiddenAfterFillFor can be matched against the current report type.
  applyOrderType(row.orderType, type, f.Label1[4], f.cboOrderType);
  applyCodeCombo(row.auditor, f.Label1[5], f.cmbAuditer);
  applyCodeCombo(row.salesman, f.Label1[6], f.cboSaleMan);
  // Clearing the value before disabling it stops a previously ticked box from staying ticked while
  // it can no longer be changed.
  if (row.sizeOff) {
    f.chkSizeFields.value = 0;
    f.chkSizeFields.enabled = false;
  }
  if (row.printMark) {
    // Both the caption and the visibility are set here, for type 60 only.
    f.ChkPrintMark.caption = "打印箱唛";
    f.ChkPrintMark.visible = true;
  }
  // Only the goods page is hidden; the other TabSel pages are left as they are.
  if (row.goodsPageHidden) f.TabSel.pages[kPageGoods].visible = false;
}

}  // namespace

// Hides both document-number boxes on every call and then applies at most one row of the table to
// the form.
void SetConditionCaptions(frmSearch& form) {
  // The document-number boxes belong to a few types only; the rows that use them show them.
  applyBox(kBoxHidden, form.LblOther1, form.txtOther1);
  applyBox(kBoxHidden, form.LblOther2, form.txtOther2);

  // Read once, so every cell in the row is applied for the same type, including the
  // hiddenAfterFillFor check.
  const int type = state().ReportType;
  // Takes the first matching row; the static_assert guarantees there is at most one.
  auto row = std::find_if(std::begin(kCaptionRows), std::end(kCaptionRows),
                          [type](const CaptionRow& r) { return covers(r, type); });
  // A type with no row, such as 15, keeps the design captions, and only the box hiding above takes
  // effect. The row for 1, 7, 40 and 110 has all default cells, so for those types applyRow
  // changes nothing.
  if (row != std::end(kCaptionRows)) applyRow(*row, type, form);
}

}  // namespace vq
