#pragma once
// A report table written into a workbook as the exports lay it out: the title row merged over
// all columns and centred, the caption block with its merged cells, then the data rows streamed
// from a recordset with typed cells (numbers as numbers, money with two decimals, datetimes as
// dates, texts as texts, NULL empty), thin blue borders around captions and data, the caption
// block centred, columns as wide as their widest text (a double-byte character counts two),
// the rows down to the captions frozen, a filter on the last caption row, and a print setup of
// one page wide with the captions repeated and a page footer. Rows beyond the sheet's limit
// continue on a new sheet that repeats the title and captions.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/xlsx/workbook.h"

namespace vq {

// A rectangle of merged caption cells, rows counted from the caption block's first row.
struct CaptionSpan {
  int row = 0;
  int column = 0;
  int lastRow = 0;
  int lastColumn = 0;
};

struct TableLayout {
  std::string title;
  std::string titleFont;  // empty: the workbook's default font
  int gapRows = 0;        // empty rows between the title row and the caption block
  int captionRows = 1;    // rows of the caption block; rows `captions` lacks stay empty
  std::vector<std::vector<std::string>> captions;  // [row][column]
  std::vector<CaptionSpan> captionSpans;
  std::vector<bool> moneyColumns;  // numbers of these columns show two decimals
};

struct ExportOptions {
  // Rows one sheet may hold, title and captions included (smaller in tests).
  std::uint32_t sheetRowLimit = xlsx::kMaxRows;
  // Called every few thousand rows and at the end with the rows written and the total (-1 when
  // unknown); returning false cancels the export.
  std::function<bool(long long written, long long total)> progress;
  long long totalRows = -1;
};

// The user cancelled a long export; nothing was written.
class ExportCancelled : public std::runtime_error {
 public:
  ExportCancelled() : std::runtime_error("导出已取消，没有写入文件。") {}
};

class WorkbookWriter {
 public:
  // Starts the workbook at `path` with the first sheet's title rows and caption block for
  // `columns` columns. Errors throw xlsx::XlsxError.
  WorkbookWriter(const std::string& path, const TableLayout& layout, int columns, const ExportOptions& options);
  ~WorkbookWriter();

  // Writes the recordset's current row as the next data row; throws ExportCancelled when the
  // progress callback says so.
  void writeRow(const db::Recordset& row);
  // Data rows written so far, over all sheets.
  long long rowsWritten() const { return written_; }

  // The sheet being written and its 0-based row numbers, for additions after the data.
  xlsx::Worksheet& sheet() { return *sheet_; }
  xlsx::Workbook& workbook() { return book_; }
  std::uint32_t firstCaptionRow() const { return static_cast<std::uint32_t>(1 + layout_.gapRows); }
  std::uint32_t firstDataRow() const { return firstCaptionRow() + static_cast<std::uint32_t>(layout_.captionRows); }
  // The row after the last data row of the current sheet.
  std::uint32_t endRow() const { return nextRow_; }
  // The bordered cell format of the data, for rows an owner adds.
  const lxw_format* cellFormat() const { return text_; }

  // Ends the data of the last sheet: its filter covers the rows written so far. Rows written
  // afterwards (totals below the data) stay outside the filter. close() calls it when needed.
  void endData();
  // Writes `count` empty bordered rows after the data.
  void writeBorderedRows(int count);
  // Finishes the last sheet and writes the file.
  void close();

 private:
  void startSheet();
  void finishSheet();
  void note(int column, int width);

  TableLayout layout_;
  int columns_;
  ExportOptions options_;
  xlsx::Workbook book_;
  xlsx::Worksheet* sheet_ = nullptr;
  const lxw_format *title_, *caption_, *text_, *number_, *money_, *date_, *dateTime_;
  std::uint32_t nextRow_ = 0;
  bool dataEnded_ = false;  // the current sheet's filter is set
  long long written_ = 0;
  std::vector<int> widths_;  // display width per column, texts and captions
  struct NumberRange {
    double largest = -1;  // the largest magnitude; -1 before the first number
    bool negative = false, fraction = false;
  };
  std::vector<NumberRange> numbers_;  // per column, measured into widths_ when a sheet ends
  std::string scratch_;
};

}  // namespace vq
