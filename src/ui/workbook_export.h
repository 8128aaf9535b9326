#pragma once
// A workbook made for the user at the desktop: a new file in the workbook folder named after the
// report, a progress window (rows written of the total) whose cancel stops the export, then the
// file's path reported and the file opened with the desktop's program for spreadsheets when
// there is a display. A cancelled or failed export leaves no file and says so.
#include <functional>
#include <string>

#include "output/excel_export.h"

namespace ui {

// Writes the workbook to the target with the options given; returns the rows written, 0 when it
// wrote nothing (having told the user why).
using WorkbookWrite = std::function<long long(const vq::ExcelTarget& target, const vq::ExportOptions& options)>;

// Runs `write` for a new file named after `title`; `totalRows` is the row count the progress
// shows (-1 unknown). Returns the path written, or empty text when nothing was.
std::string ExportWorkbookForUser(const std::string& title, long long totalRows, const WorkbookWrite& write);

// The result export of a report run or of the preview window, through ExportWorkbookForUser.
std::string ExportResultForUser(const std::string& query, int classes, const std::string& title, bool withSizes,
                                long long totalRows = -1);

}  // namespace ui
