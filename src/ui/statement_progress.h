#pragma once
// The wait of a long statement: while "确定" runs its report, a small window shows the elapsed
// time and the rows fetched so far, and "取消" stops the statement.
#include <QDialog>

#include <chrono>
#include <memory>

#include "platform/db/connection.h"

class QLabel;
class QPushButton;
class QTimer;

namespace ui {

class StatementProgress : public QDialog {
  Q_OBJECT
 public:
  explicit StatementProgress(QWidget* parent = nullptr);

  void showProgress(double seconds, long long rows);
  bool cancelRequested() const { return cancelRequested_; }
  QPushButton* cancelButton() const { return cancel_; }

  // "00:05", "1:02:03".
  static QString elapsedText(double seconds);

 protected:
  void reject() override;  // Esc and the close box cancel as "取消" does

 private:
  QLabel* elapsed_;
  QLabel* rows_;
  QPushButton* cancel_;
  bool cancelRequested_ = false;
};

// Watches the statements of `connection` while it lives. A statement that runs longer than
// half a second gets the progress window (application-modal, so the dialog beneath stays as
// it is); the window goes again when no statement has run for a moment (the preview window
// opens, the run ends). "取消" interrupts the running statement. A connection whose backend
// cannot be watched runs without the window.
class ProgressWatch {
 public:
  ProgressWatch(db::Connection& connection, QWidget* parent);
  ~ProgressWatch();
  ProgressWatch(const ProgressWatch&) = delete;
  ProgressWatch& operator=(const ProgressWatch&) = delete;

  StatementProgress* window() const { return window_.get(); }

 private:
  bool tick(long long rows);

  using Clock = std::chrono::steady_clock;
  db::Connection& connection_;
  QWidget* parent_;
  std::unique_ptr<StatementProgress> window_;
  std::unique_ptr<QTimer> idle_;
  Clock::time_point start_{}, last_{};
  long long baseRows_ = 0;
  bool watching_ = false;
};

}  // namespace ui
