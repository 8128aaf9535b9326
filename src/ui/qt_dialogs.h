#pragma once
// The message boxes of the desktop program and the application object the windows run in:
// the component's questions and messages as Qt message boxes with the icon, title and buttons
// each asks for (buttons in Chinese), and the check that a window can be opened at all.
#include <string>

#include "component/dialogs.h"

namespace ui {

class QtDialogs : public vq::Dialogs {
 public:
  vq::MessageAnswer message(const std::string& text, const std::string& title, vq::MessageIcon icon,
                            vq::MessageButtons buttons) override;
};

// Why no window can be opened from this thread, or empty when one can. With a host's
// application object: it must be a widgets application (QApplication) and this its thread.
// Without one: the Qt platform that would be used (QT_QPA_PLATFORM, else the desktop's) must be
// installed and, for an X or Wayland desktop, its display must answer.
std::string windowProblem();

// Creates the application object when the host has none (for a host that is not itself a Qt
// program), with Qt's own Chinese translations for the standard buttons and dialogs; pins the
// CJK font and installs the Qt message boxes for this thread. A host's application object is
// used as it is (its language stays the host's). Safe to call more than once. Fails with the
// component's error, naming the problem, where windowProblem() finds one: Qt would end the
// process instead.
void ensureApplication();

// The font every window uses: Noto Sans CJK SC, the same on every machine.
void pinFont();

}  // namespace ui
