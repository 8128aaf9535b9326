/*
 * Holds a report query's result in typed column storage and turns it into the preview window's
 * cells, header spans and totals. bind appends one value per field for each row into a
 * PreviewColumn, so all columns keep the same length. cellText and alignment then read each cell
 * through the column's Settings and the Total entries that addTotal computes from number(). The
 * header rows must exist before bind, which only resizes them to the field count and writes names
 * into row 0. PreparePreview keeps that order: set the rows, bind through setGrdDatasource, then
 * run FormatPreviewGrid, which rewrites headers, settings and totals step by step.
 */
#include "output/preview_model.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "query/report_run.h"

namespace vq {
namespace {

// headerText returns a reference, so out-of-range cells need a string that outlives the call.
const std::string kEmpty;

// The leading number of a text, as the totals read text cells: blanks, a sign, digits and a
// fraction; anything else ends it, and text without digits counts 0.
double leadingNumber(std::string_view s) {
  // Only spaces are skipped. Example: "  -12.5kg" skips two blanks, keeps "-12.5" and stops at
  // 'k', giving -12.5.
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  }
  std::string_view number = s.substr(start, i - start);
  // std::from_chars rejects a leading '+', so it is dropped and "+3" reads as 3.
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  double value = 0;
  // On failure (an empty number or a lone "-") from_chars leaves value untouched, so the result
  // stays 0.
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

// Inserts a comma before each digit that has a multiple of three digits after it. Example: 1234567
// gets commas at index 1 (6 left) and index 4 (3 left), giving "1,234,567".
std::string grouped(unsigned long long n) {
  std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The size name of a position in a class: the Size of its DictSize row, or empty text.
std::string sizeName(db::Connection& conn, const std::string& fieldName, const std::string& sizeClass) {
  // Only the first matching row is read. A closed or empty result gives empty text, and a throwing
  // open is left to the caller's ignoringErrors.
  auto rs = conn.open("SELECT size FROM dictsize WHERE FieldName='" + quoted(fieldName) + "' and Size_Class='" +
                      quoted(sizeClass) + "'");
  if (!rs->isOpen() || rs->eof()) return {};
  return rs->field(0).toText();
}

// Runs one formatting step; the grid's errors (a missing row or column, a failing query)
// leave the step undone and the next one runs.
template <class Step>
void ignoringErrors(Step step) {
  // Only exceptions derived from std::exception are swallowed; anything else still propagates.
  try {
    step();
  } catch (const std::exception&) {
  }
}

}  // namespace

// --- Column storage ----------------------------------------------------------------------------

bool PreviewColumn::isNumber(std::size_t row) const {
  // Booleans count as numbers, so they align right and take the currency format like integers.
  Kind k = kinds_[row];
  return k == Kind::Integer || k == Kind::Real || k == Kind::Boolean;
}

std::string_view PreviewColumn::text(std::size_t row) const {
  // A column that never held text has no textEnds_, so every row reads as empty.
  if (textEnds_.empty()) return {};
  // A cell's text runs from the previous cell's end to its own. Example: "ab", a number, "c" give
  // chars_ "abc" and ends 2,2,3, so row 1 is empty and row 2 is "c".
  std::uint64_t begin = row == 0 ? 0 : textEnds_[row - 1];
  return std::string_view(chars_).substr(begin, textEnds_[row] - begin);
}

double PreviewColumn::number(std::size_t row) const {
  // Datetime cells fall to the default and are read through leadingNumber of their text.
  switch (kinds_[row]) {
    case Kind::Null: return 0;
    case Kind::Boolean:
    // payload_ holds the raw bits; casting back to int64 restores negative values.
    case Kind::Integer: return static_cast<double>(std::bit_cast<std::int64_t>(payload_[row]));
    case Kind::Real: return std::bit_cast<double>(payload_[row]);
    default: return leadingNumber(text(row));
  }
}

std::string PreviewColumn::plainText(std::size_t row) const {
  switch (kinds_[row]) {
    case Kind::Null: return {};
    case Kind::Boolean:
    case Kind::Integer: return std::to_string(std::bit_cast<std::int64_t>(payload_[row]));
    // Reals go through db::Value so their text matches the database layer's own form.
    case Kind::Real: return db::Value::real(std::bit_cast<double>(payload_[row])).toText();
    default: return std::string(text(row));
  }
}

// Storage of a kind exists from its first cell on; earlier cells get empty entries, and every
// later cell an entry too, so that a cell's entry is found by its row.
void PreviewColumn::appendNull() {
  // Entries are added only to storage that already exists, keeping payload_ and textEnds_ indexed
  // by row.
  kinds_.push_back(Kind::Null);
  if (hasNumbers_) payload_.push_back(0);
  if (hasTexts_) textEnds_.push_back(chars_.size());
}

void PreviewColumn::noteNumber(std::size_t row, double value) {
  // The first number sets both extremes. The strict comparisons keep the earliest row on ties.
  if (largest_ == SIZE_MAX || value > largestValue_) largest_ = row, largestValue_ = value;
  if (smallest_ == SIZE_MAX || value < smallestValue_) smallest_ = row, smallestValue_ = value;
}

void PreviewColumn::appendInteger(std::int64_t value, Kind kind) {
  const std::size_t row = kinds_.size();
  // The first number back-fills zeros for the earlier rows. Example: nulls at rows 0 and 1, then
  // an integer: two zeros, then its bits, so payload_[2] is the integer.
  if (!hasNumbers_) payload_.assign(row, 0), hasNumbers_ = true;
  kinds_.push_back(kind);
  payload_.push_back(std::bit_cast<std::uint64_t>(value));
  // The repeated end gives this row an empty text span.
  if (hasTexts_) textEnds_.push_back(chars_.size());
  noteNumber(row, static_cast<double>(value));
}

void PreviewColumn::appendReal(double value) {
  const std::size_t row = kinds_.size();
  if (!hasNumbers_) payload_.assign(row, 0), hasNumbers_ = true;
  kinds_.push_back(Kind::Real);
  payload_.push_back(std::bit_cast<std::uint64_t>(value));
  if (hasTexts_) textEnds_.push_back(chars_.size());
  noteNumber(row, value);
}

void PreviewColumn::appendText(std::string_view value, Kind kind) {
  const std::size_t row = kinds_.size();
  // Before the first text chars_ is empty, so the back-filled ends are all 0 and earlier rows read
  // as empty.
  if (!hasTexts_) textEnds_.assign(row, chars_.size()), hasTexts_ = true;
  kinds_.push_back(kind);
  if (hasNumbers_) payload_.push_back(0);
  chars_.append(value);
  textEnds_.push_back(chars_.size());
  // Length is counted in bytes; ties keep the earlier row.
  if (longestText_ == SIZE_MAX || value.size() > text(longestText_).size()) longestText_ = row;
}

// SIZE_MAX marks a measure that never got a row, so an all-NULL column returns no rows.
std::vector<std::size_t> PreviewColumn::widestRows() const {
  std::vector<std::size_t> rows;
  for (std::size_t r : {longestText_, largest_, smallest_})
    if (r != SIZE_MAX && std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
  return rows;
}

// --- Number texts ------------------------------------------------------------------------------

std::string CurrencyText(double value) {
  // Rounds to cents before splitting. Example: -1234.5 gives -123450 cents, then "¥-" plus "1,234"
  // plus ".50". A value like -0.004 rounds to 0 cents and shows no sign.
  long long cents = std::llround(value * 100);
  std::string out = "¥";
  if (cents < 0) out += '-';
  // Unsigned subtraction yields the magnitude even for the most negative long long, where plain
  // negation would overflow.
  unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : cents;
  out += grouped(magnitude / 100);
  char fraction[4];
  // Four bytes hold '.', two digits and the terminator.
  std::snprintf(fraction, sizeof fraction, ".%02llu", magnitude % 100);
  return out + fraction;
}

std::string QuantityText(double value) {
  // Example: 1234.6 rounds to 1235 and gives "1,235"; -0.4 rounds to 0 and gives "0" with no
  // minus.
  long long n = std::llround(value);
  unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : n;
  std::string out = n < 0 ? "-" : "";
  out += grouped(magnitude);
  return out;
}

std::string PlainNumberText(double value) {
  char buffer[64];
  // %.15g gives "1234.5" for 1234.5, but switches to an exponent for values like 1e20 or 1e-5.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string out = buffer;
  if (out.find('e') != std::string::npos) {
    // Very large or very small: written out in full, without an exponent.
    std::snprintf(buffer, sizeof buffer, "%.15f", value);
    out = buffer;
    if (out.find('.') != std::string::npos) {
      while (out.back() == '0') out.pop_back();
      if (out.back() == '.') out.pop_back();
    }
  }
  // A tiny negative value such as -1e-20 trims down to "-0", which is shown as "0".
  if (out == "-0") out = "0";
  return out;
}

// --- The grid ----------------------------------------------------------------------------------

void PreviewGrid::setFixedRows(int n) {
  if (n < 0) return;
  // Existing rows are kept, new rows are sized to the current columns, and a smaller n drops rows
  // from the bottom.
  header_.resize(n, std::vector<std::string>(columns_.size()));
}

void PreviewGrid::bind(db::Recordset& recordset) {
  // Totals, the merge switch and all column settings are reset. Header rows keep their count but
  // are emptied and resized to the new fields.
  columns_.clear();
  totals_.clear();
  mergeHeader_ = false;
  // A closed recordset gives zero columns, so dataRowCount is 0 and every header row becomes
  // empty.
  const int fields = recordset.isOpen() ? recordset.fieldCount() : 0;
  columns_.reserve(fields);
  for (int c = 0; c < fields; ++c) columns_.emplace_back(recordset.fieldName(c));
  settings_.assign(fields, Settings{});
  for (auto& row : header_) row.assign(fields, std::string());
  if (!header_.empty())
    for (int c = 0; c < fields; ++c) header_[0][c] = columns_[c].name();

  using Kind = db::Value::Kind;
  for (; recordset.isOpen() && !recordset.eof(); recordset.moveNext()) {
    for (int c = 0; c < fields; ++c) {
      const db::Value& v = recordset.field(c);
      PreviewColumn& column = columns_[c];
      switch (v.kind()) {
        case Kind::Null: column.appendNull(); break;
        // Booleans are stored as integers but keep their own kind.
        case Kind::Boolean: column.appendInteger(v.toInt(), PreviewColumn::Kind::Boolean); break;
        case Kind::Integer: column.appendInteger(v.toInt()); break;
        case Kind::Real: column.appendReal(v.toReal()); break;
        case Kind::Text: column.appendText(v.toText()); break;
        case Kind::DateTime: column.appendText(v.toText(), PreviewColumn::Kind::DateTime); break;
      }
    }
  }
}

int PreviewGrid::fieldIndex(std::string_view name) const {
  // The first of several equal names wins.
  for (int c = 0; c < columnCount(); ++c)
    if (columns_[c].name() == name) return c;
  return -1;
}

const std::string& PreviewGrid::headerText(int row, int column) const {
  if (row < 0 || row >= headerRowCount() || column < 0 || column >= columnCount()) return kEmpty;
  return header_[row][column];
}

void PreviewGrid::setHeaderText(int row, int column, std::string text) {
  // std::vector::at throws std::out_of_range, which FormatPreviewGrid's ignoringErrors absorbs.
  header_.at(row).at(column) = std::move(text);
}

void PreviewGrid::setMergeColumn(int column, bool on) { settings_.at(column).merge = on; }

// Walks each column top to bottom. A cell equal to the one above extends the span pushed last,
// which belongs to this column because r > 0. Example: rows "数量","数量","X" in a merging column give
// {0,c,2,1} and {2,c,1,1}.
std::vector<HeaderSpan> PreviewGrid::headerSpans() const {
  std::vector<HeaderSpan> spans;
  for (int c = 0; c < columnCount(); ++c) {
    const bool merging = mergeHeader_ && settings_[c].merge;
    for (int r = 0; r < headerRowCount(); ++r) {
      if (merging && r > 0 && header_[r][c] == header_[r - 1][c]) {
        ++spans.back().rowSpan;
        continue;
      }
      spans.push_back(HeaderSpan{r, c, 1, 1});
    }
  }
  return spans;
}

void PreviewGrid::setColumnFormat(int column, ColumnFormat format) { settings_.at(column).format = format; }
void PreviewGrid::setColumnAlignment(int column, ColumnAlignment alignment) {
  settings_.at(column).alignment = alignment;
}
void PreviewGrid::setColumnWidthTwips(int column, int twips) { settings_.at(column).widthTwips = twips; }
void PreviewGrid::setAutoSize(int column) { settings_.at(column).autoSize = true; }

void PreviewGrid::addTotal(int column, TotalFormat format) {
  // at() throws for a column outside the grid before anything changes.
  const PreviewColumn& values = columns_.at(column);
  double sum = 0;
  // Text cells add their leading number and NULL adds 0. The sum is taken now, so later data needs
  // another bind and addTotal.
  for (std::size_t r = 0; r < values.size(); ++r) sum += values.number(r);
  // A second total on the same column replaces the first, as one total row holds one sum a column.
  for (Total& t : totals_) {
    if (t.column == column) {
      t = Total{column, format, sum};
      return;
    }
  }
  totals_.push_back(Total{column, format, sum});
}

const PreviewGrid::Total* PreviewGrid::findTotal(int column) const {
  for (const Total& t : totals_)
    if (t.column == column) return &t;
  return nullptr;
}

std::optional<double> PreviewGrid::total(int column) const {
  const Total* t = findTotal(column);
  if (!t) return std::nullopt;
  return t->sum;
}

std::string PreviewGrid::cellText(std::size_t row, int column) const {
  // The total row is the row just past the data, and columns without a total show empty text.
  if (isTotalRow(row)) {
    const Total* t = findTotal(column);
    if (!t) return {};
    return t->format == TotalFormat::Quantity ? QuantityText(t->sum) : CurrencyText(t->sum);
  }
  const PreviewColumn& values = columns_[column];
  // Currency applies only to number cells; text in a currency column is shown as it is.
  if (values.isNumber(row) && settings_[column].format == ColumnFormat::Currency)
    return CurrencyText(values.number(row));
  return values.plainText(row);
}

CellAlignment PreviewGrid::alignment(std::size_t row, int column) const {
  // Every cell of the total row aligns right. Otherwise NULL, text and datetime cells align left.
  if (settings_[column].alignment == ColumnAlignment::Right || isTotalRow(row)) return CellAlignment::Right;
  return columns_[column].isNumber(row) ? CellAlignment::Right : CellAlignment::Left;
}

// --- The window --------------------------------------------------------------------------------

frmPreview::frmPreview() {
  const QueryState& s = state();
  caption.caption = "查询";
  cmdtoExcel.caption = "转 &Excel";
  cmdClose.caption = "关闭(&C)";
  Label43.caption = "总数:";
  Label45.caption = "总吊牌额:";
  cmdtoExcel.enabled = s.AllowToExcel;
  lblWareHouseReceiverptNum.caption.clear();
  lblWareHouseReceiverptMoney.caption.clear();
  // Only the warehouse receipt and the wholesale delivery reports show their totals.
  picWareHouseReceiverpt.visible = s.ReportType == 4 || s.ReportType == 11;
}

bool frmPreview::setGrdDatasource(const std::string& query) {
  // The query is kept before opening, so it stays kept even when opening throws.
  keptQuery_ = query;
  auto rs = state().conn().open(query);
  GrdPreview.bind(*rs);
  // The grid holds its own copy of the data, so the recordset can be closed at once.
  rs->close();
  const bool any = GrdPreview.dataRowCount() > 0;
  if (!any) dialogs().message("没有符合条件的记录！", "提示", MessageIcon::Information, MessageButtons::Ok);
  // Runs even with no rows, so the strip shows "0" for the empty result.
  computeTotals();
  return any;
}

// Example: 数量 2 and 3 with 吊牌价 10 and 20 give 5 and 2×10+3×20 = 80. Without 数量 nothing is summed
// and both labels hide; without 吊牌价 only the money label hides. Other report types return first,
// leaving totalsFound_ as it was.
void frmPreview::computeTotals() {
  const int type = state().ReportType;
  if (type != 4 && type != 11) return;
  const int quantity = GrdPreview.fieldIndex("数量");
  const int tagPrice = GrdPreview.fieldIndex("吊牌价");
  double totalQuantity = 0, totalTagAmount = 0;
  for (std::size_t r = 0; r < GrdPreview.dataRowCount(); ++r) {
    if (quantity < 0) break;
    double q = GrdPreview.column(quantity).number(r);
    totalQuantity += q;
    if (tagPrice >= 0) totalTagAmount += q * GrdPreview.column(tagPrice).number(r);
  }
  totalsFound_ = quantity >= 0;
  Label43.visible = lblWareHouseReceiverptNum.visible = quantity >= 0;
  Label45.visible = lblWareHouseReceiverptMoney.visible = quantity >= 0 && tagPrice >= 0;
  lblWareHouseReceiverptNum.caption = PlainNumberText(totalQuantity);
  lblWareHouseReceiverptMoney.caption = PlainNumberText(totalTagAmount);
}

void frmPreview::cmdtoExcel_Click() {
  const QueryState& s = state();
  // Checked here as well as through the button's enabled state.
  if (!s.AllowToExcel) return;
  if (!exporter) {
    dialogs().message(kExcelNotAvailable, "提示", MessageIcon::Information, MessageButtons::Ok);
    return;
  }
  // The export's title is the report title alone, without company name or franchise mark.
  exporter(keptQuery_, CountSizeClasses(), s.ReportTitle, ShowSize);
}

// --- Formatting --------------------------------------------------------------------------------

void FormatPreviewGrid(PreviewGrid& grid, int sizes, bool withSizes, int chosenFields) {
  int classesRead = 0;
  if (withSizes) {
    ignoringErrors([&] { grid.setMergeHeaderCells(true); });
    // Every column shows its caption in all header rows, merged into one cell.
    for (int r = 1; r < grid.headerRowCount(); ++r) {
      for (int c = 0; c < grid.columnCount(); ++c) {
        ignoringErrors([&] { grid.setHeaderText(r, c, grid.headerText(0, c)); });
        ignoringErrors([&] { grid.setMergeColumn(c, true); });
      }
    }
    // One header row per size class of the report's goods, holding the size names.
    ignoringErrors([&] {
      const std::string& goods = state().SizeGoodsSql;
      // Without a goods query every size class is listed; otherwise only the classes of the goods
      // it returns.
      std::string sql = goods.empty()
                            ? "SELECT DISTINCT Size_Class FROM DictSize ORDER BY Size_Class "
                            : "SELECT DISTINCT Size_Class FROM DictSize WHERE Size_Class IN (SELECT A.Size_Class FROM "
                              "Goods A INNER JOIN (" + goods + ") B ON A.Goods_No=B.Goods_No) ORDER BY Size_Class ";
      db::Connection& conn = state().conn();
      std::vector<std::string> classes;
      for (auto rs = conn.open(sql); rs->isOpen() && !rs->eof(); rs->moveNext()) classes.push_back(rs->field(0).toText());
      for (int r = 0; r < static_cast<int>(classes.size()); ++r) {
        for (int i = 1; i <= sizes; ++i) {
          // Size columns follow the chosen fields. Example: 3 chosen fields and 2 sizes give
          // columns 3 and 4 for S1 and S2.
          const int c = chosenFields + i - 1;
          ignoringErrors([&] { grid.setColumnAlignment(c, ColumnAlignment::Right); });
          ignoringErrors([&] { grid.setColumnWidthTwips(c, PreviewGrid::kSizeColumnTwips); });
          // A class beyond the header rows makes setHeaderText throw, so its names are dropped
          // while the loop continues.
          ignoringErrors([&] { grid.setHeaderText(r, c, sizeName(conn, "S" + std::to_string(i), classes[r])); });
        }
        // Counts classes read, whether or not their header row existed.
        classesRead = r + 1;
      }
    });
  }
  // The caption of a chosen field: from the last size-class row with sizes, else the first
  // row; where that row does not exist, the field's name, which every header row repeats.
  const int captionRow = withSizes ? classesRead - 1 : 0;
  // Bounded by columnCount, so these unguarded at() calls cannot throw.
  for (int c = 0; c < chosenFields && c < grid.columnCount(); ++c) {
    std::string caption = captionRow >= 0 && captionRow < grid.headerRowCount() ? grid.headerText(captionRow, c)
                                                                                 : grid.column(c).name();
    caption = trimmed(caption);
    if (contains(caption, "价") || contains(caption, "额")) {
      grid.setColumnFormat(c, ColumnFormat::Currency);
      grid.setColumnAlignment(c, ColumnAlignment::Right);
    }
    // The size columns get no total: their values are text.
    if (contains(caption, "数量")) grid.addTotal(c, TotalFormat::Quantity);
    else if (contains(caption, "额")) grid.addTotal(c, TotalFormat::Currency);
    grid.setAutoSize(c);
  }
}

bool PreparePreview(frmPreview& form, const ReportRequest& request, int chosenFields) {
  form.ShowSize = request.withSizes;
  // The header rows must be set before binding, because bind only resizes rows that already exist.
  form.setGrdFiexRows(request.withSizes ? request.classes : 1);
  // Formatting and the caption are skipped when the query returned no rows.
  if (!form.setGrdDatasource(request.query)) return false;
  FormatPreviewGrid(form.GrdPreview, request.sizes, request.withSizes, chosenFields);
  form.caption.caption = request.title;
  return true;
}

}  // namespace vq
