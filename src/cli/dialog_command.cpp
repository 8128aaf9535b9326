#include <ostream>
#include <stdexcept>

#include "cli/commands.h"
#include "cli/dialog_actions.h"
#include "component/dialogs.h"
#include "component/query_state.h"

namespace cli {

int runDialog(const DialogOptions& options, std::ostream& out, std::ostream& err) {
  vq::RecordingDialogs dialogs(&err);
  dialogs.answerNo(options.answer == "no");
  vq::setDialogs(&dialogs);
  int code = 0;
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
    } catch (const std::invalid_argument& e) {
      err << "velquist: " << e.what() << "\n";
      code = 1;
      form.Form_Unload();
      return;
    }
    if (options.dump) dumpDialog(form, out);
    form.Form_Unload();
  });
  try {
    auto query = openComponent(options.component);
  } catch (...) {
    vq::cQuery::setWindowRunner(nullptr);
    vq::setDialogs(nullptr);
    throw;
  }
  vq::cQuery::setWindowRunner(nullptr);
  vq::setDialogs(nullptr);
  return code;
}

}  // namespace cli
