// velquist report --output pdf | print-layout: the printed report and the box labels as PDF
// files, checked with poppler's tools and a barcode reader, and the layout values as lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/app.h"
#include "support/database.h"
#include "support/screenshots.h"
#include "support/velquist_run.h"

namespace {

using testing_support::Result;
using testing_support::velquist;

// The standard output of a shell command.
std::string shell(const std::string& command) {
  std::string output;
  // Returns "" if popen fails. The command's exit status is ignored, so callers judge only by what
  // was printed.
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// The value of a name<TAB>value line.
std::string valueOf(const std::string& lines, const std::string& name) {
  std::istringstream in(lines);
  // Only the first line that starts with name plus a tab counts. An empty result means the name
  // was absent, which the test after this relies on.
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + "\t", 0) == 0) return line.substr(name.size() + 1);
  return "";
}

std::string pdfPages(const std::string& file) {
  // Standard error is merged in, so when "Pages:" is missing the whole pdfinfo output is returned
  // and shows up in the failed assertion.
  std::string info = shell("pdfinfo '" + file + "' 2>&1");
  size_t at = info.find("Pages:");
  if (at == std::string::npos) return info;
  std::string rest = info.substr(at + 6);
  // Skips the padding after "Pages:", so "Pages:          3\n" yields "3".
  return rest.substr(rest.find_first_not_of(' '), rest.find('\n') - rest.find_first_not_of(' '));
}

std::string scratch(const std::string& name) {
  // The pid in the name keeps concurrent runs from sharing a file, and removeAtExit deletes it
  // afterwards.
  return testing_support::removeAtExit(
      (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".pdf")).string());
}

// Slot 2 is the --db value and stays empty here. orderReport fills it in, so the first three
// entries must keep their order.
const std::vector<std::string> kOrderReport = {"report", "--db", "", "--type", "1", "--user", "admin", "--fields",
                                               "店铺编号,店铺名称,订货类型,数量,订货金额", "--sizes", "on"};

std::vector<std::string> orderReport(std::vector<std::string> more) {
  std::vector<std::string> args = kOrderReport;
  args[2] = testing_support::demoDatabase();
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(VelquistReportPdf, PagesFontsAndNoSilentOverwrite) {
  Result layout = velquist(orderReport({"--output", "print-layout"}));
  ASSERT_EQ(layout.code, 0) << layout.err;
  // The layout values are read as name-tab-value lines and compared as text.
  EXPECT_EQ(valueOf(layout.out, "PaperWidth"), "11900");
  EXPECT_EQ(valueOf(layout.out, "ReportWidth"), "11100");
  EXPECT_EQ(valueOf(layout.out, "DataQuery").rfind("Select oFields= IsNull(CONVERT(char(", 0), 0u);
  // The statement's line breaks appear as the two-character escapes \r\n, so the multi-line query
  // stays on one layout line.
  EXPECT_NE(valueOf(layout.out, "DataQuery").find("\\r\\nFrom [Orders]"), std::string::npos);
  const std::string pages = valueOf(layout.out, "Pages");
  ASSERT_FALSE(pages.empty());

  const std::string file = scratch("order-report");
  Result pdf = velquist(orderReport({"--output", "pdf", "--out", file}));
  ASSERT_EQ(pdf.code, 0) << pdf.err;
  // The page count in the PDF must equal the one print-layout reported for the same arguments.
  EXPECT_EQ(pdfPages(file), pages);
  std::string fonts = shell("pdffonts '" + file + "'");
  EXPECT_NE(fonts.find("NotoSansMonoCJKsc-Regular"), std::string::npos) << fonts;
  // The "emb" column follows the encoding: every font is embedded.
  std::istringstream fontLines(fonts);
  int fontCount = 0;
  for (std::string line; std::getline(fontLines, line);) {
    // Only lines showing the Identity-H encoding are font rows of interest. The word after it (10
    // characters on) is the emb column.
    size_t encoding = line.find("Identity-H");
    if (encoding == std::string::npos) continue;
    ++fontCount;
    std::istringstream columns(line.substr(encoding + 10));
    std::string embedded;
    columns >> embedded;
    EXPECT_EQ(embedded, "yes") << line;
  }
  // At least one such row is required, so the loop cannot pass by matching nothing.
  EXPECT_GE(fontCount, 1) << fonts;
  const std::string picture = (testing_support::screenshotFolder() / "printed-report-page1").string();
  // -singlefile drops the page-number suffix, so pdftoppm writes exactly picture + ".png".
  shell("pdftoppm -r 60 -f 1 -l 1 -singlefile -png '" + file + "' '" + picture + "'");
  EXPECT_TRUE(std::filesystem::exists(picture + ".png"));

  // An existing file stays as it is without --force, and is replaced with it.
  std::ofstream(file, std::ios::trunc) << "keep";
  Result refused = velquist(orderReport({"--output", "pdf", "--out", file}));
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("--force"), std::string::npos);
  // "keep" is 4 bytes, so an unchanged size shows the refused run did not touch the file.
  EXPECT_EQ(std::filesystem::file_size(file), 4u);
  Result forced = velquist(orderReport({"--output", "pdf", "--out", file, "--force", "--paper", "A3", "--landscape"}));
  ASSERT_EQ(forced.code, 0) << forced.err;
  // 1191 x 842 points is A3 turned landscape, so both --paper and --landscape reached the PDF.
  EXPECT_NE(shell("pdfinfo '" + file + "'").find("1191 x 842 pts"), std::string::npos);

  // An unsupported paper size and a pdf output without --out are both usage errors (exit 2).
  EXPECT_EQ(velquist(orderReport({"--output", "pdf", "--out", file, "--force", "--paper", "A6"})).code, 2);
  EXPECT_EQ(velquist(orderReport({"--output", "pdf"})).code, 2);
}

TEST(VelquistReportPdf, BoxLabelsOnePagePerBoxWithReadableBarcodes) {
  const std::string db = testing_support::demoDatabase();
  auto labels = [&](const std::string& from, const std::string& to, const std::string& file) {
    // Type 60 prints box labels. The two DTDeliver values bound the delivery-date range, and the
    // check boxes switch on printing and the date filter.
    return velquist({"report", "--db", db, "--type", "60", "--user", "admin", "--set", "ChkPrintMark=1", "--set",
                     "chk_DeliverDate=1", "--set", "DTDeliver(0)=" + from, "--set", "DTDeliver(1)=" + to, "--output",
                     "pdf", "--out", file});
  };
  const std::string file = scratch("box-labels");
  Result two = labels("2025-01-01", "2025-01-03", file);
  ASSERT_EQ(two.code, 0) << two.err;
  // This range yields two boxes, one page each.
  EXPECT_EQ(pdfPages(file), "2");
  const std::string picture = (testing_support::screenshotFolder() / "box-label-page2").string();
  shell("pdftoppm -r 150 -f 2 -l 2 -singlefile -png '" + file + "' '" + picture + "'");
  // zbarimg -q prints one "TYPE:data" line per code found, so this requires exactly one Code 128
  // barcode on page 2, carrying that text.
  EXPECT_EQ(shell("zbarimg -q '" + picture + ".png' 2>/dev/null"), "CODE-128:XH2025010002\n");

  Result none = labels("2030-01-01", "2030-12-31", scratch("no-box-labels"));
  // A range with no boxes is a failure (exit 1) with the program's no-matching-records message,
  // not an empty PDF.
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("没有符合条件记录!"), std::string::npos) << none.err;
}

}  // namespace
