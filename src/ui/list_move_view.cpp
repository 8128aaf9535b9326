/*
 * Builds and drives the two-list mover's widgets. The constructor binds each child control of the
 * model to a widget through ViewBindings, whose event callback either calls the host's afterEvent
 * or re-syncs this view. Resizes go to the model in twips so it can recompute its layout, and
 * place() then moves each widget to the model's rectangles.
 */
#include "ui/list_move_view.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

#include "ui/view_bindings.h"

namespace ui {

ListMoveView::ListMoveView(vq::ctlListMove& model, QWidget* parent) : QWidget(parent), model_(model) {
  // The callback runs after each user event; a host that sets afterEvent re-reads its whole model,
  // which includes this view.
  bindings_ = std::make_unique<ViewBindings>([this] {
    if (afterEvent)
      afterEvent();
    else
      sync();
  });
  ViewBindings& b = *bindings_;
  vq::ctlListMove& m = model_;
  b.label(m.lblAll, this);
  b.list(m.lstAll, this, [&m] { m.lstAll_DblClick(); });
  b.label(m.lblSelected, this);
  b.list(m.lstSelected, this, [&m] { m.lstSelected_DblClick(); });

  QFont moveFont = font();
  moveFont.setPointSizeF(vq::kListMoveButtonFont.points);
  moveFont.setBold(vq::kListMoveButtonFont.bold);
  // Each pair ties a move button to the model's matching click method, called through a member
  // pointer.
  for (auto [button, click] : {std::pair{&m.cmdRightOne, &vq::ctlListMove::cmdRightOne_Click},
                               {&m.cmdRightAll, &vq::ctlListMove::cmdRightAll_Click},
                               {&m.cmdLeftOne, &vq::ctlListMove::cmdLeftOne_Click},
                               {&m.cmdLeftAll, &vq::ctlListMove::cmdLeftAll_Click}}) {
    QPushButton* w = b.button(*button, this, [&m, click] { (m.*click)(); });
    w->setFont(moveFont);
  }
  b.arrowButton(m.cmdUp, Qt::UpArrow, this, [&m] { m.cmdUp_Click(); });
  b.arrowButton(m.cmdDown, Qt::DownArrow, this, [&m] { m.cmdDown_Click(); });
  // The control may shrink to half its design size in each direction.
  setMinimumSize(pixels(vq::kListMoveDesignWidth) / 2, pixels(vq::kListMoveDesignHeight) / 2);
  sync();
}

ListMoveView::~ListMoveView() = default;

QWidget* ListMoveView::widgetFor(const vq::Control& child) const { return bindings_->widgetOf(&child); }

QSize ListMoveView::sizeHint() const {
  return {pixels(vq::kListMoveDesignWidth), pixels(vq::kListMoveDesignHeight)};
}

void ListMoveView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Only the control's own layout changes: no other part of a host window needs re-reading.
  model_.UserControl_Resize(e->size().width() * kTwipsPerPixel, e->size().height() * kTwipsPerPixel);
  place();
}

void ListMoveView::place() {
  const vq::ctlListMoveLayout& l = model_.layout;
  const std::pair<const vq::Control*, const vq::TwipsRect*> places[] = {
      {&model_.lblAll, &l.lblAll},         {&model_.lstAll, &l.lstAll},
      {&model_.lblSelected, &l.lblSelected}, {&model_.lstSelected, &l.lstSelected},
      {&model_.cmdRightOne, &l.cmdRightOne}, {&model_.cmdRightAll, &l.cmdRightAll},
      {&model_.cmdLeftOne, &l.cmdLeftOne}, {&model_.cmdLeftAll, &l.cmdLeftAll},
      {&model_.cmdUp, &l.cmdUp},           {&model_.cmdDown, &l.cmdDown}};
  for (auto [control, rect] : places) {
    QWidget* w = bindings_->widgetOf(control);
    // A rectangle with zero width and height keeps only its position; the widget takes its own
    // natural size.
    if (rect->width == 0 && rect->height == 0) {
      w->adjustSize();  // a label sized to its text
      w->move(pixels(rect->left), pixels(rect->top));
    } else {
      w->setGeometry(pixelRect(*rect));
    }
  }
}

void ListMoveView::sync() {
  // Repainting is suspended while the model's AutoRedraw is false.
  setUpdatesEnabled(model_.AutoRedraw);
  bindings_->syncAll();
  // The header row reads as a header, not as an entry to pick.
  for (const vq::ListBox* list : {&model_.lstAll, &model_.lstSelected}) {
    auto* w = static_cast<QListWidget*>(bindings_->widgetOf(list));
    for (int i = 0; i < w->count(); ++i) {
      QFont f = w->item(i)->font();
      f.setBold(i == 0 && model_.hasHeader());
      w->item(i)->setFont(f);
    }
  }
  // Placement runs last, because the re-read state may have changed the layout.
  place();
}

}  // namespace ui
