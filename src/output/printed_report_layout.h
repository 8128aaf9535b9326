#pragma once
// The printed report ("直接打印"): every record of the report query becomes one fixed-width
// text line, joined by the database from all columns, printed in a monospaced 9-point font
// under a caption line built the same way, so that captions and values line up by character
// cells. This file works out the whole banded layout without a printer: the paper width,
// the column widths measured from the data (widened to fill the line when AutoFit is on),
// the size-name caption lines, the lines per record, the section heights and the pages with
// their page header, records and footer ("制表日期：" and "共 N 页 第 n 页" when FootPages is on).
// The result is a page model that platform/print draws on a preview, a printer or a PDF file.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/page_model.h"

namespace vq {

using PrinterPaper = print::Paper;

// A named paper (A4, A3, A5, B4, B5, Letter, Legal, case-insensitive) or "WIDTHxHEIGHTmm"
// (a user-defined paper), in the orientation asked for; nothing for any other text.
std::optional<PrinterPaper> PaperByName(const std::string& name, bool landscape);

// The paper width of the layout in twips by the paper's code and orientation; the user-defined
// codes give the sheet's width whatever the orientation; -1 for any other code.
int PaperWidthTwips(const PrinterPaper& paper);

// SELECT MAX(LEN(Size)) of the size names of one size position; 1 when there is none.
int MaxSizeNameLength(const std::string& fieldName);

// The size name of one size position in one size class; empty when there is none.
std::string LookupSizeName(const std::string& fieldName, const std::string& sizeClass);

// Spreading the printed line over the columns. Both width arrays have one slot more than
// there are columns (the last holds 0 and counts one column gap in the total).
struct ColumnFit {
  int charLimit = 0;       // cells one printed line is taken to hold
  std::vector<int> extra;  // per column: the gap, the cells beyond the caption, the spare share
};
ColumnFit FitColumnWidths(int reportWidth, const std::vector<int>& dataWidth, const std::vector<int>& headerWidth,
                          int columnGap, bool autoFit);

// One size-name caption line per size class, fewest sizes first: the size names of the size
// columns, each padded to its column's printed cell. Reads DictSize (and Goods through
// SizeGoodsSql when it is set).
std::vector<std::string> BuildSizeHeaderLines(int lineCount, int columnCount, int chosenFields,
                                              const std::vector<int>& headerWidth, const std::vector<int>& extra);

// What the report run hands to the printed report.
struct PrintedReportInput {
  std::string sql;             // the report query, possibly ending in an ORDER BY
  bool withSizeColumns = false;
  int sizeLineCount = 0;       // size classes
  int sizeColumnCount = 0;     // size columns S1 … Sn
  std::string title;
  int chosenFields = 0;        // the first that many result columns are chosen fields
  PrinterPaper paper;
  std::string today;           // "YYYY-MM-DD", the footer's date
  // Called every 1,000 records with the number laid out so far; returning false cancels.
  std::function<bool(long long)> progress;
};

struct PrintedColumn {
  std::string caption;
  int dataWidth = 0;
  int headerWidth = 0;
  int extra = 0;
  int width = 0;  // W: the printed cells of the column
};

// A caption label as printed: `k` counts from 1 (LblFieldsCaption1 …); top relative to the page header.
struct PrintedCaption {
  int k = 0;
  int top = 0;
  int height = 0;
  std::string text;
};

struct PrintedReport {
  int paperWidth = 0;
  int reportWidth = 0;
  int charLimit = 0;
  int lines = 0;  // L: text lines of one record and of one caption line
  std::vector<PrintedColumn> columns;
  std::vector<PrintedCaption> captions;
  int detailHeight = 0;      // the detail section as set: 300 × L + 30
  int pageHeaderHeight = 0;  // the page header as set
  std::string recordExpression;
  std::string captionLine;
  std::string dataQuery;
  long long records = 0;
  print::PageModel pages;
};

// The whole printed report. Nothing (after an information box titled "提示") when the paper is
// not one the layout knows, when the query has no row, or when the printable width is 5999
// twips or less; nothing either when the progress callback cancels. Database errors propagate.
// Reads Conn, the margins, ColumnGap, AutoFit, FootPages, SortFieldsA and SizeGoodsSql.
std::optional<PrintedReport> ShowPrintedReport(const PrintedReportInput& input);

// A text cut into printed lines of at most `cells` display cells each, never splitting a
// double-byte character; trailing blanks of the text are dropped first.
std::vector<std::string> WrapCells(const std::string& text, int cells);

// Width of one character cell of the 9-point report font, in twips.
inline constexpr int kReportCellTwips = 90;

}  // namespace vq
