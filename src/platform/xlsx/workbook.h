#pragma once
// A workbook file written row by row with flat memory: one row is held at a time, so rows go
// out in order and a cell of an earlier row cannot be written any more. Every write is checked;
// a refused write throws XlsxError naming the cell instead of being lost. Merges are recorded
// on the last row they cover; column widths, frozen panes, the filter and the print setup may
// be set at any time before close().
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace xlsx {

// A write the workbook refused, or a file that could not be written; the message says which.
class XlsxError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The rows and columns one sheet can hold.
inline constexpr std::uint32_t kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// The look of a cell. Colours are RGB.
struct CellFormat {
  std::string fontName;      // empty: the workbook's default font
  double fontSize = 0;       // 0: the default size
  bool bold = false;
  bool centred = false;      // horizontally
  bool middle = false;       // vertically centred
  bool bordered = false;     // thin lines on all four sides
  std::uint32_t borderColour = 0;
  std::string numberFormat;  // empty: General
};

class Worksheet;

// Rows and columns count from 0 everywhere in this interface.
class Workbook {
 public:
  // A new workbook that close() writes to `path`, holding one row at a time. `title` is the
  // document title of the file's properties.
  Workbook(const std::string& path, const std::string& title);
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;
  // Without close(), the file is left incomplete; the caller removes it.
  ~Workbook();

  // A format for the cells; the pointer stays valid until the workbook is closed.
  const lxw_format* addFormat(const CellFormat& format);
  // Appends a sheet named `name` ("Sheet1", … when empty).
  Worksheet& addSheet(const std::string& name = {});
  // Writes the file; throws XlsxError naming the path when it cannot be written.
  void close();

 private:
  std::string path_;
  lxw_workbook* book_ = nullptr;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
};

class Worksheet {
 public:
  explicit Worksheet(lxw_worksheet* sheet) : sheet_(sheet) {}

  void writeText(std::uint32_t row, int column, const std::string& text, const lxw_format* format);
  void writeNumber(std::uint32_t row, int column, double value, const lxw_format* format);
  // A date and time; `format` shows it (a date format such as "yyyy-mm-dd").
  void writeDateTime(std::uint32_t row, int column, int year, int month, int day, int hour, int minute,
                     double second, const lxw_format* format);
  // An empty cell that still carries its format (borders).
  void writeBlank(std::uint32_t row, int column, const lxw_format* format);
  // Merges the rectangle. Call it while `lastRow` is the row being written, after the cells of
  // all its rows were written (the top-left cell holds the value).
  void merge(std::uint32_t firstRow, int firstColumn, std::uint32_t lastRow, int lastColumn, const std::string& text,
             const lxw_format* format);

  // Width in characters of the default font.
  void setColumnWidth(int column, double width);
  void setRowHeight(std::uint32_t row, double points);
  // Rows above `row` stay in view while scrolling.
  void freezeRowsAbove(std::uint32_t row);
  void autofilter(std::uint32_t firstRow, int firstColumn, std::uint32_t lastRow, int lastColumn);
  // Printed one page wide (as many pages tall as needed), these rows repeated at the top of
  // every page, and this footer ("&P" the page, "&N" the page count).
  void setPrintLayout(std::uint32_t firstRepeatedRow, std::uint32_t lastRepeatedRow, const std::string& footer);

 private:
  static void check(int error, std::string_view what, std::uint32_t row, int column);
  lxw_worksheet* sheet_;
};

}  // namespace xlsx
