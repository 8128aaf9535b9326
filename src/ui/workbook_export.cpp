/*
 * Makes a new workbook path in the workbook folder under the user's documents folder, from the
 * title and the current time. It then runs the caller's writer, showing a progress window when a
 * widget application exists. The writer's progress callback updates that window, keeps events
 * flowing and asks the writer to stop once cancel is pressed. A positive row count is announced
 * and the file is opened on a desktop; a cancel or any other exception becomes a message box and
 * an empty return.
 */
#include "ui/workbook_export.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QWidget>
#include <ctime>
#include <exception>
#include <memory>

#include "component/dialogs.h"
#include "output/workbook_file.h"

namespace ui {
namespace {

bool desktopAvailable() {
  // Headless Qt platforms have no desktop to open the file on, even when a display variable is
  // set.
  if (QGuiApplication::platformName() == "offscreen" || QGuiApplication::platformName() == "minimal") return false;
  return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::string documentsFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Falls back to the home folder when Qt reports no documents location; mkpath creates the folder
  // if it is missing.
  if (folder.isEmpty()) folder = QDir::homePath();
  QDir().mkpath(folder);
  return folder.toStdString();
}

void tell(const std::string& text, vq::MessageIcon icon) {
  vq::dialogs().message(text, "提示", icon, vq::MessageButtons::Ok);
}

}  // namespace

std::string ExportWorkbookForUser(const std::string& title, long long totalRows, const WorkbookWrite& write) {
  const std::string path = vq::NewWorkbookPath(vq::WorkbookFolder(documentsFolder()), title, std::time(nullptr));
  std::unique_ptr<QProgressDialog> progress;
  // Only a widget application can show the dialog; under any other application the export runs
  // with no progress window and no cancel.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // A maximum of 0 when the total is unknown gives a busy indicator; totals above the int range
    // are capped at INT32_MAX.
    progress = std::make_unique<QProgressDialog>(QString::fromStdString("正在导出 Excel…"), QString("取消"), 0,
                                                 totalRows > 0 ? static_cast<int>(std::min<long long>(totalRows, INT32_MAX)) : 0,
                                                 QApplication::activeWindow());
    progress->setWindowTitle("导出 Excel");
    progress->setWindowModality(Qt::ApplicationModal);
    // The window appears only when the export takes longer than half a second.
    progress->setMinimumDuration(500);
  }
  vq::ExportOptions options;
  options.totalRows = totalRows;
  if (progress) {
    options.progress = [&](long long written, long long total) {
      if (total > 0) {
        progress->setValue(static_cast<int>(std::min<long long>(written, progress->maximum())));
        progress->setLabelText(QString("已写入 %1 / %2 行").arg(written).arg(total));
      } else {
        progress->setLabelText(QString("已写入 %1 行").arg(written));
      }
      // Processing events keeps the window painted and lets a cancel click land mid-write;
      // returning false tells the writer to stop.
      QCoreApplication::processEvents();
      return !progress->wasCanceled();
    };
  }
  try {
    const long long rows = write(vq::ExcelTarget{path, false}, options);
    // The progress window is closed before any message box, so it never covers it.
    progress.reset();
    // Zero rows means the writer has already told the user why, so there is nothing to announce.
    if (rows <= 0) return {};
    tell("已导出 " + std::to_string(rows) + " 行到 " + path, vq::MessageIcon::Information);
    if (desktopAvailable()) QProcess::startDetached("xdg-open", {QString::fromStdString(path)});
    return path;
  } catch (const vq::ExportCancelled& e) {
    progress.reset();
    tell(e.what(), vq::MessageIcon::Information);
  } catch (const std::exception& e) {
    progress.reset();
    tell(std::string("导出 Excel 失败，没有写入文件：") + e.what(), vq::MessageIcon::Critical);
  }
  return {};
}

std::string ExportResultForUser(const std::string& query, int classes, const std::string& title, bool withSizes,
                                long long totalRows) {
  return ExportWorkbookForUser(title, totalRows, [&](const vq::ExcelTarget& target, const vq::ExportOptions& options) {
    return vq::ExportResultToExcel(query, classes, title, withSizes, target, options);
  });
}

}  // namespace ui
