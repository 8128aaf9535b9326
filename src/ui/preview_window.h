#pragma once
// The preview window on screen: a table view over the preview model's grid (no widget per
// cell, fixed row heights), its fixed header rows drawn with merged cells, the bold total
// row, the totals strip and the two buttons of the bottom strip.
#include <QAbstractTableModel>
#include <QDialog>
#include <QHeaderView>
#include <QPixmap>
#include <vector>

#include "output/frm_preview.h"
#include "output/preview_grid.h"
#include "output/preview_step.h"
#include "query/report_run.h"

class QLabel;
class QPushButton;
class QTableView;

namespace ui {

// The tooltip of a disabled export choice: the user lacks the export right ("AllowToExcel").
inline constexpr const char* kNoExportRight = "您没有导出 Excel 的权限（AllowToExcel），请与系统管理员联系。";

// The grid's cells for the view: texts, alignment, the total row's look, row numbers.
class PreviewTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit PreviewTableModel(const vq::PreviewGrid& grid, QObject* parent = nullptr);
  // After the grid was bound or formatted.
  void reload();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Horizontal: the caption of the last header row; vertical: the row number, "总计" on the
  // total row.
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const vq::PreviewGrid& grid_;
};

// The fixed header rows above the grid: one band per header row, equal cells merged down a
// column as the grid's spans say.
class PreviewHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  explicit PreviewHeaderView(const vq::PreviewGrid& grid, QWidget* parent = nullptr);
  // After the grid's header changed.
  void reload();
  int rowHeight() const;
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  const vq::PreviewGrid& grid_;
  std::vector<std::vector<vq::HeaderSpan>> spans_;  // per column
};

class PreviewWindow : public QDialog {
  Q_OBJECT
 public:
  // The window's load (export button, totals strip, caption "查询"), from QueryState.
  explicit PreviewWindow(QWidget* parent = nullptr);

  // The report run's preview step: header rows, data, format, caption. False, after the
  // "没有符合条件的记录！" message, when the result has no row; the window is then not shown.
  // `chosenFields`: the number of chosen output fields, the first result columns.
  bool prepare(const vq::ReportRequest& request, int chosenFields);

  // The window drawn at the given size without showing it on the screen.
  QPixmap screenshot(const QSize& size = QSize(1280, 800));

  vq::frmPreview& form() { return form_; }
  QTableView* grid() const { return view_; }
  QPushButton* exportButton() const { return exportButton_; }
  QPushButton* closeButton() const { return closeButton_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Shows the model's state: caption, strip, buttons, header rows and column widths.
  void mirror();
  void fitColumns();
  void placeStrip();

  vq::frmPreview form_;
  PreviewTableModel* model_;
  PreviewHeaderView* header_;
  QTableView* view_;
  QWidget* strip_;
  QWidget* totals_;
  QLabel* quantityLabel_;
  QLabel* quantityValue_;
  QLabel* amountLabel_;
  QLabel* amountValue_;
  QPushButton* exportButton_;
  QPushButton* closeButton_;
};

// The desktop program's outputs: the preview window, shown modally; a new workbook file for the
// user; the printed report says that it is not available yet.
class PreviewOutput : public vq::ReportOutput {
 public:
  // `form`: the query dialog whose chosen fields the grid format counts; without one, the
  // output columns of QueryState are counted.
  explicit PreviewOutput(const vq::frmSearch* form = nullptr) : form_(form) {}
  void preview(const vq::ReportRequest& request) override;
  void excel(const vq::ReportRequest& request) override;
  void print(const vq::ReportRequest& request) override;

  int chosenFields() const;

 private:
  const vq::frmSearch* form_;
};

}  // namespace ui
