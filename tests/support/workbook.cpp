/*
 * Reads exported workbooks back through outside programs. run executes a shell command via popen,
 * collects all it prints and fails the test on a nonzero exit status. dumpWorkbook runs the
 * openpyxl script and splits its output into lines. convertWithLibreOffice converts to CSV in a
 * per-process temporary folder removed at exit and splits each line with csvFields.
 */
#include "support/workbook.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/database.h"

namespace testing_support {
namespace {

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // When the pipe cannot be opened the result is empty and no status is checked.
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << command << "\n" << out;
  return out;
}

std::string quotedForShell(const std::string& text) {
  std::string out = "'";
  // A quote closes the quoting, is escaped, then quoting reopens: it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// CSV fields of one line (double quotes around fields with commas or quotes).
std::vector<std::string> csvFields(const std::string& line) {
  // Starts with one empty field, so an empty line gives one field and "a," gives "a" and "".
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes a doubled quote is one literal quote: "a""b" gives a"b.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') fields.back() += '"', ++i;
      else if (c == '"') quoted = false;
      else fields.back() += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

}  // namespace

std::vector<std::string> dumpWorkbook(const std::string& path) {
  const std::string script = std::string(VELQUIST_SOURCE_DIR) + "/tests/support/workbook_dump.py";
  // stderr is merged into stdout, so a script error shows in the lines and in run's failure
  // message.
  std::istringstream text(run("/usr/bin/python3 " + quotedForShell(script) + " " + quotedForShell(path) + " 2>&1"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> factsStartingWith(const std::vector<std::string>& facts, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& fact : facts)
    if (fact.rfind(prefix, 0) == 0) found.push_back(fact);
  return found;
}

std::vector<std::vector<std::string>> convertWithLibreOffice(const std::string& path) {
  const std::string folder =
      removeAtExit(::testing::TempDir() + "libreoffice-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // A private profile, so that no user's settings or running instance take part.
  run("soffice -env:UserInstallation=file://" + folder + "/profile --headless --convert-to " +
      quotedForShell("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false") + " --outdir " +
      quotedForShell(folder) + " " + quotedForShell(path) + " 2>&1");
  // LibreOffice names the CSV after the input's stem: out.xlsx becomes <folder>/out.csv.
  const std::string csv = folder + "/" + std::filesystem::path(path).stem().string() + ".csv";
  std::ifstream in(csv);
  EXPECT_TRUE(in.good()) << "LibreOffice wrote no " << csv;
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    // A carriage return left by CRLF line ends is dropped before splitting.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.push_back(csvFields(line));
  }
  return rows;
}

}  // namespace testing_support
