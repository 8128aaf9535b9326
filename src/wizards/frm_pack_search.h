#pragma once
// frmPackSearch, the packing-list wizard of report type 80: warehouses and goods narrowed on the
// first two pages, packing and audit dates and the audit state on the third, output columns on
// the fourth. The statistics extract the packed (source) and split (destination) lines into two
// ## work tables with one column per size, sum each over the chosen columns and show the two
// results with a caption block of size names per size class.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wizards/filter_panels.h"
#include "wizards/memory_recordset.h"
#include "wizards/wizard_window.h"

namespace vq {

// The pieces of the packing-list statements, as the window's controls give them.
struct PackCriteria {
  enum class Audit { All, Posted, NotPosted };
  Audit audit = Audit::All;
  std::string warehouseTable, goodsTable;
  std::optional<std::pair<std::string, std::string>> packDates, postDates;  // "yyyy-mm-dd"
};

// The extraction of the packed lines (split: false) or of the split lines (true) into `table`,
// for n size columns.
std::string PackExtractionSql(bool split, const std::string& table, int n, const PackCriteria& c);

// The result statement over a work table for the chosen output list O and group list G.
std::string PackResultSql(const std::string& outputList, const std::string& groupList, const std::string& table, int n);

// The caption rows of a result: one per size class of the goods in `table`; size columns hold
// the size of that class (empty when it has none), other columns their own field name.
MemoryRecordset PackCaptionRecordset(db::Recordset& result, const std::string& table);


class frmPackSearch : public WizardWindow {
 public:
  frmPackSearch();

  CtlWarehouse CtlWarehouse1{"CtlWarehouse1"};
  CtlGoods CtlGoods1{"CtlGoods1"};
  Frame Frame1{"Frame1"};
  CheckBox chkPackDate{"chkPackDate"}, chkPostDate{"chkPostDate"};
  DatePicker dtpPackStartDate{"dtpPackStartDate"}, dtpPackEndDate{"dtpPackEndDate"}, dtpPostStartDate{"dtpPostStartDate"},
      dtpPostEndDate{"dtpPostEndDate"};
  Label Label1{"Label1"}, Label2{"Label2"}, Label3{"Label3"}, Label4{"Label4"}, Label5{"Label5"};
  OptionButton optAll{"optAll"}, optPost{"optPost"}, optPostNot{"optPostNot"};
  CtlOutItem CtlOutItem1{"CtlOutItem1"};
  CtlVsResult CtlVsResult1{"CtlVsResult1"}, CtlVsResult2{"CtlVsResult2"};

  // The two work tables and two selection tables, named at load.
  std::string warehouseTable, goodsTable, sourceTable, destinationTable;
  // The results and their caption rows, kept until the next run.
  std::unique_ptr<MemoryRecordset> packResult, splitResult, packCaptions, splitCaptions;

  void Form_Load() override;
  // The bar's statistics click (the bar has already shown the last page).
  void CtlWizard1_CmdCalculateClick();
  // A date picker loses the focus: the range stays in order.
  void datePickerLostFocus(DatePicker& picker);
  // Export of result panel 1 or 2 (through `exportResult`).
  void CtlVsResult_ExportClick(int panel);
  // Writes a result to a workbook: data, caption rows, title.
  std::function<void(MemoryRecordset& data, MemoryRecordset* captions, const std::string& title)> exportResult;

  void controlChanged(Control& c) override;
  std::vector<std::vector<OptionButton*>> optionGroups() override { return {{&optAll, &optPost, &optPostNot}}; }
  std::vector<PickPanel*> pickPanels() override { return {&CtlWarehouse1, &CtlGoods1}; }
  CtlOutItem* outItem() override { return &CtlOutItem1; }
  std::vector<CtlVsResult*> resultPanels() override { return {&CtlVsResult1, &CtlVsResult2}; }

  PackCriteria criteria() const;
  // The statements of the last run, in the order they ran (extractions and results).
  const std::vector<std::string>& statements() const { return statements_; }

 private:
  void fillResult(CtlVsResult& panel, const std::string& table, std::unique_ptr<MemoryRecordset>& result,
                  std::unique_ptr<MemoryRecordset>& captions, const std::string& output, const std::string& group, int n);
  std::vector<std::string> statements_;
};

}  // namespace vq
