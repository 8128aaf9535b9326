/*
 * Streams a report into an xlsx workbook one row at a time. The constructor registers the cell
 * formats once and opens the first sheet. writeRow converts each recordset value by kind and moves
 * to a fresh sheet, with the same title and caption block, whenever the row limit is reached;
 * close finishes the last sheet and the book. Per column, the writer keeps the widest text and the
 * range of numbers seen, which finishSheet turns into widths. These are never reset, so each
 * sheet's widths cover every row written so far. Calls go constructor, writeRow (optionally
 * writeBorderedRows and endData), then close.
 */
#include "output/workbook_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/text/cp936.h"

namespace vq {
namespace {

constexpr std::uint32_t kBorderBlue = 0x0000FF;
// &C centres the footer, and &P and &N are the page number and page count in the spreadsheet's
// header and footer codes.
constexpr const char* kPageFooter = "&C第 &P 页 / 共 &N 页";
constexpr int kProgressEvery = 4096;
// Column widths in characters: room for the filter button, and a cap so one long remark does
// not push every other column off the screen.
constexpr int kWidthPadding = 3;
constexpr int kMinWidth = 6;
constexpr int kMaxWidth = 80;

struct DateTimeParts {
  int year, month, day, hour, minute, second;
};

// "YYYY-MM-DD HH:MM:SS" (the time may be missing); false for anything else.
bool parseDateTime(const std::string& text, DateTimeParts& parts) {
  // sscanf returns 3 for a date alone and 6 with a full time; a partial time of 4 or 5 fields is
  // refused, and the day is checked only against 1 to 31.
  parts = {};
  int read = std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d", &parts.year, &parts.month, &parts.day, &parts.hour,
                         &parts.minute, &parts.second);
  return (read == 3 || read == 6) && parts.month >= 1 && parts.month <= 12 && parts.day >= 1 && parts.day <= 31;
}

// The width a number takes on screen: its whole digits, a sign, and two decimals for money or up
// to six for a general number with a fraction; money groups its thousands.
int numberWidth(double largest, bool negative, bool fraction, bool money) {
  // Whole digits are counted up to 16. Money adds a point, two decimals and one separator per
  // three digits: 1234567.5 as money gives 7 + 3 + 2 = 12, the width of 1,234,567.50. A general
  // number with a fraction adds 7 for a point and six decimals.
  int digits = 1;
  for (double limit = 10; largest >= limit && digits < 16; limit *= 10) ++digits;
  int width = digits + (negative ? 1 : 0);
  if (money) return width + 3 + (digits - 1) / 3;
  return width + (fraction ? 7 : 0);
}

}  // namespace

WorkbookWriter::WorkbookWriter(const std::string& path, const TableLayout& layout, int columns,
                               const ExportOptions& options)
    : layout_(layout), columns_(columns), options_(options), book_(path, layout.title), widths_(columns, 0), numbers_(columns) {
  // Padding moneyColumns to the column count lets writeRow and finishSheet index it for every
  // column.
  layout_.moneyColumns.resize(columns, false);
  xlsx::CellFormat title;
  title.fontName = layout.titleFont;
  title.fontSize = 24;
  title.centred = title.middle = true;
  title_ = book_.addFormat(title);
  xlsx::CellFormat cell;
  cell.bordered = true;
  cell.borderColour = kBorderBlue;
  text_ = book_.addFormat(cell);
  // Plain numbers share the bordered text format and get no number format of their own.
  number_ = text_;
  xlsx::CellFormat caption = cell;
  caption.centred = caption.middle = true;
  caption_ = book_.addFormat(caption);
  cell.numberFormat = "#,##0.00";
  money_ = book_.addFormat(cell);
  cell.numberFormat = "yyyy-mm-dd";
  date_ = book_.addFormat(cell);
  cell.numberFormat = "yyyy-mm-dd hh:mm:ss";
  dateTime_ = book_.addFormat(cell);
  // Caption widths are noted once here and count toward every sheet's widths.
  for (int r = 0; r < layout_.captionRows && r < static_cast<int>(layout_.captions.size()); ++r)
    for (int c = 0; c < columns_ && c < static_cast<int>(layout_.captions[r].size()); ++c) {
      // A caption merged across columns does not widen the first of them.
      bool across = std::any_of(layout_.captionSpans.begin(), layout_.captionSpans.end(), [&](const CaptionSpan& s) {
        return s.row == r && s.column == c && s.lastColumn > s.column;
      });
      if (!across) note(c, text::DisplayWidth(layout_.captions[r][c]));
    }
  // The limit must leave at least one data row after the title and captions, or every sheet would
  // have no room for records.
  if (options_.sheetRowLimit <= firstDataRow()) throw xlsx::XlsxError("a sheet's row limit leaves no room for data");
  startSheet();
}

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::note(int column, int width) {
  if (width > widths_[column]) widths_[column] = width;
}

void WorkbookWriter::startSheet() {
  sheet_ = &book_.addSheet();
  const std::string empty;
  // Title row, merged over every column.
  sheet_->writeText(0, 0, layout_.title, title_);
  // Blank cells with the title format fill the row before the merge spans it.
  for (int c = 1; c < columns_; ++c) sheet_->writeBlank(0, c, title_);
  sheet_->setRowHeight(0, 32);
  if (columns_ > 1) sheet_->merge(0, 0, 0, columns_ - 1, layout_.title, title_);
  // Caption block, each merge recorded on its last row.
  for (int r = 0; r < layout_.captionRows; ++r) {
    const std::uint32_t row = firstCaptionRow() + r;
    for (int c = 0; c < columns_; ++c) {
      const bool has = r < static_cast<int>(layout_.captions.size()) && c < static_cast<int>(layout_.captions[r].size());
      const std::string& text = has ? layout_.captions[r][c] : empty;
      if (text.empty()) sheet_->writeBlank(row, c, caption_);
      else sheet_->writeText(row, c, text, caption_);
    }
    for (const CaptionSpan& span : layout_.captionSpans) {
      // A span is merged once the row it ends on has been written, from its top row down, with the
      // text of its top-left caption.
      if (span.lastRow != r) continue;
      const auto& top = span.row < static_cast<int>(layout_.captions.size()) ? layout_.captions[span.row]
                                                                             : std::vector<std::string>{};
      const std::string& text = span.column < static_cast<int>(top.size()) ? top[span.column] : empty;
      sheet_->merge(firstCaptionRow() + span.row, span.column, row, span.lastColumn, text, caption_);
    }
  }
  nextRow_ = firstDataRow();
  dataEnded_ = false;
}

void WorkbookWriter::writeRow(const db::Recordset& rs) {
  // Reaching the row limit closes the current sheet, with its filter, freeze and widths, and opens
  // the next with the title and captions repeated.
  if (nextRow_ >= options_.sheetRowLimit) {
    finishSheet();
    startSheet();
  }
  using Kind = db::Value::Kind;
  const std::uint32_t row = nextRow_;
  for (int c = 0; c < columns_; ++c) {
    const db::Value& value = rs.field(c);
    switch (value.kind()) {
      case Kind::Null: sheet_->writeBlank(row, c, text_); break;
      case Kind::Boolean:
      case Kind::Integer:
      case Kind::Real: {
        const double number = value.toReal();
        // Booleans and integers are written as numbers through toReal; money columns get the
        // #,##0.00 format.
        sheet_->writeNumber(row, c, number, layout_.moneyColumns[c] ? money_ : number_);
        NumberRange& range = numbers_[c];
        const double magnitude = std::fabs(number);
        if (magnitude > range.largest) range.largest = magnitude;
        if (number < 0) range.negative = true;
        // Only Real values with a fractional part mark the column as needing decimals in
        // numberWidth.
        if (value.kind() == Kind::Real && number != std::floor(number)) range.fraction = true;
        break;
      }
      case Kind::DateTime: {
        scratch_.assign(value.textView());  // no fresh string per cell
        DateTimeParts parts;
        if (parseDateTime(scratch_, parts)) {
          // A midnight value is written as a date alone, 10 characters wide; any time of day uses
          // the 19-character date-time format.
          const bool timeOfDay = parts.hour || parts.minute || parts.second;
          sheet_->writeDateTime(row, c, parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second,
                                timeOfDay ? dateTime_ : date_);
          note(c, timeOfDay ? 19 : 10);
          break;
        }
        // An unparsable date-time falls through and is written as its text.
        [[fallthrough]];
      }
      case Kind::Text:
        scratch_.assign(value.textView());  // no fresh string per cell
        if (scratch_.empty()) {
          sheet_->writeBlank(row, c, text_);
        } else {
          sheet_->writeText(row, c, scratch_, text_);
          note(c, text::DisplayWidth(scratch_));
        }
        break;
    }
  }
  ++nextRow_;
  ++written_;
  // Progress is reported every 4096 rows counted over all sheets; false from the callback throws
  // ExportCancelled out of writeRow.
  if (options_.progress && written_ % kProgressEvery == 0 && !options_.progress(written_, options_.totalRows))
    throw ExportCancelled();
}

// Blank bordered rows extend the table without counting as written rows or widening any column,
// and they do not check the row limit.
void WorkbookWriter::writeBorderedRows(int count) {
  for (int i = 0; i < count; ++i, ++nextRow_)
    for (int c = 0; c < columns_; ++c) sheet_->writeBlank(nextRow_, c, text_);
}

void WorkbookWriter::endData() {
  if (dataEnded_) return;
  dataEnded_ = true;
  // A one-row-at-a-time sheet takes a filter only while its last row is still being written.
  const std::uint32_t lastCaption = firstDataRow() - 1;
  if (layout_.captionRows > 0 && columns_ > 0)
    sheet_->autofilter(lastCaption, 0, std::max(lastCaption, nextRow_ - 1), columns_ - 1);
}

void WorkbookWriter::finishSheet() {
  endData();
  const std::uint32_t lastCaption = firstDataRow() - 1;
  sheet_->freezeRowsAbove(firstDataRow());
  sheet_->setPrintLayout(layout_.captionRows > 0 ? firstCaptionRow() : 0, layout_.captionRows > 0 ? lastCaption : 0,
                         kPageFooter);
  for (int c = 0; c < columns_; ++c) {
    const NumberRange& range = numbers_[c];
    if (range.largest >= 0) note(c, numberWidth(range.largest, range.negative, range.fraction, layout_.moneyColumns[c]));
    // Widths get 3 characters of padding and are kept between 6 and 80: a widest text of 10 gives
    // 13, one of 2 gives 6, and one of 100 gives 80.
    sheet_->setColumnWidth(c, std::clamp(widths_[c] + kWidthPadding, kMinWidth, kMaxWidth));
  }
}

void WorkbookWriter::close() {
  finishSheet();
  // A last progress call reports the final count; false here still cancels, before the book is
  // closed.
  if (options_.progress && !options_.progress(written_, options_.totalRows)) throw ExportCancelled();
  book_.close();
}

}  // namespace vq
