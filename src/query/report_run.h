#pragma once
// The report run: a confirmed query dialog becomes one report query, handed to the chosen
// output. Each output runs the query itself; nothing is stored.
#include <string>

#include "search/frm_search.h"

namespace vq {

// What an output needs to show a report.
struct ReportRequest {
  std::string query;       // the final statement
  bool withSizes = false;  // one quantity column per size position
  int classes = 0;         // size classes among the report's goods (header rows of the preview)
  int sizes = 0;           // size positions S1 … Sn
  std::string title;       // the output title
};

// The outputs a run can end in, as the dialog's output page offers them. The desktop program
// implements them with the preview window, the workbook and the printed report; the velquist
// command with text outputs.
class ReportOutput {
 public:
  virtual ~ReportOutput() = default;
  virtual void preview(const ReportRequest& request) = 0;
  virtual void excel(const ReportRequest& request) = 0;
  virtual void print(const ReportRequest& request) = 0;
  // The box labels of type 60 ("打印箱唛" ticked): the confirm step hands the dialog over
  // instead of running a report. An output that prints no labels ignores it.
  virtual void boxLabels(frmSearch& form) {}
};

// The report query and what the outputs need, built from the dialog (size decision, the
// goods-number check, the builder of the type, goods joins, GROUP BY / ORDER BY, franchise
// check tables, the output title). Returns false, after the "没有相关数据" message, when sizes
// are on and no row matches, and false without a message when the type builds no query.
// Writes SizeGoodsSql and SortFieldsA. Errors are re-raised with "ShowReport" in the source.
bool PrepareReport(frmSearch& form, ReportRequest& request);

// PrepareReport, then the output chosen on the dialog's output page.
void ShowReport(frmSearch& form, ReportOutput& output);

// The confirm button: with "打印箱唛" ticked, the box labels (an error shows the error box);
// otherwise the output request of QueryState from the dialog's pages, the command
// time-out raised to 3600 seconds for the run and restored afterwards, and the report run; an
// error shows the error box. Nothing happens but a message when no output field is chosen.
void ConfirmReport(frmSearch& form, ReportOutput& output);

// The number of distinct size classes of the goods SizeGoodsSql reads (all size classes when
// it is empty); 0 when there is none.
int CountSizeClasses();

// The query the type's builder makes from "Select " + FieldList. A type without a builder
// (15, or any value outside the report-type table) raises error 5 naming the type.
std::string BuildTypeQuery(frmSearch& form, bool withSizes, const std::string& selectText);

}  // namespace vq
