/*
 * ProgressWatch registers tick() as the connection's statement watch. tick gets the rows fetched
 * so far, and its result tells whether the statement may go on. It times each burst of calls and
 * creates the StatementProgress window only after half a second. It then updates the labels and
 * pumps the event loop so the window repaints and a "取消" click is seen, returning false once
 * cancel was asked. An idle timer hides the window when the calls stop.
 */
#include "ui/statement_progress.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/statement_watch.h"

namespace ui {

StatementProgress::StatementProgress(QWidget* parent) : QDialog(parent) {
  setWindowTitle("正在查询");
  setWindowModality(Qt::ApplicationModal);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("已用时间："), 0, 0);
  elapsed_ = new QLabel(elapsedText(0));
  grid->addWidget(elapsed_, 0, 1);
  grid->addWidget(new QLabel("已读取行数："), 1, 0);
  rows_ = new QLabel("0");
  grid->addWidget(rows_, 1, 1);
  grid->setColumnStretch(1, 1);
  cancel_ = new QPushButton("取消");
  connect(cancel_, &QPushButton::clicked, this, [this] {
    // Only ProgressWatch::tick reads this flag. Disabling the button makes any further click or
    // Esc do nothing more.
    cancelRequested_ = true;
    cancel_->setEnabled(false);
    cancel_->setText("正在取消…");
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  setMinimumWidth(280);
}

QString StatementProgress::elapsedText(double seconds) {
  const long s = seconds < 0 ? 0 : static_cast<long>(seconds);
  // Worked: 3725 seconds gives "1:02:05". Below an hour, 65 seconds gives "01:05", with the
  // minutes padded to two digits.
  if (s >= 3600) return QString("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
  return QString("%1:%2").arg(s / 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
}

void StatementProgress::showProgress(double seconds, long long rows) {
  elapsed_->setText(elapsedText(seconds));
  // The English locale groups thousands with commas, so 1234567 shows as "1,234,567".
  rows_->setText(QLocale(QLocale::English).toString(rows));
}

void StatementProgress::reject() {
  // Once cancel is asked, the button is disabled, so a further Esc or close box neither clicks
  // again nor closes the window.
  if (cancel_->isEnabled()) cancel_->click();
}

ProgressWatch::ProgressWatch(db::Connection& connection, QWidget* parent) : connection_(connection), parent_(parent) {
  // watching_ records whether the watch was set, so the destructor clears it only in that case.
  watching_ = db::setStatementWatch(connection_, [this](long long rows) { return tick(rows); });
}

ProgressWatch::~ProgressWatch() {
  if (watching_) db::setStatementWatch(connection_, {});
}

bool ProgressWatch::tick(long long rows) {
  const Clock::time_point now = Clock::now();
  // A statement after a pause (the preview's own statements, another run) is a wait of its own.
  if (last_ == Clock::time_point{} || now - last_ > std::chrono::milliseconds(500)) {
    // Restarting the clock and the row base here makes the shown time and rows count from this
    // statement, not from an earlier one.
    start_ = now;
    baseRows_ = rows;
  }
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // Statements that finish within 0.5 seconds never create the window.
  if (!window_ && seconds < 0.5) return true;
  if (!window_) {
    window_ = std::make_unique<StatementProgress>(parent_);
    // The window goes when no statement has asked for it for a moment.
    idle_ = std::make_unique<QTimer>();
    idle_->setInterval(200);
    QObject::connect(idle_.get(), &QTimer::timeout, [this] {
      if (window_ && window_->isVisible() && Clock::now() - last_ > std::chrono::milliseconds(300)) window_->hide();
    });
    idle_->start();
  }
  if (window_->cancelRequested()) return false;
  window_->showProgress(seconds, rows - baseRows_);
  if (!window_->isVisible()) window_->show();
  // Lets the window paint, and delivers the cancel click, while the statement still holds this
  // thread.
  QApplication::processEvents();
  // Checking again after processing events lets a click that just arrived stop the statement at
  // this call.
  return !window_->cancelRequested();
}

}  // namespace ui
