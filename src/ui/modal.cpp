/*
 * Runs one component window modally: the query dialog directly, other window kinds through the
 * wizard runner. The query dialog's model is loaded before its view is built and unloaded after
 * the modal loop returns. Its confirm callback sends the report into a PreviewOutput bound to that
 * same model.
 */
#include "ui/modal.h"

#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <optional>
#include <string>

#include "component/dialogs.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "query/report_run.h"
#include "search/frm_search.h"
#include "ui/frm_search_view.h"
#include "ui/preview_window.h"
#include "ui/qt_dialogs.h"
#include "ui/statement_progress.h"
#include "ui/wizard_view.h"

namespace ui {

void runWindow(vq::WindowKind kind) {
  ensureApplication();
  if (kind != vq::WindowKind::Search) return runWizardWindow(kind);
  vq::frmSearch model;
  PreviewOutput output(&model);
  model.onConfirm = [&](vq::frmSearch& f) {
    std::optional<ProgressWatch> watch;  // the wait of a long statement, with "取消"
    // The progress watch exists only while ConfirmReport runs, and only when QueryState holds a
    // connection.
    if (vq::state().Conn) watch.emplace(*vq::state().Conn, nullptr);
    vq::ConfirmReport(f, output);
  };
  model.Form_Load();
  FrmSearchView view(model);
  const char* picture = std::getenv("VELQUIST_WINDOW_PICTURE");
  bool pictureSaved = false;
  if (picture && *picture) {
    // Once the window is shown and laid out: its picture, then "放弃".
    QTimer::singleShot(0, &view, [&] {
      pictureSaved = view.grab().save(QString::fromLocal8Bit(picture), "PNG");
      if (auto* cancel = qobject_cast<QPushButton*>(view.widgetFor(model.cmdCancel))) cancel->click();
    });
  }
  view.exec();
  model.Form_Unload();
  // A picture that was asked for but not written becomes the component's error, raised only after
  // the window has closed and the model has been unloaded.
  if (picture && *picture && !pictureSaved)
    throw vq::ComponentError(-1, std::string("cannot write the window's picture to ") + picture, vq::kComponentSource);
}

}  // namespace ui
