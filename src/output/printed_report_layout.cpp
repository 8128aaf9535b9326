/*
 * Lays out the printed report as a page model. ShowPrintedReport checks the paper and the
 * printable width, then measures each result column through the database and fits the widths with
 * FitColumnWidths. It then builds a SQL expression that pads every column to its cell count and
 * joins them into one text per record. The helpers read the shared query state for the connection,
 * margins and size tables; BuildSizeHeaderLines supplies the size-name lines, and WrapCells cuts
 * captions and records to the cells one printed line holds. Footers are added only after all
 * records are placed, because they need the page count.
 */
#include "output/printed_report_layout.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "component/utilities.h"
#include "platform/text/cp936.h"

namespace vq {
namespace {

using namespace print;  // the paper codes

// One row of kPaperWidths: the layout width for a paper code, which PaperWidthTwips picks by
// orientation.
struct PaperWidthRow {
  int code;
  int portrait;
  int landscape;
};
// Paper widths of the layout by paper code, in twips.
constexpr PaperWidthRow kPaperWidths[] = {
    {kPaperLetter, 12240, 15840}, {kPaperLegal, 12240, 20160}, {kPaperA3, 16800, 23800},
    {kPaperA4, 11900, 16800},     {kPaperA5, 8350, 11900},     {kPaperB4, 14560, 20600},
    {kPaperB5, 11900, 14560},     {kPaperLetterTransverse, 15840, 12240},
};

// A paper PaperByName knows by name; its millimetre sizes are converted to twips and swapped for
// landscape.
struct NamedPaper {
  const char* name;
  int code;
  double widthMm;  // the sheet, portrait
  double heightMm;
};
constexpr NamedPaper kNamedPapers[] = {
    {"A4", kPaperA4, 210, 297},       {"A3", kPaperA3, 297, 420},       {"A5", kPaperA5, 148, 210},
    {"B4", kPaperB4, 257, 364},       {"B5", kPaperB5, 182, 257},       {"Letter", kPaperLetter, 215.9, 279.4},
    {"Legal", kPaperLegal, 215.9, 355.6},
};

// 1440 twips per inch over 25.4 mm per inch, rounded to the nearest twip: 210 mm gives 11906 and
// 297 mm gives 16838.
int mmToTwips(double mm) { return static_cast<int>(std::lround(mm * 1440 / 25.4)); }

// Sections of the report template that the run does not resize (twips).
constexpr int kPageFooterHeight = 606;
constexpr int kTitleHeight = 567;
constexpr int kRuleThickness = 15;
constexpr int kCaptionLabels = 10;  // LblFieldsCaption1 … LblFieldsCaption10
constexpr int kPageNumberLabelWidth = 300;
constexpr int kFooterLabelHeight = 240;
constexpr int kDateTitleWidth = 795;
constexpr int kDateWidth = 1140;

// Every refusal in ShowPrintedReport shows its reason through this box before returning nothing.
void inform(const char* text) { dialogs().message(text, "提示", MessageIcon::Information, MessageButtons::Ok); }

// Tries every start position and compares with strncasecmp, so only the case folding that function
// does applies; a part longer than the text never matches.
bool containsCi(const std::string& text, const std::string& part) {
  if (part.size() > text.size()) return false;
  for (size_t at = 0; at + part.size() <= text.size(); ++at)
    if (strncasecmp(text.data() + at, part.data(), part.size()) == 0) return true;
  return false;
}

std::string upperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// A negative count gives an empty string, so a name wider than its cell is left unpadded rather
// than cut.
std::string blanks(int count) { return std::string(static_cast<size_t>(std::max(count, 0)), ' '); }

// The columns whose names speak of colour or goods hold Chinese names: measured in bytes.
bool measuredInBytes(const std::string& name) {
  return containsCi(name, "颜色") || containsCi(name, "品名") || containsCi(name, "货品");
}

// Asks the database for every column's longest value in one aggregate row over the report query,
// with the query's ORDER BY cut off because the query is wrapped as a derived table. Each width is
// the measured length plus one; it stays 1 for a null result, for a column past the recordset's
// fields, and for an empty result.
std::vector<int> MeasureDataWidths(const std::string& sql, const std::string& list, size_t columns) {
  size_t orderBy = sql.find("ORDER BY ");
  std::string inner = orderBy == std::string::npos ? sql : sql.substr(0, orderBy);
  auto rs = state().conn().open("SELECT " + list + " FROM (" + inner + ") A ");
  std::vector<int> widths(columns, 1);
  if (!rs->isOpen() || rs->eof()) return widths;
  for (size_t i = 0; i < columns && static_cast<int>(i) < rs->fieldCount(); ++i) {
    const db::Value& value = rs->field(static_cast<int>(i));
    widths[i] = value.isNull() ? 1 : static_cast<int>(value.toInt()) + 1;
  }
  return widths;
}

// The page header's size-name lines go to the ten caption labels; with more lines than
// labels, the tenth label takes the last line (the one with the field captions) at the last
// line's place, and the lines between are not shown.
std::vector<PrintedCaption> placeCaptions(const std::vector<std::string>& texts, int lines) {
  std::vector<PrintedCaption> captions;
  // Each caption label is as tall as L text lines of 300 twips.
  const int height = 300 * lines;
  if (texts.size() == 1) {
    captions.push_back({1, 1000, height, texts[0]});
    return captions;
  }
  const int count = static_cast<int>(texts.size());
  for (int k = 1; k <= count; ++k) {
    // With lines = 1, label 1 sits at 1040 and label 2 at 1000 + 80 + 350 = 1430: each label moves
    // down by the previous label's height plus 50, and by 40 twips more per line.
    int top = 1000 + 40 * lines * k + (k - 1) * (height + 50);
    if (k <= kCaptionLabels - 1) captions.push_back({k, top, height, texts[k - 1]});
    else if (k == count) captions.push_back({kCaptionLabels, top, height, texts[k - 1]});
  }
  return captions;
}

}  // namespace

std::optional<PrinterPaper> PaperByName(const std::string& name, bool landscape) {
  for (const NamedPaper& paper : kNamedPapers) {
    if (strcasecmp(paper.name, name.c_str()) != 0) continue;
    int width = mmToTwips(paper.widthMm), height = mmToTwips(paper.heightMm);
    if (landscape) std::swap(width, height);
    return PrinterPaper{paper.code, landscape, width, height};
  }
  // WIDTHxHEIGHTmm: a user-defined sheet; its width is the layout's, whatever the orientation.
  if (name.size() < 5 || strcasecmp(name.c_str() + name.size() - 2, "mm") != 0) return std::nullopt;
  std::string size = name.substr(0, name.size() - 2);
  size_t cross = size.find_first_of("xX");
  if (cross == std::string::npos) return std::nullopt;
  // Only digits and dots are accepted; anything else counts as 0 and is refused below. strtod
  // reads a text such as 1.2.3 only up to its second dot.
  auto number = [](const std::string& text) -> double {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return 0;
    return std::strtod(text.c_str(), nullptr);
  };
  double widthMm = number(size.substr(0, cross)), heightMm = number(size.substr(cross + 1));
  if (widthMm <= 0 || heightMm <= 0 || widthMm > 5000 || heightMm > 5000) return std::nullopt;
  // Unlike the named papers, width and height are not swapped for landscape here.
  return PrinterPaper{kPaperUserDefined, landscape, mmToTwips(widthMm), mmToTwips(heightMm)};
}

int PaperWidthTwips(const PrinterPaper& paper) {
  // Code 126 and kPaperUserDefined take the sheet's own width; orientation is not consulted for
  // them.
  if (paper.code == 126 || paper.code == kPaperUserDefined) return paper.sheetWidth;
  for (const PaperWidthRow& row : kPaperWidths)
    if (row.code == paper.code) return paper.landscape ? row.landscape : row.portrait;
  // -1 makes ShowPrintedReport refuse the paper.
  return -1;
}

int MaxSizeNameLength(const std::string& fieldName) {
  auto rs = state().conn().open("SELECT MAX(LEN(Size)) As LenOfSize FROM DictSize WHERE FieldName='" +
                                quoted(fieldName) + "' ");
  // Returning 1 keeps a size column at least one cell wide when its position has no size names.
  if (!rs->isOpen() || rs->eof() || rs->field(0).isNull()) return 1;
  return static_cast<int>(rs->field(0).toInt());
}

std::string LookupSizeName(const std::string& fieldName, const std::string& sizeClass) {
  auto rs = state().conn().open("SELECT size FROM dictsize WHERE FieldName='" + quoted(fieldName) +
                                "' and Size_Class='" + quoted(sizeClass) + "'");
  if (!rs->isOpen() || rs->eof() || rs->field(0).isNull()) return "";
  return rs->field(0).toText();
}

ColumnFit FitColumnWidths(int reportWidth, const std::vector<int>& dataWidth, const std::vector<int>& headerWidth,
                          int columnGap, bool autoFit) {
  ColumnFit fit;
  // A line is taken to hold 165 cells per 15500 twips: a report width of 10000 gives 106 cells.
  fit.charLimit = static_cast<int>(static_cast<long long>(reportWidth) * 165 / 15500);
  const int columns = static_cast<int>(dataWidth.size()) - 1;
  long long total = 0;
  // The loop covers the trailing slot too, so the total counts one gap more than there are
  // columns.
  for (size_t i = 0; i < dataWidth.size(); ++i) total += std::max(dataWidth[i], headerWidth[i]) + columnGap;
  fit.extra.resize(static_cast<size_t>(std::max(columns, 0)));
  for (int i = 0; i < columns; ++i)
    fit.extra[i] = columnGap + (dataWidth[i] > headerWidth[i] ? dataWidth[i] - headerWidth[i] : 0);
  // Nothing is spread when the columns already reach the limit, when AutoFit is off, or when there
  // are no columns.
  if (total >= fit.charLimit || !autoFit || columns <= 0) return fit;
  const long long spare = fit.charLimit - total;
  const long long share = spare / columns, rest = spare % columns;
  // Each column gets an equal share of the spare cells, plus one for indices up to rest. With
  // limit 106, total 90 and 4 columns, spare 16 gives share 4 and rest 0, so column 0 gets 5 and
  // the others 4.
  for (int i = 0; i < columns; ++i) fit.extra[i] += static_cast<int>(share) + (i <= rest ? 1 : 0);
  return fit;
}

std::vector<std::string> BuildSizeHeaderLines(int lineCount, int columnCount, int chosenFields,
                                              const std::vector<int>& headerWidth, const std::vector<int>& extra) {
  const QueryState& s = state();
  // Size classes are ordered by how many size positions they define, fewest first; when
  // SizeGoodsSql is set, only classes of the report's goods are kept.
  std::string sql =
      s.SizeGoodsSql.empty()
          ? "SELECT Size_Class,COUNT(fieldname) As FieldCount FROM DictSize GROUP BY Size_Class ORDER BY FieldCount "
          : "SELECT Size_Class,COUNT(fieldname) As FieldCount FROM DictSize WHERE Size_Class IN (SELECT "
            "A.Size_Class FROM Goods A INNER JOIN (" +
                s.SizeGoodsSql + ") B ON A.Goods_No=B.Goods_No ) GROUP BY Size_Class ORDER BY FieldCount ";
  std::vector<std::string> classes;
  auto rs = s.conn().open(sql);
  // Reads no more classes than lineCount asks for.
  for (; rs->isOpen() && !rs->eof() && static_cast<int>(classes.size()) < lineCount; rs->moveNext())
    classes.push_back(rs->field(0).isNull() ? "" : rs->field(0).toText());
  rs->close();
  // Pads the list to exactly lineCount entries with empty class names, so there is one line per
  // requested class even when fewer exist.
  classes.resize(static_cast<size_t>(std::max(lineCount, 0)));
  std::vector<std::string> lines;
  for (const std::string& sizeClass : classes) {
    std::string line;
    for (int j = 1; j <= columnCount; ++j) {
      const size_t column = static_cast<size_t>(chosenFields + j - 1);
      std::string name = LookupSizeName("S" + std::to_string(j), sizeClass);
      // The cell is extra plus caption width, which equals the record's W plus the gap, so each
      // name starts above its column's values.
      int cell = (column < extra.size() ? extra[column] : 0) + (column < headerWidth.size() ? headerWidth[column] : 0);
      line += name + blanks(cell - text::DisplayWidth(name));
    }
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> WrapCells(const std::string& text, int cells) {
  std::string_view rest = text::rtrimBlanks(text);
  std::vector<std::string> lines;
  if (cells <= 0) cells = 1;
  // Pure ASCII text is cut every `cells` bytes, one byte being one cell.
  if (text::isAscii(rest)) {
    for (size_t at = 0; at < rest.size(); at += static_cast<size_t>(cells))
      lines.emplace_back(rest.substr(at, static_cast<size_t>(cells)));
    return lines;
  }
  std::string line;
  int used = 0;
  for (size_t pos = 0; pos < rest.size();) {
    size_t start = pos;
    // Advances pos past one UTF-8 character and takes the width cp936Width gives for it.
    int width = text::cp936Width(text::decodeUtf8(rest, pos));
    // A line breaks before a character that would pass the limit, but never while it is empty, so
    // a character wider than `cells` still gets a line of its own.
    if (used + width > cells && used > 0) {
      lines.push_back(std::move(line));
      line.clear();
      used = 0;
    }
    line.append(rest.substr(start, pos - start));
    used += width;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::optional<PrintedReport> ShowPrintedReport(const PrintedReportInput& input) {
  const QueryState& s = state();
  PrintedReport report;
  // 1. The paper.
  report.paperWidth = PaperWidthTwips(input.paper);
  if (report.paperWidth == -1) {
    inform("打印机的纸张设定有误,程式不支持此种纸张!");
    return std::nullopt;
  }
  // 2. Rows, and the result's column names.
  std::vector<std::string> names;
  {
    // The report query runs in full here only to learn whether it has rows and to read its column
    // names; the data itself is read later through dataQuery.
    auto rs = s.conn().open(input.sql);
    if (!rs->isOpen() || rs->eof()) {
      inform("没有满足条件的记录！");
      return std::nullopt;
    }
    for (int i = 0; i < rs->fieldCount(); ++i) names.push_back(rs->fieldName(i));
    rs->close();
  }
  // 3, 4. The printable width.
  report.reportWidth = report.paperWidth - s.MarginLeft - s.MarginRight;
  if (report.reportWidth <= 5999) {
    inform("请重新设定打印机,纸张宽度不能小于600毫米!");
    return std::nullopt;
  }
  // 5. Data widths, measured by the database.
  const size_t n = names.size();
  std::string list;
  for (size_t i = 0; i < n; ++i) {
    // Colour and goods columns are measured in bytes with DATALENGTH, the others with LEN. Each
    // column adds ",MAX(...) As Len<i>", and substr(1) below drops the leading comma.
    list += measuredInBytes(names[i]) ? ",MAX(DATALENGTH([" + names[i] + "])) As Len" + std::to_string(i)
                                      : ",MAX(LEN([" + names[i] + "])) As Len" + std::to_string(i);
  }
  std::vector<int> dataWidth = MeasureDataWidths(input.sql, list.substr(1), n);
  // This is the extra slot FitColumnWidths expects; it counts as one gap.
  dataWidth.push_back(0);
  // 6. Caption widths: the chosen fields by their captions, the size columns by their size names.
  std::vector<int> headerWidth;
  for (size_t i = 0; i < n; ++i)
    headerWidth.push_back(static_cast<int>(i) + 1 <= input.chosenFields ? text::DisplayWidth(names[i])
                                                                       : MaxSizeNameLength(names[i]));
  headerWidth.push_back(0);
  // 7. Fitting.
  ColumnFit fit = FitColumnWidths(report.reportWidth, dataWidth, headerWidth, s.ColumnGap, s.AutoFit);
  report.charLimit = fit.charLimit;
  // 8. Record expression and caption line.
  const std::string joiner = "+ Space(" + std::to_string(s.ColumnGap) + ")+  ";
  std::string record = " ";
  for (size_t i = 0; i < n; ++i) {
    // W = extra + caption width − gap: the caption, plus any wider data, plus the spare share,
    // with the gap left to the joiner.
    PrintedColumn column{names[i], dataWidth[i], headerWidth[i], fit.extra[i], fit.extra[i] + headerWidth[i] - s.ColumnGap};
    if (i > 0) record += joiner;
    // A null value prints as blanks: without IsNull one null would blank the whole record.
    const std::string width = std::to_string(column.width);
    // CONVERT to char(W) pads or cuts each value to exactly W characters, so the columns line up
    // by cells.
    record += "IsNull(CONVERT(char(" + width + "),A.[" + names[i] + "]),Space(" + width + "))";
    // With size columns, only the chosen fields join the caption line; the size names come in the
    // separate size lines.
    if (!input.withSizeColumns || static_cast<int>(i) < input.chosenFields)
      report.captionLine += names[i] + blanks(fit.extra[i]);
    report.columns.push_back(std::move(column));
  }
  report.recordExpression = record;
  // 9. The data query.
  std::string upper = upperAscii(input.sql);
  // upperAscii changes ASCII letters byte for byte, so the position found in the upper-case copy
  // is also the position in the original query; the first SELECT becomes SELECT TOP 100000.
  size_t select = upper.find("SELECT ");
  std::string limited = select == std::string::npos ? input.sql : "SELECT TOP 100000 " + input.sql.substr(select + 7);
  report.dataQuery = "Select oFields=" + record + " FROM (" + limited + ") A ";
  // SortFieldsA loses its first character before it follows ORDER BY.
  if (!s.SortFieldsA.empty()) report.dataQuery += " ORDER BY " + s.SortFieldsA.substr(1);
  auto data = s.conn().open(report.dataQuery);
  // 11. Caption lines.
  std::vector<std::string> captionTexts;
  if (!input.withSizeColumns) {
    captionTexts.push_back(report.captionLine);
  } else {
    std::vector<std::string> sizeLines =
        BuildSizeHeaderLines(input.sizeLineCount, input.sizeColumnCount, input.chosenFields, headerWidth, fit.extra);
    // Every size line but the last is led by blanks as wide as the caption line, so all size names
    // line up; the last line carries the field captions.
    const std::string pad = blanks(text::DisplayWidth(report.captionLine));
    for (size_t k = 0; k < sizeLines.size(); ++k)
      captionTexts.push_back((k + 1 == sizeLines.size() ? report.captionLine : pad) + sizeLines[k]);
    // Without size classes the field captions still head the records.
    if (captionTexts.empty()) captionTexts.push_back(report.captionLine);
  }
  // 12. Lines per record.
  const long long shown = text::DisplayWidth(captionTexts.back());
  const long long perLine = static_cast<long long>(report.reportWidth) * 170;
  report.lines = static_cast<int>(shown * 15500 / perLine + (shown * 15500 % perLine != 0 ? 1 : 0));
  if (report.lines < 1) report.lines = 1;
  const int L = report.lines;
  // 13, 14. Detail and page header.
  const int textHeight = 300 * L;
  report.detailHeight = textHeight + 30;
  report.captions = placeCaptions(captionTexts, L);
  const int captionLines = static_cast<int>(captionTexts.size());
  // Caption lines stack with 50 twips between them; the header adds 980 twips, which covers the
  // title and the rule drawn at 975.
  const int acc = captionLines == 1 ? textHeight : captionLines * textHeight + (captionLines - 1) * 50;
  report.pageHeaderHeight = acc + 980;

  // Pages. Sections that end above their lowest element grow to hold it.
  print::PageModel& model = report.pages;
  model.sheetWidth = input.paper.sheetWidth;
  model.sheetHeight = input.paper.sheetHeight;
  model.landscape = input.paper.landscape;
  const int left = s.MarginLeft, top = s.MarginTop;
  const int ruleWidth = report.reportWidth - 800;
  // The rule under the last caption lies 25 twips below it, and the header grows when that rule
  // would pass pageHeaderHeight.
  const int lastRuleTop = report.captions.back().top + report.captions.back().height + 25;
  const int headerHeight = std::max(report.pageHeaderHeight, lastRuleTop + kRuleThickness);
  // A record's text starts 40 × L twips into its band, so the band is at least that plus its
  // lines: for L = 1, 340 instead of 330.
  const int detailHeight = std::max(report.detailHeight, 40 * L + textHeight);
  const int footerTop = input.paper.sheetHeight - s.MarginBottom - kPageFooterHeight;
  // Records per page are the space between header and footer divided by the band height, at least
  // one even when a record does not fit.
  const int perPage = std::max(1, (footerTop - top - headerHeight) / detailHeight);
  // A page line holds reportWidth / 90 cells, for example 111 at a width of 10000; both captions
  // and records are wrapped to that.
  const int cellsPerLine = std::max(1, report.reportWidth / kReportCellTwips);

  // Each new page repeats the title, the rule under it, and every caption label with its rule
  // below.
  auto startPage = [&]() {
    print::Page& page = model.pages.emplace_back();
    page.texts.push_back({left, top, report.reportWidth, kTitleHeight, input.title, print::FontRole::ReportTitle,
                          print::TextAlign::Center});
    page.rules.push_back({left, top + 975, ruleWidth});
    for (const PrintedCaption& caption : report.captions) {
      std::vector<std::string> wrapped = WrapCells(caption.text, cellsPerLine);
      for (size_t line = 0; line < wrapped.size(); ++line)
        page.texts.push_back({left, top + caption.top + static_cast<int>(line) * 300, report.reportWidth, 300,
                              std::move(wrapped[line]), print::FontRole::ReportBody, print::TextAlign::Left});
      page.rules.push_back({left, top + caption.top + caption.height + 25, ruleWidth});
    }
    return &page;
  };
  print::Page* page = nullptr;
  // Starting at perPage makes the first record open the first page.
  int onPage = perPage;
  for (; data->isOpen() && !data->eof(); data->moveNext()) {
    if (onPage == perPage) {
      page = startPage();
      onPage = 0;
    }
    const db::Value& value = data->field(0);
    const int recordTop = top + headerHeight + onPage * detailHeight + 40 * L;
    std::vector<std::string> wrapped = WrapCells(value.isNull() ? std::string() : value.toText(), cellsPerLine);
    for (size_t line = 0; line < wrapped.size(); ++line)
      page->texts.push_back({left, recordTop + static_cast<int>(line) * 300, report.reportWidth, 300,
                             std::move(wrapped[line]), print::FontRole::ReportBody, print::TextAlign::Left});
    ++onPage;
    ++report.records;
    // The callback sees the count every 1000 records; false abandons the layout and returns
    // nothing.
    if (input.progress && report.records % 1000 == 0 && !input.progress(report.records)) return std::nullopt;
  }
  data->close();
  // A data run with no records still yields one page with its header.
  if (model.pages.empty()) startPage();

  // 17. The footer of every page, once the number of pages is known.
  const int pages = static_cast<int>(model.pages.size());
  const int footerLeft = left;
  for (int number = 1; number <= pages; ++number) {
    print::Page& each = model.pages[number - 1];
    auto footerText = [&](int x, int width, std::string text) {
      // A page count wider than its label is squeezed into it rather than run into the next.
      const double needed = text::DisplayWidth(text) * print::CellTwips(print::FontRole::ReportFooter);
      each.texts.push_back({footerLeft + x, footerTop + 100, width, kFooterLabelHeight, std::move(text),
                            print::FontRole::ReportFooter, print::TextAlign::Left, needed > width ? width / needed : 1});
    };
    footerText(100, kDateTitleWidth, "制表日期：");
    footerText(kDateTitleWidth + 120, kDateWidth, input.today);
    if (!s.FootPages) continue;
    const int group = 6 * kPageNumberLabelWidth;
    // The six labels are centred as an 1800-twip group; each next label starts 20 twips past the
    // previous label's width, and 100 before the fourth, which opens the second half.
    int x = (report.reportWidth - group) / 2;
    const std::string texts[] = {"共", std::to_string(pages), "页", "第", std::to_string(number), "页"};
    for (int label = 0; label < 6; ++label) {
      if (label > 0) x += kPageNumberLabelWidth + (label == 3 ? 100 : 20);
      footerText(x, kPageNumberLabelWidth, texts[label]);
    }
  }
  return report;
}

}  // namespace vq
