#pragma once
// A number box of the page set-up: a text box with a pair of up and down arrows at its right
// edge, drawn like a spin box. It only forwards: the key presses, the typed text and the arrow
// clicks go to whoever owns it (the window's bindings), which asks the model what they mean.
#include <functional>

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ui {

class NumberBox : public QWidget {
 public:
  explicit NumberBox(QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

  // Asked for every character typed; false drops the key press.
  std::function<bool(char)> keyAccepted;

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QLineEdit* edit_;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace ui
