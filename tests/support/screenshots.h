#pragma once
// Where the window tests write their pictures, to be looked at after a run: the folder named
// by VELQUIST_SCREENSHOTS, else screenshots/ in the build folder. Created when missing.
#include <cstdlib>
#include <filesystem>

namespace testing_support {

inline std::filesystem::path screenshotFolder() {
  const char* env = std::getenv("VELQUIST_SCREENSHOTS");
  std::filesystem::path folder = env && *env ? env : VELQUIST_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace testing_support
