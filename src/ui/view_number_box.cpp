#include "ui/view_number_box.h"

#include <cstdlib>

#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

NumberBox::NumberBox(QWidget* parent) : QAbstractSpinBox(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setAccelerated(true);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

void NumberBox::setArrows(bool visible, bool enabled) {
  setButtonSymbols(visible ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
  arrowsEnabled_ = enabled;
  update();
}

void NumberBox::stepBy(int steps) {
  if (!step) return;
  for (int i = 0; i < std::abs(steps); ++i) step(steps > 0);
}

// The box takes any text: what a text may hold is the owner's rule, applied after each change.
QValidator::State NumberBox::validate(QString&, int&) const { return QValidator::Acceptable; }

QAbstractSpinBox::StepEnabled NumberBox::stepEnabled() const {
  if (!arrowsEnabled_ || buttonSymbols() == QAbstractSpinBox::NoButtons) return StepNone;
  return StepUpEnabled | StepDownEnabled;
}

void NumberBox::keyPressEvent(QKeyEvent* e) {
  const QString typed = e->text();
  // Keys that type nothing (arrows, Tab, Enter, Delete) pass; every character, backspace
  // included, is put to the owner.
  bool character = typed.size() == 1 && (typed[0].unicode() >= 0x20 || typed[0] == QChar('\b')) &&
                   typed[0].unicode() != 0x7f;
  if (character && keyAccepted) {
    char c = typed[0].unicode() < 0x80 ? static_cast<char>(typed[0].unicode()) : '\0';
    if (!keyAccepted(c)) {
      e->accept();
      return;
    }
  }
  QAbstractSpinBox::keyPressEvent(e);
}

}  // namespace ui
