#pragma once
// The report grid: a bound result in column storage, its fixed header rows with their merged
// cells, the per-column format, alignment and width, and the "总计" total row below the data.
// The preview window shows it; the workbook and the printed report write it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "output/preview_column.h"
#include "platform/db/connection.h"

namespace vq {

enum class ColumnFormat { General, Currency };
// General: numbers to the right, texts to the left. Right: everything to the right.
enum class ColumnAlignment { General, Right };
enum class CellAlignment { Left, Right };

enum class TotalFormat { Quantity, Currency };

// A rectangle of merged header cells (header rows from the top, 0-based columns).
struct HeaderSpan {
  int row = 0;
  int column = 0;
  int rowSpan = 1;
  int columnSpan = 1;
};

// The preview grid: the bound result, its fixed header rows and formats, and the total row
// below the data. Columns are the result's fields, in result order.
class PreviewGrid {
 public:
  static constexpr const char* kTotalCaption = "总计";
  // The two look colours of the preview grid (RGB): data rows alternate between them.
  static constexpr std::uint32_t kBackColour = 0xFFFFFF;
  static constexpr std::uint32_t kAlternateBackColour = 0xFFFFDA;
  // The total row: light red behind bold text.
  static constexpr std::uint32_t kTotalBackColour = 0xFFC0C0;
  static constexpr int kSizeColumnTwips = 800;

  // n fixed header rows before any data is bound (a negative count is ignored).
  void setFixedRows(int n);
  // Replaces the content by the rows of the recordset; header row 0 gets the field names.
  void bind(db::Recordset& recordset);

  std::size_t dataRowCount() const { return columns_.empty() ? 0 : columns_[0].size(); }
  // Data rows plus the total row when there is one.
  std::size_t rowCount() const { return dataRowCount() + (hasTotalRow() ? 1 : 0); }
  int columnCount() const { return static_cast<int>(columns_.size()); }
  const PreviewColumn& column(int c) const { return columns_[c]; }
  // The column of the field with exactly this name, or -1.
  int fieldIndex(std::string_view name) const;

  // Fixed header rows, above the data.
  int headerRowCount() const { return static_cast<int>(header_.size()); }
  // Empty text outside the header.
  const std::string& headerText(int row, int column) const;
  // Fails (std::out_of_range) outside the header, as the grid does for a missing cell.
  void setHeaderText(int row, int column, std::string text);
  // Equal header cells merge only when merging is on and only down a column marked for it.
  void setMergeHeaderCells(bool on) { mergeHeader_ = on; }
  void setMergeColumn(int column, bool on);
  // Every header cell once: a merged run of equal cells as one span, others as 1×1 spans.
  std::vector<HeaderSpan> headerSpans() const;

  // Column settings; columns outside the grid fail with std::out_of_range.
  void setColumnFormat(int column, ColumnFormat format);
  void setColumnAlignment(int column, ColumnAlignment alignment);
  void setColumnWidthTwips(int column, int twips);
  void setAutoSize(int column);
  ColumnFormat columnFormat(int column) const { return settings_.at(column).format; }
  ColumnAlignment columnAlignment(int column) const { return settings_.at(column).alignment; }
  // Fixed width in twips, when one was set.
  std::optional<int> columnWidthTwips(int column) const { return settings_.at(column).widthTwips; }
  bool autoSize(int column) const { return settings_.at(column).autoSize; }

  // Adds the sum of a column to the total row below the data (made on the first call).
  void addTotal(int column, TotalFormat format);
  bool hasTotalRow() const { return !totals_.empty(); }
  bool isTotalRow(std::size_t row) const { return hasTotalRow() && row == dataRowCount(); }
  // The sum of a column on the total row, when it has one.
  std::optional<double> total(int column) const;

  // A cell (data row or total row) as the grid shows it: the column's format applied to
  // numbers, texts as they are, NULL empty; on the total row the formatted sum or empty text.
  std::string cellText(std::size_t row, int column) const;
  CellAlignment alignment(std::size_t row, int column) const;
  // Replaces what one data cell shows (its value stays for sums); cleared by the next bind.
  // Cells outside the data fail with std::out_of_range.
  void setCellText(std::size_t row, int column, std::string text);

 private:
  struct Settings {
    ColumnFormat format = ColumnFormat::General;
    ColumnAlignment alignment = ColumnAlignment::General;
    std::optional<int> widthTwips;
    bool autoSize = false;
    bool merge = false;
  };
  struct Total {
    int column;
    TotalFormat format;
    double sum;
  };
  const Total* findTotal(int column) const;

  std::vector<PreviewColumn> columns_;
  std::vector<Settings> settings_;
  std::vector<std::vector<std::string>> header_;  // [row][column]
  bool mergeHeader_ = false;
  std::vector<Total> totals_;
  std::map<std::pair<std::size_t, int>, std::string> shown_;  // cells whose text was replaced
};

}  // namespace vq
