#pragma once
// Running the component's windows modally on the host's thread.
#include "catalogue/report_types.h"

namespace ui {

// The desktop window runner of showWindow: creates the application object when the host has
// none, then runs the report type's window modally and returns when it closes. The query
// dialog's "确定" runs the report into the preview window; the two wizard windows say that
// they are not available yet.
void runWindow(vq::WindowKind kind);

// The message a report type with a window of its own shows while that window is missing.
const char* notAvailableMessage(vq::WindowKind kind);

}  // namespace ui
