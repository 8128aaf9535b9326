#include "ui/qt_dialogs.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>

namespace ui {

vq::MessageAnswer QtDialogs::message(const std::string& text, const std::string& title, vq::MessageIcon icon,
                                     vq::MessageButtons buttons) {
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(title));
  box.setText(QString::fromStdString(text).replace("\r\n", "\n"));
  switch (icon) {
    case vq::MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case vq::MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case vq::MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case vq::MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case vq::MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
  }
  switch (buttons) {
    case vq::MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case vq::MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case vq::MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case vq::MessageButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case vq::MessageButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return vq::MessageAnswer::Yes;
    case QMessageBox::No: return vq::MessageAnswer::No;
    case QMessageBox::Cancel: return vq::MessageAnswer::Cancel;
    case QMessageBox::Retry: return vq::MessageAnswer::Retry;
    default: return vq::MessageAnswer::Ok;
  }
}

void pinFont() {
  // Qt would pick a CJK fallback by locale and by what happens to be installed; the pinned
  // family makes windows, screenshots and printouts look the same everywhere.
  QFont font("Noto Sans CJK SC");
  font.setPointSize(9);
  font.setStyleHint(QFont::SansSerif);
  QApplication::setFont(font);
}

void ensureApplication() {
  static int argc = 1;
  static char name[] = "velquist";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) {
    new QApplication(argc, argv);  // lives as long as the process, as a host's would
  }
  pinFont();
  thread_local QtDialogs dialogs;
  vq::setDialogs(&dialogs);
}

}  // namespace ui
