#include "ui/view_number_box.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

NumberBox::NumberBox(QWidget* parent) : QWidget(parent) {
  edit_ = new QLineEdit(this);
  edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  for (QToolButton* b : {up_, down_}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    b->setFixedWidth(16);
    b->setIconSize(QSize(7, 7));
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);

  auto* arrows = new QVBoxLayout;
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  arrows->addWidget(up_);
  arrows->addWidget(down_);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  row->addWidget(edit_, 1);
  row->addLayout(arrows);

  setFocusProxy(edit_);
  edit_->installEventFilter(this);
}

QSize NumberBox::sizeHint() const {
  QSize edit = edit_->sizeHint();
  return {72, edit.height()};
}

bool NumberBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edit_ && e->type() == QEvent::KeyPress && keyAccepted) {
    auto* key = static_cast<QKeyEvent*>(e);
    const QString typed = key->text();
    // Keys that type nothing (arrows, Tab, Enter, Delete) are not characters and pass; every
    // character, backspace included, is put to the owner.
    bool character = typed.size() == 1 && (typed[0].unicode() >= 0x20 || typed[0] == QChar('\b')) &&
                     typed[0].unicode() != 0x7f;
    if (character) {
      char c = typed[0].unicode() < 0x80 ? static_cast<char>(typed[0].unicode()) : '\0';
      if (!keyAccepted(c)) return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace ui
