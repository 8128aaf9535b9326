#pragma once
// A number box of the page set-up: a text box with up and down arrows, drawn as a spin box.
// It holds no number and no limits of its own: typed characters are put to `keyAccepted`, the
// text goes to whoever listens to the line edit, and each arrow click (or arrow key, or wheel
// step) calls `step`. The owner asks the model what they mean and writes the result back.
#include <functional>

#include <QAbstractSpinBox>

class QLineEdit;

namespace ui {

class NumberBox : public QAbstractSpinBox {
 public:
  explicit NumberBox(QWidget* parent = nullptr);

  QLineEdit* edit() const { return lineEdit(); }
  // Whether the arrows show and can be clicked.
  void setArrows(bool visible, bool enabled);

  // Asked for every character typed; false drops the key press.
  std::function<bool(char)> keyAccepted;
  // One click on the up (true) or down (false) arrow.
  std::function<void(bool up)> step;

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  StepEnabled stepEnabled() const override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool arrowsEnabled_ = true;
};

}  // namespace ui
