#pragma once
// The message boxes of the desktop program: the component's questions and messages as Qt
// message boxes with the icon, title and buttons each asks for.
#include "component/dialogs.h"

namespace ui {

class QtDialogs : public vq::Dialogs {
 public:
  vq::MessageAnswer message(const std::string& text, const std::string& title, vq::MessageIcon icon,
                            vq::MessageButtons buttons) override;
};

// Creates the application object when the host has none (for a host that is not itself a Qt
// program), pins the CJK font and installs the Qt message boxes for this thread. Safe to call
// more than once.
void ensureApplication();

// The font every window uses: Noto Sans CJK SC, the same on every machine.
void pinFont();

}  // namespace ui
