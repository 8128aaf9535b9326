/*
 * Lists vouchers (代用劵) with their default, issuing and selling shops, payment mode, sale check and
 * operator. The user chooses default shops, payment modes and issuing shops in three pick panels,
 * which are written to ## tables, and sets the remaining conditions on page 3. A run fills the
 * three tables first, then builds the query, whose IN subselects read those tables. The result is
 * copied into memory for the grid and for export.
 */
#include "wizards/frm_token_coil.h"

#include <cstdlib>

#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/errors.h"
#include "component/query_state.h"

namespace vq {

// Reads a number from a text box; when no number parses, the value is 0. Example: " 12.5 " gives
// 12.5, "12abc" gives 12 (only the parsed prefix counts), "1e3" gives 1000, and "abc", "" or
// "0x10" give 0.
double NumberOfBox(const std::string& text) {
  const std::string t = trimmed(text);
  const char* start = t.c_str();
  char* end = nullptr;
  const double value = std::strtod(start, &end);
  // Hexadecimal, infinities and the like are not numbers a user types.
  if (end == start || t.find_first_of("xXnN") < static_cast<size_t>(end - start)) return 0;
  return value;
}

namespace {

// The number is written in the text form of the db layer, so it goes into the SQL as a literal.
std::string numberText(double value) { return db::Value::real(value).toText(); }

// Both ends are inclusive and come from the picker pair in index order 0 (from) and 1 (to).
std::string dateRange(const char* column, const std::array<DatePicker, 2>& pickers) {
  return std::string("     AND (A.") + column + " BETWEEN '" + quoted(pickers[0].value().text()) + "' AND '" +
         quoted(pickers[1].value().text()) + "')";
}

}  // namespace

frmTokenCoil::frmTokenCoil() {
  caption = "代用劵(订金)";
  SSTab1.pages = {"&1.缺省店铺", "&2.付款方式", "&3.发放店铺", "&4.其它条件", "&5.结果"};
  chkEmpty.caption = "显示为空的缺省店铺";
  // The box starts checked, so voucher rows without a default shop are listed by default.
  chkEmpty.value = 1;
  Frame1.caption = "申请日期限定:";
  lblTokenCoilID.caption = "代用卷号:";
  lblCheckID.caption = "核销单:";
  lblStatus.caption = "状    态:";
  optStatusALL.caption = "全部";
  optStatusALL.value = true;
  optStatusSale.caption = "已经消费";
  optStatusStock.caption = "未消费";
  optStatusDepose.caption = "作废";
  chkAmount.caption = "金额:";
  chkDiscount.caption = "折扣:";
  chkPostedDate.caption = "审核日期:";
  lblPosted.caption = "审核标志:";
  optAllPost.caption = "全部";
  optAllPost.value = true;
  optPosted.caption = "已审核";
  optPostNot.caption = "未审核";
  chkDeposeDate.caption = "作废日期:";
  lblDepose.caption = "作废标志:";
  optAllDepose.caption = "全部";
  optAllDepose.value = true;
  optDeposed.caption = "已作废";
  optDeposeNot.caption = "未作废";
  chkTakeEffectDt.caption = "生效日期:";
  chkLapseDate.caption = "失效日期:";
  chkInput_Date.caption = "建立日期:";

  // Pages: 0 default shops, 1 payment modes, 2 issuing shops, 3 other conditions, 4 result.
  placePanel(CtlCustomer1, 0);
  place(chkEmpty, 0);
  placePanel(CtlPayment1, 1);
  placePanel(CtlCustomer2, 2);
  for (Control* c : std::initializer_list<Control*>{
           &Frame1, &lblTokenCoilID, &txtTokenCoilID, &lblCheckID, &txtCheckID, &lblStatus, &optStatusALL,
           &optStatusSale, &optStatusStock, &optStatusDepose, &chkAmount, &txtAmount[0], &txtAmount[1], &chkDiscount,
           &txtDiscount[0], &txtDiscount[1], &chkPostedDate, &dtpPostedDate[0], &dtpPostedDate[1], &lblPosted,
           &optAllPost, &optPosted, &optPostNot, &chkDeposeDate, &dtpDeposeDate[0], &dtpDeposeDate[1], &lblDepose,
           &optAllDepose, &optDeposed, &optDeposeNot, &chkTakeEffectDt, &dtpTakeEffectDt[0], &dtpTakeEffectDt[1],
           &chkLapseDate, &dtpLapseDate[0], &dtpLapseDate[1], &chkInput_Date, &dtpInput_Date[0], &dtpInput_Date[1]})
    place(*c, 3);
  place(CtlVsResult1.CmdExport, 4, CtlVsResult1.name);
  place(CtlVsResult1.PB, 4, CtlVsResult1.name);
  for (Control* c : std::initializer_list<Control*>{&CtlWizard1.CmdPrev, &CtlWizard1.cmdNext, &CtlWizard1.CmdCalculate,
                                                    &CtlWizard1.cmdCancel, &CtlWizard1.CmdHelp})
    place(*c, -1, CtlWizard1.name);

  CtlWizard1.CmdCalculateClick = [this] { CtlWizard1_CmdCalculateClick(); };
  CtlVsResult1.ExportClick = [this] { CtlVsResult1_ExportClick(); };
}

void frmTokenCoil::Form_Load() {
  // Each panel gets the connection before InitControls, because it lists its rows through that
  // connection.
  for (PickPanel* panel : std::initializer_list<PickPanel*>{&CtlCustomer1, &CtlPayment1, &CtlCustomer2}) {
    panel->Connect = state().Conn;
    panel->InitControls();
  }
  // Names are assigned in order: default shops, issuing shops, payment modes.
  const std::vector<std::string> names = newTableNames(3);
  defaultShopTable = names[0];
  issuingShopTable = names[1];
  paymentTable = names[2];
  const Date server = Date::fromText(state().ServerDate).value_or(Date::today());
  for (DatePicker& p : dtpPostedDate) p.setValue(server);
  // These four ranges start one month before the server date and end on it; the posted-date pair
  // starts and ends on the server date.
  for (auto* range : {&dtpDeposeDate, &dtpTakeEffectDt, &dtpLapseDate, &dtpInput_Date}) {
    (*range)[0].setValue(MonthEarlier(server));
    (*range)[1].setValue(server);
  }
  SSTab1.current = 0;
  CtlWizard1.SetControl();
  loaded = true;
}

std::string frmTokenCoil::query() const {
  std::string q =
      " SELECT     A.TokenCoilID AS 代用卷号, A.Manual_ID AS 手工单号, A.PaymentID AS 付款方式编号, RP.PaymentName AS "
      "付款方式名称, A.Amount AS 金额, A.TakeEffectDt AS 生效日期, A.LapseDate AS 失效日期,"
      "     A.CustomerDefault AS 缺省店铺编号, Ct1.Abbrev AS 缺省店铺简称, A.Operator AS 建立人, A.Input_Date AS "
      "建立日期, A.Depose AS 作废,"
      "     A.DeposeDate AS 作废日期, A.DeposeOperator AS 作废人, A.Posted AS 审核, A.PostUser AS 审核人, "
      "A.PostedDate AS 审核日期, A.CheckID AS 核销单,"
      "     K.Customer_ID AS 销售店铺编号, Ct3.Abbrev AS 销售店铺简称, K.CheckDate AS 销售日期, K.Operator AS "
      "制单人编号, R1.UserName AS 制单人姓名,"
      "     A.Discount AS 折扣, A.SendCardCust AS 发放店铺编号, Ct2.Abbrev AS 发放店铺简称, A.Remarks AS 备注"
      " FROM TokenCoil AS A LEFT OUTER JOIN Customer AS Ct1 ON A.CustomerDefault = Ct1.Customer_id"
      "     LEFT OUTER JOIN [Check] K ON A.CheckID = K.CheckID"
      "     LEFT OUTER JOIN [Right] R1 WITH (NOLOCK) ON K.Operator = R1.UserNo"
      "     LEFT OUTER JOIN Customer AS Ct2 ON A.SendCardCust = Ct2.Customer_id"
      "     LEFT OUTER JOIN Customer AS Ct3 ON Ct3.Customer_id = K.Customer_ID"
      "     LEFT OUTER JOIN RetailPayment AS RP ON RP.PaymentID = A.PaymentID"
      " WHERE (1=1)";
  // Consumed means a check number is present and the voucher is not deposed. Unconsumed means no
  // check number and not deposed. Deposed ignores the check number.
  if (optStatusSale.value) q += "     AND (ISNULL(A.CheckID,'') <> '') AND (Depose = 0)";
  if (optStatusStock.value) q += "     AND (ISNULL(A.CheckID,'') = '') AND (Depose = 0)";
  if (optStatusDepose.value) q += "     AND (Depose = 1)";
  const bool empty = chkEmpty.checked();
  // With the box checked, the clause becomes "((... IN ...) OR (isnull(A.CustomerDefault,'') = '')
  // )", so a voucher with a null or empty default shop also passes. Without it, such vouchers
  // never match.
  q += std::string("     AND ") + (empty ? "(" : "") + "(A.CustomerDefault IN (SELECT Customer_id FROM " + defaultShopTable +
       "))";
  if (empty) q += "     OR (isnull(A.CustomerDefault,'') = '')  )";
  // Issuing shop and payment mode are always restricted to the chosen rows, so a voucher whose
  // value is NULL or not chosen never appears.
  q += "     AND (A.SendCardCust IN (SELECT Customer_id FROM " + issuingShopTable + "))";
  q += "     AND (A.PaymentID IN (SELECT PaymentID FROM " + paymentTable + "))";
  // Both ID boxes compare for exact equality and are applied only when the text is non-empty; the
  // text is not trimmed.
  if (!txtTokenCoilID.text.empty()) q += "     AND (A.TokenCoilID = '" + quoted(txtTokenCoilID.text) + "')";
  if (!txtCheckID.text.empty()) q += "     AND (A.CheckID = '" + quoted(txtCheckID.text) + "')";
  // Either bound that does not parse becomes 0, so "abc" to "100" filters 0 to 100.
  if (chkAmount.checked())
    q += "     AND (A.Amount BETWEEN " + numberText(NumberOfBox(txtAmount[0].text)) + " AND " +
         numberText(NumberOfBox(txtAmount[1].text)) + ")";
  if (chkDiscount.checked())
    q += "     AND (A.Discount BETWEEN " + numberText(NumberOfBox(txtDiscount[0].text)) + " AND " +
         numberText(NumberOfBox(txtDiscount[1].text)) + ")";
  if (chkPostedDate.checked()) q += dateRange("PostedDate", dtpPostedDate);
  // The audit and deposed options are independent of the status options, so combinations such as
  // status 已经消费 with 已作废 give no rows.
  if (optPosted.value) q += "     AND (A.Posted = 1)";
  if (optPostNot.value) q += "     AND (A.Posted = 0)";
  if (chkDeposeDate.checked()) q += dateRange("DeposeDate", dtpDeposeDate);
  if (optDeposed.value) q += "     AND (A.Depose  = 1)";
  if (optDeposeNot.value) q += "     AND (A.Depose  = 0)";
  if (chkTakeEffectDt.checked()) q += dateRange("TakeEffectDt", dtpTakeEffectDt);
  if (chkLapseDate.checked()) q += dateRange("LapseDate", dtpLapseDate);
  if (chkInput_Date.checked()) q += dateRange("Input_Date", dtpInput_Date);
  return q;
}

void frmTokenCoil::CtlWizard1_CmdCalculateClick() {
  busy(true);
  runStatistics(
      {defaultShopTable, issuingShopTable, paymentTable},
      [&] {
        // All three selection tables are filled before query() is built, because its IN subselects
        // read them.
        CtlCustomer1.GetCustomer(defaultShopTable);
        CtlVsResult1.Process();
        checkCancel();
        CtlPayment1.GetPayment(paymentTable);
        CtlVsResult1.Process();
        checkCancel();
        CtlCustomer2.GetCustomer(issuingShopTable);
        CtlVsResult1.Process();
        checkCancel();
        lastQuery_ = query();
        // The result is emptied before the query opens, so a failed run leaves it null and export
        // reports that there is no data.
        result.reset();
        {
          // The recordset is closed when this block ends; the rows live on in `result`.
          auto rs = state().conn().open(lastQuery_, db::CursorType::Static);
          result = std::make_unique<MemoryRecordset>(MemoryRecordset::readAll(*rs));
        }
        FillResultGridPlain(CtlVsResult1.FGrid(), *result);
        CtlVsResult1.setHaveData(result->recordCount() > 0);
        CtlVsResult1.Process();
      },
      [&] { result.reset(); },
      [](std::exception_ptr error) { ShowErrorBox(error, "程序错误,请重试!", "错误"); });
}

void frmTokenCoil::CtlVsResult1_ExportClick() {
  if (!result) {
    dialogs().message("没有数据,请重新统计!", "提示!", MessageIcon::Information, MessageButtons::Ok);
    return;
  }
  busy(true);
  try {
    result->moveFirst();
    // The export gets no caption rows and uses the window caption as its title.
    if (exportResult) exportResult(*result, nullptr, caption);
  } catch (...) {
    // The busy state is cleared before the exception is passed on.
    busy(false);
    throw;
  }
  busy(false);
}

}  // namespace vq
