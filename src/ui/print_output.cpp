// The desktop program's printed outputs: the printed report ("直接打印") and the box labels,
// laid out for the current printer's paper with a cancellable progress window, then shown in
// the print preview, modally, from which the user prints.
#include <QApplication>
#include <QProgressDialog>

#include "component/controls.h"
#include "component/query_state.h"
#include "component/window_outcome.h"
#include "output/box_labels.h"
#include "output/printed_report_layout.h"
#include "platform/print/qt_page_painter.h"
#include "ui/preview_window.h"

namespace ui {
namespace {

// A progress window that appears when the work takes longer than a moment; its cancel button
// stops the work at the next report.
class LayoutProgress {
 public:
  LayoutProgress(const QString& text, int maximum) : dialog_(text, "取消", 0, maximum) {
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setMinimumDuration(500);
  }
  bool report(int done, int maximum = -1) {
    if (maximum >= 0 && dialog_.maximum() != maximum) dialog_.setMaximum(maximum);
    dialog_.setValue(done);
    QApplication::processEvents();
    return !dialog_.wasCanceled();
  }

 private:
  QProgressDialog dialog_;
};

// The host learns whether the pages went to the printer or were only looked at.
void recordShown(bool printed) {
  vq::recordWindowOutcome(printed ? vq::WindowOutcome::Printed : vq::WindowOutcome::Previewed);
}

}  // namespace

void PreviewOutput::print(const vq::ReportRequest& request) {
  vq::PrintedReportInput input;
  input.sql = request.query;
  input.withSizeColumns = request.withSizes;
  input.sizeLineCount = request.classes;
  input.sizeColumnCount = request.sizes;
  input.title = request.title;
  input.chosenFields = chosenFields();
  input.paper = print::DefaultPrinterPaper();
  input.today = vq::Date::today().text();
  LayoutProgress progress("正在排版…", 100000);
  input.progress = [&progress](long long records) { return progress.report(static_cast<int>(records)); };
  std::optional<vq::PrintedReport> report = vq::ShowPrintedReport(input);
  if (!report) return;
  recordShown(print::ShowPrintPreview(report->pages, request.title));
}

void PreviewOutput::boxLabels(vq::frmSearch& form) {
  LayoutProgress progress("正在准备箱唛…", 0);
  std::optional<print::PageModel> labels =
      vq::PrintBoxLabels(form, print::DefaultPrinterPaper(), [&progress](int done, int boxes) { return progress.report(done, boxes); });
  if (!labels) return;
  recordShown(print::ShowPrintPreview(*labels, "打印箱唛"));
}

}  // namespace ui
