#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "cli/commands.h"
#include "cli/dialog_actions.h"
#include "cli/dialog_host.h"
#include "cli/terminal_progress.h"
#include "cli/tsv.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "output/excel_export.h"
#include "platform/fs/atomic_file.h"
#include "query/report_run.h"
#include "ui/preview_window.h"
#include "ui/qt_dialogs.h"

namespace cli {
namespace {

// The headless outputs: whatever the dialog's output page chose, the report is written as
// its final statement or as its rows.
class TextOutput : public vq::ReportOutput {
 public:
  TextOutput(std::ostream& out, std::string name, bool rows) : out_(out), name_(std::move(name)), rows_(rows) {}
  void preview(const vq::ReportRequest& r) override { write(r); }
  void excel(const vq::ReportRequest& r) override { write(r); }
  void print(const vq::ReportRequest& r) override { write(r); }
  bool wrote() const { return wrote_; }

 private:
  // Counts as written only once the statement ran and every line went out: a failed query or a
  // failed write is an error box, not a report.
  void write(const vq::ReportRequest& r) {
    if (!rows_) {
      out_ << r.query << '\n';
    } else {
      auto rs = vq::state().conn().open(r.query);
      writeTsv(*rs, out_);
    }
    vq::fs::finishOutput(out_, name_);
    wrote_ = true;
  }
  std::ostream& out_;
  std::string name_;
  bool rows_;
  bool wrote_ = false;
};

// --output xlsx: whatever the dialog's output page chose, the report goes into the workbook file,
// written whole beside its name and put in place only when complete.
class WorkbookOutput : public vq::ReportOutput {
 public:
  explicit WorkbookOutput(const vq::ExcelTarget& target) : target_(target) {}
  void preview(const vq::ReportRequest& r) override { write(r); }
  void excel(const vq::ReportRequest& r) override { write(r); }
  void print(const vq::ReportRequest& r) override { write(r); }
  bool wrote() const { return rows_ > 0; }

 private:
  void write(const vq::ReportRequest& r) {
    rows_ = vq::ExportResultToExcel(r.query, r.classes, r.title, r.withSizes, target_);
  }
  vq::ExcelTarget target_;
  long long rows_ = 0;
};

int runReportWorkbook(const ReportOptions& options, std::ostream& err) {
  if (options.out.empty()) {
    err << "velquist: --output xlsx needs --out FILE.xlsx\n";
    return 2;
  }
  if (!options.force && std::filesystem::exists(options.out)) {
    err << "velquist: " << options.out << " exists; --force replaces it\n";
    return 1;
  }
  WorkbookOutput output(vq::ExcelTarget{options.out, options.force});
  return withQueryDialog(options.dialog, err, [&](vq::frmSearch& form, vq::RecordingDialogs& dialogs) {
    if (!vq::state().AllowToExcel) {
      err << "velquist: the user has no right to export to Excel (AllowToExcel is off)\n";
      return false;
    }
    if (options.sizes == "on" || options.sizes == "off") form.chkSizeFields.value = options.sizes == "on" ? 1 : 0;
    form.onConfirm = [&](vq::frmSearch& f) {
      TerminalProgress progress(err);
      vq::ConfirmReport(f, output);
    };
    form.cmdOk_Click();
    // No rows, no field chosen or an error: a message was shown and no file was written.
    return output.wrote();
  });
}

// --output preview: the report in the preview window, modally, as the desktop program shows it.
int runReportPreview(const ReportOptions& options, std::ostream& err) {
  if (!hasDisplay()) {
    err << "velquist: no display to open the preview window on (set DISPLAY)\n";
    return 1;
  }
  ui::ensureApplication();
  return withQueryDialog(options.dialog, err, [&](vq::frmSearch& form, vq::RecordingDialogs& dialogs) {
    if (options.sizes == "on" || options.sizes == "off") form.chkSizeFields.value = options.sizes == "on" ? 1 : 0;
    ui::PreviewOutput output(&form);
    form.onConfirm = [&](vq::frmSearch& f) {
      TerminalProgress progress(err);
      vq::ConfirmReport(f, output);
    };
    size_t shownBefore = dialogs.shown().size();
    form.cmdOk_Click();
    return dialogs.shown().size() == shownBefore;
  });
}

}  // namespace

int runReport(const ReportOptions& options, std::ostream& out, std::ostream& err) {
  if (options.output == "pdf" || options.output == "print-layout") return runReportPrinted(options, out, err);
  if (options.output == "preview") return runReportPreview(options, err);
  if (options.output == "xlsx") return runReportWorkbook(options, err);
  // The file is written beside its name and put in place only when the report is complete.
  std::unique_ptr<vq::fs::AtomicOutputStream> file;
  if (!options.out.empty()) file = std::make_unique<vq::fs::AtomicOutputStream>(options.out);
  std::ostream& target = file ? static_cast<std::ostream&>(*file) : out;
  TextOutput output(target, file ? options.out : "standard output", options.output == "tsv");
  int code = withQueryDialog(options.dialog, err, [&](vq::frmSearch& form, vq::RecordingDialogs& dialogs) {
    if (options.sizes == "on" || options.sizes == "off") form.chkSizeFields.value = options.sizes == "on" ? 1 : 0;
    form.onConfirm = [&](vq::frmSearch& f) {
      TerminalProgress progress(err);
      vq::ConfirmReport(f, output);
    };
    size_t shownBefore = dialogs.shown().size();
    form.cmdOk_Click();
    // A run that ended in a message (no field chosen, no rows, an error) wrote nothing.
    return output.wrote() || dialogs.shown().size() == shownBefore;
  });
  if (code == 0 && file) file->commit();
  return code;
}

}  // namespace cli
