#pragma once
// The preview window without a screen: the result of a report query held in typed column
// storage, the grid's fixed header rows with their merged cells, the per-column format and
// alignment, the "总计" total row, the totals strip of the receipt and delivery reports, the
// export button's state and the caption. The Qt view only mirrors what is here.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "component/controls.h"
#include "platform/db/connection.h"

namespace vq {

struct ReportRequest;

// One result column: every cell's kind, numbers as numbers, texts once each in one buffer.
// Storage is made only for the kinds that occur, so a text column holds no numbers and the
// other way round.
class PreviewColumn {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Integer, Real, Text, DateTime };

  explicit PreviewColumn(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  std::size_t size() const { return kinds_.size(); }
  Kind kind(std::size_t row) const { return kinds_[row]; }
  bool isNumber(std::size_t row) const;
  // Text and datetime cells; empty for other kinds.
  std::string_view text(std::size_t row) const;
  // Numbers as they are; text read from its leading number; NULL as 0.
  double number(std::size_t row) const;
  // The cell as the database writes it: integers in decimal, reals in their plain form.
  std::string plainText(std::size_t row) const;

  void appendNull();
  void appendInteger(std::int64_t value, Kind kind = Kind::Integer);
  void appendReal(double value);
  void appendText(std::string_view value, Kind kind = Kind::Text);

  // Rows worth measuring when the column is fitted to its contents: the longest text and the
  // largest and smallest numbers (at most three rows, no repeats).
  std::vector<std::size_t> widestRows() const;

 private:
  void noteNumber(std::size_t row, double value);

  std::string name_;
  std::vector<Kind> kinds_;
  std::vector<std::uint64_t> payload_;  // per cell once a number occurred: bits of int64 or double
  std::string chars_;                   // the texts, one after another
  std::vector<std::uint64_t> textEnds_; // per cell once a text occurred: end of its text in chars_
  bool hasNumbers_ = false, hasTexts_ = false;
  std::size_t longestText_ = SIZE_MAX, largest_ = SIZE_MAX, smallest_ = SIZE_MAX;
  double largestValue_ = 0, smallestValue_ = 0;
};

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
};

// Number texts of the preview: currency as "¥1,234.50" ("¥-1,234.50" below zero), quantities
// as "1,234" (rounded, at least one digit), and the plain form of a number ("1234.5", no
// grouping, at most 15 significant digits).
std::string CurrencyText(double value);
std::string QuantityText(double value);
std::string PlainNumberText(double value);

// The preview window `frmPreview`: its controls under their names and its state.
class frmPreview {
 public:
  // The window's load: the export button follows AllowToExcel, the totals strip shows only
  // for report types 4 and 11 with its values emptied, the caption is "查询".
  frmPreview();

  Label caption{"frmPreview"};
  PreviewGrid GrdPreview;
  Frame picWareHouseReceiverpt{"picWareHouseReceiverpt"};
  Label Label43{"Label43"}, lblWareHouseReceiverptNum{"lblWareHouseReceiverptNum"};
  Label Label45{"Label45"}, lblWareHouseReceiverptMoney{"lblWareHouseReceiverptMoney"};
  CommandButton cmdtoExcel{"cmdtoExcel"}, cmdClose{"cmdClose"};

  // The result has size columns; passed on to the export.
  bool ShowSize = false;
  // n fixed header rows (n + 1 rows) before the data is bound.
  void setGrdFiexRows(int n) { GrdPreview.setFixedRows(n); }
  // Keeps the query, binds its rows to the grid and runs the totals strip. False, after
  // "没有符合条件的记录！", when there is no row. A failing query is not caught.
  bool setGrdDatasource(const std::string& query);
  const std::string& keptQuery() const { return keptQuery_; }
  // Whether the totals strip found the fields it sums.
  bool totalsFound() const { return totalsFound_; }

  // The export: the kept query, the size-class count, ReportTitle and ShowSize, through the
  // exporter when one is installed; otherwise a message that it is not available yet.
  // Nothing happens while AllowToExcel is false.
  using Exporter = std::function<void(const std::string& query, int classes, const std::string& title, bool showSize)>;
  Exporter exporter;
  void cmdtoExcel_Click();

 private:
  void computeTotals();

  std::string keptQuery_;
  bool totalsFound_ = false;
};

// Formats the bound preview grid: with sizes, one header row per size class of the report's
// goods holding the size names over S1 … Sn, and the field captions merged down all header
// rows; currency format and right alignment for captions with "价" or "额"; the "总计" total
// for captions with "数量" (quantity format) or else "额" (currency); chosen-field columns fit
// to their contents. `chosenFields` is the number of chosen output fields (the first result
// columns), `sizes` the number of size columns after them. Every error is ignored step by step.
void FormatPreviewGrid(PreviewGrid& grid, int sizes, bool withSizes, int chosenFields);

// The report run's preview step: ShowSize, the header rows, the data, and only when there are
// rows the grid format and the output title as caption. False when the window is not to be
// shown (no row).
bool PreparePreview(frmPreview& form, const ReportRequest& request, int chosenFields);

// The message of an output that is not available yet.
inline constexpr const char* kExcelNotAvailable = "转 Excel 功能暂未提供，敬请期待。";
inline constexpr const char* kPrintNotAvailable = "直接打印功能暂未提供，敬请期待。";

}  // namespace vq
