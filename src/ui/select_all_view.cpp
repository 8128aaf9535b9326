/*
 * Builds the fixed-size picker window from the model's controls through ViewBindings and places
 * each widget at the twips position listed in vq::kSelectAllPlaces. Every click goes to the
 * matching model event, and the bindings then call sync(), which re-reads the caption and all
 * widgets. exec() loads the model before showing it, and the model's loaded() state decides
 * whether "确定" closes the window.
 */
#include "ui/select_all_view.h"

#include <QListWidget>
#include <QPushButton>

#include "ui/view_bindings.h"

namespace ui {

SelectAllView::SelectAllView(vq::FrmSelectAll& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(pixels(vq::kSelectAllWidth), pixels(vq::kSelectAllHeight));
  bindings_ = std::make_unique<ViewBindings>([this] { sync(); });
  ViewBindings& b = *bindings_;
  vq::FrmSelectAll& m = model_;

  b.list(m.ListProduct, this, [&m] { m.ListProduct_DblClick(); });
  for (int i = 0; i < 4; ++i) {
    b.button(m.cmdSelect2[i], this, [this, i] {
      model_.cmdSelect2_Click(i);
      focusActiveControl();
    });
  }
  b.list(m.ListSelProduct, this, [&m] { m.ListSelProduct_DblClick(); });
  b.button(m.CmdOK, this, [this] {
    model_.CmdOK_Click();
    // The window closes only when CmdOK_Click has left the model unloaded; while the model stays
    // loaded, the window stays open.
    if (!model_.loaded()) QDialog::accept();
  });
  b.button(m.CmdCancel, this, [this] { reject(); });

  for (const vq::SelectAllPlace& p : vq::kSelectAllPlaces) {
    const vq::Control* c = nullptr;
    std::string name = p.control;
    // Places name their controls by string. A name not matched here leaves c null, widgetOf then
    // finds no entry, and the place is skipped.
    if (name == "ListProduct") c = &m.ListProduct;
    else if (name == "ListSelProduct") c = &m.ListSelProduct;
    else if (name == "CmdOK") c = &m.CmdOK;
    else if (name == "CmdCancel") c = &m.CmdCancel;
    else if (name == "cmdSelect2") c = &m.cmdSelect2[p.index];
    if (QWidget* w = b.widgetOf(c)) w->setGeometry(pixelRect(p.place));
  }
  sync();
}

SelectAllView::~SelectAllView() = default;

QWidget* SelectAllView::widgetFor(const vq::Control& c) const { return bindings_->widgetOf(&c); }

void SelectAllView::sync() {
  setWindowTitle(qtext(model_.Caption));
  bindings_->syncAll();
}

void SelectAllView::focusActiveControl() {
  for (const vq::Control* c : {static_cast<const vq::Control*>(&model_.ListProduct),
                               static_cast<const vq::Control*>(&model_.ListSelProduct)})
    if (c->qualifiedName() == model_.ActiveControl) bindings_->widgetOf(c)->setFocus();
}

int SelectAllView::exec() {
  if (!model_.loaded()) model_.Form_Load();
  sync();
  return QDialog::exec();
}

void SelectAllView::reject() {
  // The cancel event runs only on a loaded model, so closing a window whose model is not loaded
  // calls no model event.
  if (model_.loaded()) model_.CmdCancel_Click();
  QDialog::reject();
}

}  // namespace ui
