/*
 * Picks where a workbook is saved: WorkbookFolder prefers the ExcelFolder setting over the
 * documents folder, and NewWorkbookPath builds a time-stamped file name there that no existing
 * file has.
 */
#include "output/workbook_file.h"

#include <filesystem>

#include "component/database_routines.h"
#include "component/settings.h"

namespace vq {

std::string WorkbookFolder(const std::string& documentsFolder) {
  const std::string configured = trimmed(ReadIni("ExcelFolder", "Reports", settingsFile()));
  return configured.empty() ? documentsFolder : configured;
}

std::string NewWorkbookPath(const std::string& folder, const std::string& title, std::time_t now) {
  std::string name = trimmed(title);
  for (char& c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  }
  if (name.empty()) name = "报表";
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "_%Y%m%d_%H%M%S", &local);
  const std::string stem = folder + "/" + name + stamp;
  std::string path = stem + ".xlsx";
  // Numbering starts at 2 and rises until no file of that name exists.
  for (int n = 2; std::filesystem::exists(path); ++n) path = stem + " (" + std::to_string(n) + ").xlsx";
  return path;
}

}  // namespace vq
