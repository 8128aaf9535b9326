#pragma once
// frmTokenCoil, the voucher (代用劵) wizard of report type 250: default shops, payment modes and
// issuing shops narrowed on the first three pages, voucher conditions on the fourth, one result
// grid on the fifth.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "wizards/filter_panels.h"
#include "wizards/memory_recordset.h"
#include "wizards/wizard_window.h"

namespace vq {

class frmTokenCoil : public WizardWindow {
 public:
  frmTokenCoil();

  CtlCustomer CtlCustomer1{"CtlCustomer1"};
  CheckBox chkEmpty{"chkEmpty"};
  CtlPayment CtlPayment1{"CtlPayment1"};
  CtlCustomer CtlCustomer2{"CtlCustomer2"};
  Frame Frame1{"Frame1"};
  Label lblTokenCoilID{"lblTokenCoilID"}, lblCheckID{"lblCheckID"}, lblStatus{"lblStatus"}, lblPosted{"lblPosted"},
      lblDepose{"lblDepose"};
  TextBox txtTokenCoilID{"txtTokenCoilID"}, txtCheckID{"txtCheckID"};
  OptionButton optStatusALL{"optStatusALL"}, optStatusSale{"optStatusSale"}, optStatusStock{"optStatusStock"},
      optStatusDepose{"optStatusDepose"};
  CheckBox chkAmount{"chkAmount"}, chkDiscount{"chkDiscount"};
  std::array<TextBox, 2> txtAmount{TextBox{"txtAmount", 0}, TextBox{"txtAmount", 1}};
  std::array<TextBox, 2> txtDiscount{TextBox{"txtDiscount", 0}, TextBox{"txtDiscount", 1}};
  CheckBox chkPostedDate{"chkPostedDate"}, chkDeposeDate{"chkDeposeDate"}, chkTakeEffectDt{"chkTakeEffectDt"},
      chkLapseDate{"chkLapseDate"}, chkInput_Date{"chkInput_Date"};
  std::array<DatePicker, 2> dtpPostedDate{DatePicker{"dtpPostedDate", 0}, DatePicker{"dtpPostedDate", 1}};
  std::array<DatePicker, 2> dtpDeposeDate{DatePicker{"dtpDeposeDate", 0}, DatePicker{"dtpDeposeDate", 1}};
  std::array<DatePicker, 2> dtpTakeEffectDt{DatePicker{"dtpTakeEffectDt", 0}, DatePicker{"dtpTakeEffectDt", 1}};
  std::array<DatePicker, 2> dtpLapseDate{DatePicker{"dtpLapseDate", 0}, DatePicker{"dtpLapseDate", 1}};
  std::array<DatePicker, 2> dtpInput_Date{DatePicker{"dtpInput_Date", 0}, DatePicker{"dtpInput_Date", 1}};
  OptionButton optAllPost{"optAllPost"}, optPosted{"optPosted"}, optPostNot{"optPostNot"};
  OptionButton optAllDepose{"optAllDepose"}, optDeposed{"optDeposed"}, optDeposeNot{"optDeposeNot"};
  CtlVsResult CtlVsResult1{"CtlVsResult1"};

  // The selection tables of default shops, issuing shops and payment modes, named at load.
  std::string defaultShopTable, issuingShopTable, paymentTable;
  std::unique_ptr<MemoryRecordset> result;

  void Form_Load() override;
  void CtlWizard1_CmdCalculateClick();
  void CtlVsResult1_ExportClick();
  std::function<void(MemoryRecordset& data, MemoryRecordset* captions, const std::string& title)> exportResult;

  std::vector<std::vector<OptionButton*>> optionGroups() override {
    return {{&optStatusALL, &optStatusSale, &optStatusStock, &optStatusDepose},
            {&optAllPost, &optPosted, &optPostNot},
            {&optAllDepose, &optDeposed, &optDeposeNot}};
  }
  std::vector<PickPanel*> pickPanels() override { return {&CtlCustomer1, &CtlPayment1, &CtlCustomer2}; }
  std::vector<CtlVsResult*> resultPanels() override { return {&CtlVsResult1}; }

  // The voucher query for the controls as they stand.
  std::string query() const;
  const std::string& lastQuery() const { return lastQuery_; }

 private:
  std::string lastQuery_;
};

// A number box read as a number: its leading number, 0 when it does not start with one.
double NumberOfBox(const std::string& text);

}  // namespace vq
