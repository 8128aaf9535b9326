/*
 * Wraps libxlsxwriter's C calls for one workbook and its sheets. Workbook opens the file in
 * constant-memory mode and hands out formats and Worksheet objects, which it owns; close() writes
 * the file. Each Worksheet call passes the library's error code to check(), which turns any code
 * other than LXW_NO_ERROR into an XlsxError naming the operation and the cell in A1 notation.
 * Formats travel as const pointers and are made mutable again only where the library is called.
 */
#include "platform/xlsx/workbook.h"

#include <xlsxwriter.h>

namespace xlsx {
namespace {

// The library's write calls take a non-const lxw_format*, while this interface hands formats out
// as const; the cast is kept in this one place.
lxw_format* writable(const lxw_format* format) { return const_cast<lxw_format*>(format); }

// Converts a 0-based cell to A1 notation: row 4, column 27 gives "AB5".
std::string cellName(std::uint32_t row, int column) {
  std::string letters;
  // Bijective base 26, built from the right: column 27 makes n = 28, whose remainder (27 % 26 = 1)
  // gives 'B'; then n = 1 gives 'A', and n = 0 ends the loop.
  for (int n = column + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters + std::to_string(row + 1);
}

}  // namespace

// The constructor throws when the library cannot create the workbook or set its title, so a
// Workbook that exists always has a book_.
Workbook::Workbook(const std::string& path, const std::string& title) : path_(path) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  // Sheets stream through temporary files; beside the target they share its disk.
  options.use_zip64 = LXW_TRUE;
  book_ = workbook_new_opt(path.c_str(), &options);
  if (!book_) throw XlsxError("cannot create the workbook " + path);
  lxw_doc_properties properties{};
  properties.title = const_cast<char*>(title.c_str());
  if (workbook_set_properties(book_, &properties) != LXW_NO_ERROR) throw XlsxError("cannot set the title of " + path);
}

Workbook::~Workbook() {
  // libxlsxwriter frees a workbook only by closing it; the file it leaves is the caller's to remove.
  if (book_) workbook_close(book_);
}

// Each call creates a new format in the workbook, even for a spec equal to an earlier one, so
// callers should create each format once and reuse the pointer.
const lxw_format* Workbook::addFormat(const CellFormat& spec) {
  lxw_format* format = workbook_add_format(book_);
  if (!format) throw XlsxError("out of memory for a format of " + path_);
  if (!spec.fontName.empty()) format_set_font_name(format, spec.fontName.c_str());
  if (spec.fontSize > 0) format_set_font_size(format, spec.fontSize);
  if (spec.bold) format_set_bold(format);
  // Horizontal and vertical alignment are separate properties in the library, so setting both
  // centred and middle keeps both.
  if (spec.centred) format_set_align(format, LXW_ALIGN_CENTER);
  if (spec.middle) format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
  if (spec.bordered) {
    format_set_border(format, LXW_BORDER_THIN);
    // The border colour is applied only together with the thin border; without bordered,
    // borderColour has no effect.
    format_set_border_color(format, spec.borderColour);
  }
  if (!spec.numberFormat.empty()) format_set_num_format(format, spec.numberFormat.c_str());
  return format;
}

Worksheet& Workbook::addSheet(const std::string& name) {
  // A null name lets the library choose its default sheet name.
  lxw_worksheet* sheet = workbook_add_worksheet(book_, name.empty() ? nullptr : name.c_str());
  if (!sheet) throw XlsxError("cannot add the sheet '" + name + "' to " + path_);
  // Each sheet lives in its own heap object, so the reference returned below stays valid when
  // later sheets grow the vector.
  sheets_.push_back(std::make_unique<Worksheet>(sheet));
  return *sheets_.back();
}

void Workbook::close() {
  lxw_workbook* book = book_;
  // book_ is cleared before closing, so the destructor will not close the workbook a second time,
  // even when this close throws.
  book_ = nullptr;
  lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) throw XlsxError("cannot write " + path_ + ": " + lxw_strerror(error));
}

void Worksheet::check(int error, std::string_view what, std::uint32_t row, int column) {
  if (error == LXW_NO_ERROR) return;
  throw XlsxError(std::string(what) + " refused at " + cellName(row, column) + ": " +
                  lxw_strerror(static_cast<lxw_error>(error)));
}

void Worksheet::writeText(std::uint32_t row, int column, const std::string& text, const lxw_format* format) {
  check(worksheet_write_string(sheet_, row, static_cast<lxw_col_t>(column), text.c_str(), writable(format)), "text",
        row, column);
}

void Worksheet::writeNumber(std::uint32_t row, int column, double value, const lxw_format* format) {
  check(worksheet_write_number(sheet_, row, static_cast<lxw_col_t>(column), value, writable(format)), "number", row,
        column);
}

void Worksheet::writeDateTime(std::uint32_t row, int column, int year, int month, int day, int hour, int minute,
                              double second, const lxw_format* format) {
  lxw_datetime value{year, month, day, hour, minute, second};
  check(worksheet_write_datetime(sheet_, row, static_cast<lxw_col_t>(column), &value, writable(format)), "date", row,
        column);
}

void Worksheet::writeBlank(std::uint32_t row, int column, const lxw_format* format) {
  check(worksheet_write_blank(sheet_, row, static_cast<lxw_col_t>(column), writable(format)), "cell", row, column);
}

void Worksheet::merge(std::uint32_t firstRow, int firstColumn, std::uint32_t lastRow, int lastColumn,
                      const std::string& text, const lxw_format* format) {
  if (firstRow == lastRow && firstColumn == lastColumn) return;  // a single cell is no merge
  check(worksheet_merge_range(sheet_, firstRow, static_cast<lxw_col_t>(firstColumn), lastRow,
                              static_cast<lxw_col_t>(lastColumn), text.c_str(), writable(format)),
        "merge", firstRow, firstColumn);
}

// A column setting has no row, so an error is reported at row 1 of that column.
void Worksheet::setColumnWidth(int column, double width) {
  check(worksheet_set_column(sheet_, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width, nullptr),
        "column width", 0, column);
}

void Worksheet::setRowHeight(std::uint32_t row, double points) {
  check(worksheet_set_row(sheet_, row, points, nullptr), "row height", row, 0);
}

// The library's freeze call returns no error code, so nothing is checked here.
void Worksheet::freezeRowsAbove(std::uint32_t row) { worksheet_freeze_panes(sheet_, row, 0); }

void Worksheet::autofilter(std::uint32_t firstRow, int firstColumn, std::uint32_t lastRow, int lastColumn) {
  check(worksheet_autofilter(sheet_, firstRow, static_cast<lxw_col_t>(firstColumn), lastRow,
                             static_cast<lxw_col_t>(lastColumn)),
        "filter", firstRow, firstColumn);
}

void Worksheet::setPrintLayout(std::uint32_t firstRepeatedRow, std::uint32_t lastRepeatedRow, const std::string& footer) {
  // A height of 0 pages leaves the height free, so the sheet fits one page across.
  worksheet_fit_to_pages(sheet_, 1, 0);
  check(worksheet_repeat_rows(sheet_, firstRepeatedRow, lastRepeatedRow), "repeated rows", firstRepeatedRow, 0);
  check(worksheet_set_footer(sheet_, footer.c_str()), "footer", 0, 0);
}

}  // namespace xlsx
