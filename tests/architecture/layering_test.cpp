// The floors of the source tree: every #include "folder/…" of a file under src/ names its own
// floor or one below it (platform ← component ← catalogue ← search ← query ← output ←
// wizards ← server ← ui ← cli), the loopback server needs only the database layer, and nothing
// below the views includes Qt Widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> kFloors = {
    {"platform", 0}, {"component", 1}, {"catalogue", 2}, {"search", 3}, {"query", 4},
    {"output", 5},   {"wizards", 6},   {"server", 7},    {"ui", 8},     {"cli", 9},
};

// The folder directly under src/ that a path lies in ("" for files at the top).
std::string floorOf(const fs::path& relative) {
  auto it = relative.begin();
  return std::next(it) == relative.end() ? std::string() : it->string();
}

struct Include {
  std::string file;
  int line;
  std::string target;
};

std::vector<Include> includesUnder(const fs::path& src) {
  static const std::regex quoted(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<Include> all;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      std::smatch m;
      if (std::regex_search(text, m, quoted)) all.push_back({fs::relative(entry.path(), src).string(), n, m[1]});
    }
  }
  return all;
}

TEST(Layering, NoIncludeRunsUpAFloor) {
  const fs::path src = fs::path(VELQUIST_SOURCE_DIR) / "src";
  std::vector<Include> includes = includesUnder(src);
  ASSERT_GT(includes.size(), 100u) << "the source tree was read";
  for (const Include& inc : includes) {
    const std::string from = floorOf(inc.file);
    auto slash = inc.target.find('/');
    if (from.empty() || slash == std::string::npos) continue;
    const std::string to = inc.target.substr(0, slash);
    auto fromFloor = kFloors.find(from);
    auto toFloor = kFloors.find(to);
    if (toFloor == kFloors.end()) continue;  // a system header such as <QtCore/…> or demo/
    ASSERT_NE(fromFloor, kFloors.end()) << "src/" << from << " has no floor";
    EXPECT_LE(toFloor->second, fromFloor->second) << inc.file << ":" << inc.line << " includes " << inc.target;
    if (from == "server") {
      EXPECT_TRUE(inc.target.starts_with("platform/db/") || to == "server")
          << inc.file << ":" << inc.line << " includes " << inc.target << "; the server needs only platform/db";
    }
  }
}

TEST(Layering, QtWidgetsOnlyInTheViews) {
  const fs::path src = fs::path(VELQUIST_SOURCE_DIR) / "src";
  static const std::regex widgets(R"(^(QtWidgets/|QtPrintSupport/|Q(Widget|Application|Dialog|MainWindow|MessageBox|TableView|PrintPreviewDialog|PrintDialog)$))");
  for (const Include& inc : includesUnder(src)) {
    const std::string from = floorOf(inc.file);
    if (from == "ui" || from == "cli" || inc.file.starts_with("platform/print/") || from.empty()) continue;
    EXPECT_FALSE(std::regex_search(inc.target, widgets)) << inc.file << ":" << inc.line << " includes " << inc.target;
  }
}

}  // namespace
