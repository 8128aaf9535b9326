#pragma once
// The Qt view of the two-list mover (vq::ctlListMove): the offered and the chosen list, the four
// move buttons and the two order buttons, placed where the control's layout puts them. Every
// click and double-click calls the control's event; a size change asks the control for its new
// layout. The view then re-reads the control.
#include <functional>
#include <memory>

#include <QWidget>

#include "search/ctl_list_move.h"

namespace ui {

class ViewBindings;

class ListMoveView : public QWidget {
 public:
  explicit ListMoveView(vq::ctlListMove& model, QWidget* parent = nullptr);
  ~ListMoveView() override;

  // Copies the control's state (entries, current entries, captions, places) into the widgets.
  void sync();
  // After every user event; a host window sets it to re-read its whole model (which includes
  // this view). Without it the view re-reads only its own control.
  std::function<void()> afterEvent;

  vq::ctlListMove& model() { return model_; }
  // The widget that shows one of the control's children, or nullptr.
  QWidget* widgetFor(const vq::Control& child) const;

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void place();

  vq::ctlListMove& model_;
  std::unique_ptr<ViewBindings> bindings_;
};

}  // namespace ui
