#pragma once
// Where a workbook made for the user goes: a new file named after the report title and the
// time, in the folder the settings name or else the user's documents folder, never over an
// existing file.
#include <ctime>
#include <string>

namespace vq {

// [Reports] ExcelFolder of the settings file when it is set, else `documentsFolder`.
std::string WorkbookFolder(const std::string& documentsFolder);

// folder + "/" + title + "_YYYYMMDD_HHMMSS.xlsx" at local time `now`; characters a file name
// cannot hold ('/', '\', ':', '*', '?', '"', '<', '>', '|', control characters) become '_',
// an empty title "报表". When that file exists, " (2)", " (3)" … before ".xlsx" until one
// does not.
std::string NewWorkbookPath(const std::string& folder, const std::string& title, std::time_t now);

}  // namespace vq
