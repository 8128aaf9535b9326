#pragma once
// Running the component's windows modally on the host's thread.
#include "component/report_types.h"

namespace ui {

// The desktop window runner of showWindow: uses the host's application object or creates one
// (failing with the component's error, not ending the process, when no window can be opened),
// then runs the report type's window modally and returns when it closes. The query dialog's
// "确定" runs the report into the preview window. Types 80 and 250 open their wizard windows.
//
// With VELQUIST_WINDOW_PICTURE=FILE in the environment the query dialog, once laid out, is drawn
// into the PNG file FILE and closed as "放弃" would close it: a host's unattended installation
// check sees the real window without anyone at the screen.
void runWindow(vq::WindowKind kind);

}  // namespace ui
