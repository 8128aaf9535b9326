#pragma once
// The Qt view of the item picker (vq::FrmSelectAll): two lists, four move buttons, "确定" and
// "取消", at their places in a fixed 6210 x 4065 twips window. Every click calls the model's
// event and the view re-reads the model.
//
// Use: set the attribute (and the values already picked) on the model, then `exec()`: it loads
// the model when it is not loaded yet, shows the window modally and returns Accepted after
// "确定"; read `model.SelectData()` afterwards.
#include <memory>

#include <QDialog>

#include "search/frm_select_all.h"

namespace ui {

class ViewBindings;

class SelectAllView : public QDialog {
 public:
  explicit SelectAllView(vq::FrmSelectAll& model, QWidget* parent = nullptr);
  ~SelectAllView() override;

  // Copies the model's state into the widgets.
  void sync();
  int exec() override;
  // "取消", Esc and the close box: the model unloads without a result.
  void reject() override;

  vq::FrmSelectAll& model() { return model_; }
  QWidget* widgetFor(const vq::Control& c) const;

 private:
  // A move hands the focus to the control the model names.
  void focusActiveControl();

  vq::FrmSelectAll& model_;
  std::unique_ptr<ViewBindings> bindings_;
};

}  // namespace ui
