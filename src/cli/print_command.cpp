// velquist report --output pdf | print-layout: the printed report (or, with "打印箱唛"
// ticked on type 60, the box labels) laid out for a paper named on the command line, written
// to a PDF file or described as name<TAB>value lines.
#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/commands.h"
#include "cli/dialog_host.h"
#include "cli/terminal_progress.h"
#include "cli/tsv.h"
#include "component/controls.h"
#include "component/query_state.h"
#include "output/box_labels.h"
#include "output/printed_report_layout.h"
#include "platform/fs/atomic_file.h"
#include "platform/print/qt_page_painter.h"
#include "query/report_run.h"

namespace cli {
namespace {

std::string escaped(const std::string& text) { return tsvField(db::Value::text(text)); }

void writeLayout(const vq::PrintedReport& report, std::ostream& out) {
  out << "PaperWidth\t" << report.paperWidth << "\n";
  out << "ReportWidth\t" << report.reportWidth << "\n";
  out << "CharLimit\t" << report.charLimit << "\n";
  out << "L\t" << report.lines << "\n";
  for (size_t i = 0; i < report.columns.size(); ++i) {
    const vq::PrintedColumn& c = report.columns[i];
    out << "column\t" << i << "\t" << escaped(c.caption) << "\t" << c.dataWidth << "\t" << c.headerWidth << "\t"
        << c.extra << "\t" << c.width << "\n";
  }
  for (const vq::PrintedCaption& c : report.captions)
    out << "caption\t" << c.k << "\t" << c.top << "\t" << c.height << "\t" << escaped(c.text) << "\n";
  out << "DetailHeight\t" << report.detailHeight << "\n";
  out << "PageHeaderHeight\t" << report.pageHeaderHeight << "\n";
  out << "Pages\t" << report.pages.pages.size() << "\n";
  out << "DataQuery\t" << escaped(report.dataQuery) << "\n";
}

// QPainter needs an application object; the command draws off screen, display or not.
void ensureGuiApplication() {
  if (QCoreApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "velquist";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives as long as the process
}

// The PDF is drawn into the temporary file beside the target; the caller puts it in place
// when the run succeeded.
bool writePdfFile(const print::PageModel& model, vq::fs::AtomicFile& file, const std::string& title) {
  print::WritePdf(model, file.tempPath(), title);
  return true;
}

// The printed outputs of the command: whatever the dialog's output page chose, the report is
// laid out for printing.
class PrintedOutput : public vq::ReportOutput {
 public:
  // `pdf`: the file the pages go to; without one, the layout values are written to `out`.
  PrintedOutput(const ReportOptions& options, const vq::PrinterPaper& paper, const vq::frmSearch& form,
                std::ostream& out, vq::fs::AtomicFile* pdf)
      : paper_(paper), form_(form), out_(out), pdf_(pdf) {}
  void preview(const vq::ReportRequest& r) override { print(r); }
  void excel(const vq::ReportRequest& r) override { print(r); }
  void print(const vq::ReportRequest& request) override {
    vq::PrintedReportInput input;
    input.sql = request.query;
    input.withSizeColumns = request.withSizes;
    input.sizeLineCount = request.classes;
    input.sizeColumnCount = request.sizes;
    input.title = request.title;
    input.chosenFields = form_.ListSelOutPutFileds.listCount();
    input.paper = paper_;
    input.today = vq::Date::today().text();
    std::optional<vq::PrintedReport> report = vq::ShowPrintedReport(input);
    if (!report) return;
    if (pdf_) {
      wrote_ = writePdfFile(report->pages, *pdf_, request.title);
    } else {
      writeLayout(*report, out_);
      wrote_ = true;
    }
  }
  void boxLabels(vq::frmSearch& form) override {
    std::optional<print::PageModel> labels = vq::PrintBoxLabels(form, paper_);
    if (!labels) return;
    if (pdf_) {
      wrote_ = writePdfFile(*labels, *pdf_, "打印箱唛");
    } else {
      out_ << "Pages\t" << labels->pages.size() << "\n";
      wrote_ = true;
    }
  }
  bool wrote() const { return wrote_; }

 private:
  vq::PrinterPaper paper_;
  const vq::frmSearch& form_;
  std::ostream& out_;
  vq::fs::AtomicFile* pdf_;
  bool wrote_ = false;
};

}  // namespace

int runReportPrinted(const ReportOptions& options, std::ostream& out, std::ostream& err) {
  std::optional<vq::PrinterPaper> paper = vq::PaperByName(options.paper, options.landscape);
  if (!paper) {
    err << "velquist: unknown paper '" << options.paper << "' (A4, A3, A5, B4, B5, Letter, Legal or WIDTHxHEIGHTmm)\n";
    return 2;
  }
  // Output files are written beside their names and put in place only when complete.
  std::unique_ptr<vq::fs::AtomicFile> pdf;
  std::unique_ptr<vq::fs::AtomicOutputStream> layout;
  if (options.output == "pdf") {
    if (options.out.empty()) {
      err << "velquist: --output pdf needs --out FILE.pdf\n";
      return 2;
    }
    if (!options.force && std::filesystem::exists(options.out)) {
      err << "velquist: " << options.out << " exists (use --force to replace it)\n";
      return 1;
    }
    pdf = std::make_unique<vq::fs::AtomicFile>(
        options.out, options.force ? vq::fs::AtomicFile::Overwrite::Allowed : vq::fs::AtomicFile::Overwrite::Refused);
    ensureGuiApplication();
  } else if (!options.out.empty()) {
    layout = std::make_unique<vq::fs::AtomicOutputStream>(options.out);
  }
  std::ostream& target = layout ? static_cast<std::ostream&>(*layout) : out;
  int code = withQueryDialog(options.dialog, err, [&](vq::frmSearch& form, vq::RecordingDialogs& dialogs) {
    if (options.sizes == "on" || options.sizes == "off") form.chkSizeFields.value = options.sizes == "on" ? 1 : 0;
    PrintedOutput output(options, *paper, form, target, pdf.get());
    form.onConfirm = [&](vq::frmSearch& f) {
      TerminalProgress progress(err);
      vq::ConfirmReport(f, output);
    };
    form.cmdOk_Click();
    // A run that ended in a message (no field chosen, no rows, an error) printed nothing.
    return output.wrote();
  });
  if (code == 0 && pdf) pdf->commit();
  if (code == 0 && layout) layout->commit();
  return code;
}

}  // namespace cli
