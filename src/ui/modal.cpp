#include "ui/modal.h"

#include "component/dialogs.h"
#include "query/report_run.h"
#include "search/frm_search.h"
#include "ui/frm_search_view.h"
#include "ui/preview_window.h"
#include "ui/qt_dialogs.h"

namespace ui {

const char* notAvailableMessage(vq::WindowKind kind) {
  return kind == vq::WindowKind::PackSearch ? "包装单查询向导尚未提供，请使用其它报表。"
                                            : "代用券查询向导尚未提供，请使用其它报表。";
}

void runWindow(vq::WindowKind kind) {
  ensureApplication();
  if (kind != vq::WindowKind::Search) {
    vq::dialogs().message(notAvailableMessage(kind), "提示", vq::MessageIcon::Information, vq::MessageButtons::Ok);
    return;
  }
  vq::frmSearch model;
  PreviewOutput output(&model);
  model.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
  model.Form_Load();
  FrmSearchView view(model);
  view.exec();
  model.Form_Unload();
}

}  // namespace ui
