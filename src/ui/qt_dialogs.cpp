#include "ui/qt_dialogs.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QThread>
#include <QTranslator>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "component/errors.h"

namespace ui {
namespace {

// The component's boxes read in Chinese also inside a host whose own language is another.
struct ButtonText {
  QMessageBox::StandardButton button;
  const char* text;
};
constexpr ButtonText kButtonTexts[] = {{QMessageBox::Ok, "确定"},
                                       {QMessageBox::Cancel, "取消"},
                                       {QMessageBox::Yes, "是"},
                                       {QMessageBox::No, "否"},
                                       {QMessageBox::Retry, "重试"}};

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The platforms Qt would try, in order: QT_QPA_PLATFORM (a ";" list, each name possibly with
// ":options"), else the session's kind, else X.
std::vector<std::string> candidatePlatforms() {
  std::vector<std::string> names;
  std::string list = env("QT_QPA_PLATFORM");
  if (list.empty()) {
    const bool wayland = env("XDG_SESSION_TYPE") == "wayland" && !env("WAYLAND_DISPLAY").empty();
    return {wayland ? "wayland" : "xcb"};
  }
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string name = list.substr(start, end - start);
    name = name.substr(0, name.find(':'));
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

// Whether a platform plugin of this name is installed where Qt looks for it.
bool pluginInstalled(const std::string& platform) {
  QStringList folders;
  if (std::string dir = env("QT_QPA_PLATFORM_PLUGIN_PATH"); !dir.empty()) folders << QString::fromStdString(dir);
  for (const QString& dir : QString::fromStdString(env("QT_PLUGIN_PATH")).split(':', Qt::SkipEmptyParts))
    folders << dir + "/platforms";
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
  const QString prefix = "libq" + QString::fromStdString(platform);
  for (const QString& folder : folders)
    if (!QDir(folder).entryList({prefix + "*.so"}, QDir::Files).isEmpty()) return true;
  return false;
}

// Opens and closes a connection to the X display, through the X client library Qt's own X
// platform loads; empty when the display answers.
std::string xDisplayProblem() {
  const std::string display = env("DISPLAY");
  if (display.empty()) return "DISPLAY is not set";
  void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) return "the X client library libxcb.so.1 is not installed";
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  std::string problem;
  if (!connect || !hasError || !disconnect) {
    problem = "libxcb.so.1 lacks xcb_connect";
  } else {
    void* connection = connect(nullptr, nullptr);
    if (hasError(connection)) problem = "the X display " + display + " does not answer";
    disconnect(connection);
  }
  dlclose(xcb);
  return problem;
}

std::string waylandDisplayProblem() {
  std::string socket = env("WAYLAND_DISPLAY");
  if (socket.empty()) socket = "wayland-0";
  if (socket.front() != '/') {
    const std::string runtime = env("XDG_RUNTIME_DIR");
    if (runtime.empty()) return "XDG_RUNTIME_DIR is not set";
    socket = runtime + "/" + socket;
  }
  return access(socket.c_str(), F_OK) == 0 ? "" : "no Wayland display at " + socket;
}

// Empty when the platform can open windows here.
std::string platformProblem(const std::string& platform) {
  if (!pluginInstalled(platform)) return "the Qt platform \"" + platform + "\" is not installed";
  if (platform == "xcb") return xDisplayProblem();
  if (platform == "wayland") return waylandDisplayProblem();
  return "";
}

// The first platform that works here, or empty with every problem in `problems`.
std::string usablePlatform(std::string& problems) {
  for (const std::string& platform : candidatePlatforms()) {
    std::string problem = platformProblem(platform);
    if (problem.empty()) return platform;
    if (!problems.empty()) problems += "; ";
    problems += problem;
  }
  if (problems.empty()) problems = "QT_QPA_PLATFORM names no platform";
  return "";
}

void installChineseTranslations(QCoreApplication* app) {
  auto* translator = new QTranslator(app);
  if (translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app->installTranslator(translator);
  else
    delete translator;  // without the package the buttons keep Qt's English; the boxes set their own
}

}  // namespace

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
  for (const ButtonText& b : kButtonTexts)
    if (QAbstractButton* button = box.button(b.button)) button->setText(QString::fromUtf8(b.text));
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

std::string windowProblem() {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    if (!qobject_cast<QApplication*>(app))
      return "the host's Qt application object has no windows (it is not a QApplication)";
    if (app->thread() != QThread::currentThread())
      return "showWindow runs on another thread than the host's Qt application object";
    return "";
  }
  std::string problems;
  return usablePlatform(problems).empty() ? "no display to open the window on: " + problems : "";
}

void ensureApplication() {
  if (!QCoreApplication::instance()) {
    std::string problems;
    const std::string platform = usablePlatform(problems);
    if (platform.empty())
      throw vq::ComponentError(-1, "no display to open the window on: " + problems, vq::kComponentSource);
    // The platform checked above is the one Qt uses, whatever it would have chosen itself.
    static int argc = 3;
    static std::string platformName;
    platformName = platform;
    static char name[] = "velquist";
    static char option[] = "-platform";
    static char* argv[] = {name, option, platformName.data(), nullptr};
    auto* app = new QApplication(argc, argv);  // lives as long as the process, as a host's would
    installChineseTranslations(app);
  } else if (std::string problem = windowProblem(); !problem.empty()) {
    throw vq::ComponentError(-1, problem, vq::kComponentSource);
  }
  pinFont();
  thread_local QtDialogs dialogs;
  vq::setDialogs(&dialogs);
}

}  // namespace ui
