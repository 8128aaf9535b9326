/*
 * Holds a result for display. bind copies every recordset row into one PreviewColumn per field and
 * resets totals, cell overrides and column settings. Header rows set by setFixedRows survive a
 * bind, resized to the new fields. cellText resolves a cell from its total, then from an override,
 * then from the stored value formatted by the column's settings.
 */
#include "output/preview_grid.h"

#include <stdexcept>

#include "output/number_texts.h"

namespace vq {
namespace {

// Out-of-range header reads return a reference to this static empty string, which outlives every
// call.
const std::string kEmpty;

}  // namespace

void PreviewGrid::setFixedRows(int n) {
  if (n < 0) return;
  // Existing rows are kept and new rows take the current column count; bind later resizes every
  // row to its own field count.
  header_.resize(n, std::vector<std::string>(columns_.size()));
}

void PreviewGrid::bind(db::Recordset& recordset) {
  columns_.clear();
  totals_.clear();
  shown_.clear();
  mergeHeader_ = false;
  // A closed recordset binds as zero columns and no rows rather than raising an error.
  const int fields = recordset.isOpen() ? recordset.fieldCount() : 0;
  columns_.reserve(fields);
  for (int c = 0; c < fields; ++c) columns_.emplace_back(recordset.fieldName(c));
  settings_.assign(fields, Settings{});
  for (auto& row : header_) row.assign(fields, std::string());
  // Row 0 of a non-empty header shows the field names, and the later rows start empty.
  if (!header_.empty())
    for (int c = 0; c < fields; ++c) header_[0][c] = columns_[c].name();

  using Kind = db::Value::Kind;
  for (; recordset.isOpen() && !recordset.eof(); recordset.moveNext()) {
    for (int c = 0; c < fields; ++c) {
      const db::Value& v = recordset.field(c);
      PreviewColumn& column = columns_[c];
      switch (v.kind()) {
        case Kind::Null: column.appendNull(); break;
        case Kind::Boolean: column.appendInteger(v.toInt(), PreviewColumn::Kind::Boolean); break;
        case Kind::Integer: column.appendInteger(v.toInt()); break;
        case Kind::Real: column.appendReal(v.toReal()); break;
        case Kind::Text: column.appendText(v.textView()); break;
        case Kind::DateTime: column.appendText(v.textView(), PreviewColumn::Kind::DateTime); break;
      }
    }
  }
}

int PreviewGrid::fieldIndex(std::string_view name) const {
  for (int c = 0; c < columnCount(); ++c)
    if (columns_[c].name() == name) return c;
  return -1;
}

const std::string& PreviewGrid::headerText(int row, int column) const {
  if (row < 0 || row >= headerRowCount() || column < 0 || column >= columnCount()) return kEmpty;
  return header_[row][column];
}

void PreviewGrid::setHeaderText(int row, int column, std::string text) {
  header_.at(row).at(column) = std::move(text);
}

void PreviewGrid::setMergeColumn(int column, bool on) { settings_.at(column).merge = on; }

std::vector<HeaderSpan> PreviewGrid::headerSpans() const {
  std::vector<HeaderSpan> spans;
  for (int c = 0; c < columnCount(); ++c) {
    const bool merging = mergeHeader_ && settings_[c].merge;
    for (int r = 0; r < headerRowCount(); ++r) {
      // A cell equal to the one above extends the span pushed last, which is this column's span
      // for the row above because r > 0. Header texts 'A', 'A', 'B' give one span of two rows and
      // one span of one row.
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
  const PreviewColumn& values = columns_.at(column);
  double sum = 0;
  // Rows are summed through number(), so text cells count their leading number and NULLs count 0.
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
  if (isTotalRow(row)) {
    const Total* t = findTotal(column);
    if (!t) return {};
    return t->format == TotalFormat::Quantity ? QuantityText(t->sum) : CurrencyText(t->sum);
  }
  // Overrides from setCellText, such as blanked zeros, take precedence over the stored value; an
  // empty map skips the lookup.
  if (!shown_.empty())
    if (auto it = shown_.find({row, column}); it != shown_.end()) return it->second;
  const PreviewColumn& values = columns_[column];
  // Only number cells of a Currency column are reformatted; text cells in that column stay as
  // stored.
  if (values.isNumber(row) && settings_[column].format == ColumnFormat::Currency)
    return CurrencyText(values.number(row));
  return values.plainText(row);
}

void PreviewGrid::setCellText(std::size_t row, int column, std::string text) {
  // Overrides are accepted only for data cells; rows past the data rows throw.
  if (column < 0 || column >= columnCount() || row >= dataRowCount())
    throw std::out_of_range("no data cell at row " + std::to_string(row) + ", column " + std::to_string(column));
  shown_[{row, column}] = std::move(text);
}

CellAlignment PreviewGrid::alignment(std::size_t row, int column) const {
  // An explicit Right alignment or a total row aligns right; otherwise numbers align right and
  // everything else aligns left.
  if (settings_[column].alignment == ColumnAlignment::Right || isTotalRow(row)) return CellAlignment::Right;
  return columns_[column].isNumber(row) ? CellAlignment::Right : CellAlignment::Left;
}

}  // namespace vq
