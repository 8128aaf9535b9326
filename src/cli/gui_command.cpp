/*
 * Opens the component's windows on screen, or draws them into a PNG file when --screenshot names
 * one. runGui installs a window runner on cQuery, and opening the component calls it for each
 * window kind. Search windows get a model with the command-line actions applied; the model is then
 * shown modally, drawn page by page, or confirmed into a preview picture. Other kinds run as
 * desktop windows or go through wizardScreenshot. The runner reports failure through the captured
 * `code`, and a guard removes it on return.
 */
#include <QApplication>
#include <QPixmap>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "cli/commands.h"
#include "cli/dialog_actions.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "query/report_run.h"
#include "search/frm_search.h"
#include "ui/frm_search_view.h"
#include "ui/modal.h"
#include "ui/preview_window.h"
#include "ui/qt_dialogs.h"
#include "ui/statement_progress.h"
#include "ui/wizard_view.h"
#include "cli/wizard_actions.h"

namespace cli {
namespace {

// "确定" with "预览" chosen, drawn into a picture instead of shown.
class PreviewScreenshot : public vq::ReportOutput {
 public:
  // All three outputs draw the preview; `saved` becomes true only when the window prepared the
  // report and the PNG was written.
  PreviewScreenshot(const vq::frmSearch& form, std::string file) : form_(form), file_(std::move(file)) {}
  void preview(const vq::ReportRequest& r) override {
    ui::PreviewWindow window;
    if (!window.prepare(r, form_.ListSelOutPutFileds.listCount())) return;
    saved = window.screenshot().save(QString::fromStdString(file_), "PNG");
  }
  void excel(const vq::ReportRequest& r) override { preview(r); }
  void print(const vq::ReportRequest& r) override { preview(r); }
  bool saved = false;

 private:
  const vq::frmSearch& form_;
  std::string file_;
};

// A wizard window (types 80 and 250) after the actions, drawn on page --page.
int wizardScreenshot(vq::WindowKind kind, const GuiOptions& o, std::ostream& out, std::ostream& err) {
  std::unique_ptr<vq::WizardWindow> model = ui::newDesktopWizard(kind);
  // Form_Load runs before the actions, and Form_Unload runs on every path below, including after a
  // rejected action.
  model->Form_Load();
  int code = 0;
  try {
    for (const DialogAction& a : o.dialog.actions) applyWizardAction(*model, a);
    // Pages are counted from 0: with 3 tabs, pages 0 to 2 are drawn and page 3 is an error.
    if (o.page >= model->SSTab1.Tabs()) {
      err << "velquist: " << model->caption << " has pages 0 to " << model->SSTab1.Tabs() - 1 << ", not " << o.page
          << "\n";
      code = 1;
    } else {
      ui::WizardView view(*model);
      view.setAttribute(Qt::WA_DontShowOnScreen, true);
      view.show();
      if (!view.screenshot(o.page).save(QString::fromStdString(o.screenshot), "PNG")) {
        err << "velquist: cannot write " << o.screenshot << "\n";
        code = 1;
      }
    }
  } catch (const std::invalid_argument& e) {
    err << "velquist: " << e.what() << "\n";
    code = 1;
  }
  model->Form_Unload();
  return code;
}

}  // namespace

// A non-empty QT_QPA_PLATFORM counts as a display whatever its value, so the offscreen platform
// set by runGui also counts; empty variables count as unset.
bool hasDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

int runGui(const GuiOptions& o, std::ostream& out, std::ostream& err) {
  const bool screenshot = !o.screenshot.empty();
  // Pictures need no screen; a window does.
  if (screenshot && !hasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!screenshot && !hasDisplay()) {
    err << "velquist: no display to open a window on (set DISPLAY, or use --screenshot FILE)\n";
    return 1;
  }
  ui::ensureApplication();
  int code = 0;
  // Runs during openComponent below, once for each window the component opens; captures by
  // reference, so it must not outlive this call.
  vq::cQuery::setWindowRunner([&](vq::WindowKind kind) {
    if (kind != vq::WindowKind::Search) {
      if (!screenshot) return ui::runWindow(kind);
      code = wizardScreenshot(kind, o, out, err);
      return;
    }
    vq::frmSearch model;
    ui::PreviewOutput previewOutput(&model);
    PreviewScreenshot shot(model, o.screenshot);
    const bool previewShot = screenshot && o.output == "preview";
    model.onConfirm = [&](vq::frmSearch& f) {
      std::optional<ui::ProgressWatch> watch;  // the wait of a long statement, with "取消"
      // The watch lives only while the report is confirmed, and only when a connection exists.
      if (vq::state().Conn) watch.emplace(*vq::state().Conn, nullptr);
      if (previewShot) vq::ConfirmReport(f, shot);
      else vq::ConfirmReport(f, previewOutput);
    };
    model.Form_Load();
    try {
      for (const DialogAction& a : o.dialog.actions) applyAction(model, a);
    } catch (const std::invalid_argument& e) {
      err << "velquist: " << e.what() << "\n";
      code = 1;
      model.Form_Unload();
      return;
    }
    // Any other --sizes value leaves the check box as Form_Load set it.
    if (o.sizes == "on" || o.sizes == "off") model.chkSizeFields.value = o.sizes == "on" ? 1 : 0;
    ui::FrmSearchView view(model);
    view.sync();
    // A negative page means none was asked for; a page this report type hides is an error.
    if (o.page >= 0 && !view.showPage(o.page)) {
      err << "velquist: page " << o.page << " is not shown for this report type\n";
      code = 1;
    } else if (previewShot) {
      // Selects only the first output option before pressing OK, so confirmation goes to `shot`.
      model.optOutputType[0].value = true;
      model.optOutputType[1].value = model.optOutputType[2].value = false;
      model.cmdOk_Click();
      if (!shot.saved) {
        err << "velquist: the report shows no preview (see the messages above)\n";
        code = 1;
      }
    } else if (screenshot) {
      view.resize(view.sizeHint().expandedTo(view.minimumSize()));
      // Laid out as on the screen (list scroll bars follow their lists' size only then).
      view.setAttribute(Qt::WA_DontShowOnScreen, true);
      view.show();
      // Runs pending layout events so the grab shows the laid-out window.
      QApplication::processEvents();
      if (!view.grab().save(QString::fromStdString(o.screenshot), "PNG")) {
        err << "velquist: cannot write " << o.screenshot << "\n";
        code = 1;
      }
    } else {
      view.exec();
    }
    model.Form_Unload();
  });
  struct Restore {
    // Clears the runner on every way out of runGui, including an exception from openComponent.
    ~Restore() { vq::cQuery::setWindowRunner(nullptr); }
  } restore;
  // Messages of a picture-taking run go to the terminal; a window run asks in message boxes.
  vq::RecordingDialogs recorded(&err);
  recorded.answerNo(o.dialog.answer == "no");
  // Messages are recorded only for pictures, and the hook is removed before `recorded` goes out of
  // scope.
  if (screenshot) vq::setDialogs(&recorded);
  auto query = openComponent(o.dialog.component);
  if (screenshot) vq::setDialogs(nullptr);
  // The file name is printed only when every window succeeded.
  if (code == 0 && screenshot) out << o.screenshot << '\n';
  return code;
}

}  // namespace cli
