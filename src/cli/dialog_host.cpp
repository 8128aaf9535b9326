/*
 * Installs a RecordingDialogs that writes to err and answers questions as --answer says, plus a
 * window runner for cQuery, and then opens the component. The runner loads frmSearch, applies the
 * actions in order, runs the caller's work and unloads the form. It refuses any window other than
 * the query dialog. Its outcome reaches the caller through `code`, which is captured by reference.
 * Restore removes both hooks on every way out.
 */
#include "cli/dialog_host.h"

#include <ostream>
#include <stdexcept>

#include "component/dialogs.h"
#include "component/query_state.h"

namespace cli {

int withQueryDialog(const DialogOptions& options, std::ostream& err,
                    const std::function<bool(vq::frmSearch&, vq::RecordingDialogs&)>& work) {
  vq::RecordingDialogs dialogs(&err);
  dialogs.answerNo(options.answer == "no");
  vq::setDialogs(&dialogs);
  int code = 0;
  // The runner only writes `code`; its value is read after openComponent returns.
  vq::cQuery::setWindowRunner([&](vq::WindowKind kind) {
    if (kind != vq::WindowKind::Search) {
      err << "velquist: report type " << vq::state().ReportType << " has its own window (" << vq::windowName(kind)
          << "), not the query dialog\n";
      code = 1;
      return;
    }
    vq::frmSearch form;
    form.Form_Load();
    try {
      for (const DialogAction& a : options.actions) applyAction(form, a);
      if (!work(form, dialogs)) code = 1;
    } catch (const std::invalid_argument& e) {
      err << "velquist: " << e.what() << "\n";
      code = 1;
    }
    // The form is unloaded after an invalid_argument too; an exception of any other type leaves
    // this lambda before this line.
    form.Form_Unload();
  });
  // Declared after both hooks are installed, so its destructor clears them even when openComponent
  // throws.
  struct Restore {
    ~Restore() {
      vq::cQuery::setWindowRunner(nullptr);
      vq::setDialogs(nullptr);
    }
  } restore;
  auto query = openComponent(options.component);
  return code;
}

}  // namespace cli
