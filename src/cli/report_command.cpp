#include <fstream>
#include <ostream>
#include <stdexcept>

#include "cli/commands.h"
#include "cli/dialog_actions.h"
#include "cli/dialog_host.h"
#include "cli/tsv.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "query/report_run.h"
#include "ui/preview_window.h"
#include "ui/qt_dialogs.h"

namespace cli {
namespace {

// The headless outputs: whatever the dialog's output page chose, the report is written as
// its final statement or as its rows.
class TextOutput : public vq::ReportOutput {
 public:
  TextOutput(std::ostream& out, bool rows) : out_(out), rows_(rows) {}
  void preview(const vq::ReportRequest& r) override { write(r); }
  void excel(const vq::ReportRequest& r) override { write(r); }
  void print(const vq::ReportRequest& r) override { write(r); }
  bool wrote() const { return wrote_; }

 private:
  void write(const vq::ReportRequest& r) {
    wrote_ = true;
    if (!rows_) {
      out_ << r.query << '\n';
      return;
    }
    auto rs = vq::state().conn().open(r.query);
    writeTsv(*rs, out_);
  }
  std::ostream& out_;
  bool rows_;
  bool wrote_ = false;
};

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
    form.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
    size_t shownBefore = dialogs.shown().size();
    form.cmdOk_Click();
    return dialogs.shown().size() == shownBefore;
  });
}

}  // namespace

int runReport(const ReportOptions& options, std::ostream& out, std::ostream& err) {
  if (options.output == "pdf" || options.output == "print-layout") return runReportPrinted(options, out, err);
  std::ofstream file;
  std::ostream* target = &out;
  if (!options.out.empty()) {
    file.open(options.out, std::ios::binary | std::ios::trunc);
    if (!file) throw std::runtime_error("cannot write " + options.out);
    target = &file;
  }
  if (options.output == "preview") return runReportPreview(options, err);
  TextOutput output(*target, options.output == "tsv");
  return withQueryDialog(options.dialog, err, [&](vq::frmSearch& form, vq::RecordingDialogs& dialogs) {
    if (options.sizes == "on" || options.sizes == "off") form.chkSizeFields.value = options.sizes == "on" ? 1 : 0;
    form.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
    size_t shownBefore = dialogs.shown().size();
    form.cmdOk_Click();
    // A run that ended in a message (no field chosen, no rows, an error) wrote nothing.
    return output.wrote() || dialogs.shown().size() == shownBefore;
  });
}

}  // namespace cli
