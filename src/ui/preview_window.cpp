/*
 * Shows a report result in a modal dialog that owns a frmPreview form. The table model and header
 * view read the form's GrdPreview grid through references and copy none of it. prepare fills the
 * form through PreparePreview, then resets the model and header, fits the columns and mirrors the
 * form's captions, visibility and enabled states onto the widgets. PreviewOutput answers the
 * report run's output choices: each preview builds a fresh window, excel writes a workbook, and
 * print shows a message.
 */
#include "ui/preview_window.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "component/dialogs.h"
#include "component/query_state.h"
#include "component/window_outcome.h"
#include "ui/workbook_export.h"

namespace ui {
namespace {

// Uses the explicit byte count, so the text needs no terminating null and embedded nulls are kept.
QString qt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Unpacks 0xRRGGBB: 0x336699 gives red 0x33, green 0x66, blue 0x99.
QColor colour(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Window geometry is designed in twips (1440 to the inch).
int twips(const QWidget* widget, int value) { return qRound(value * widget->logicalDpiX() / 1440.0); }

// A row as high as the pinned font needs, the same for every row.
int rowHeightFor(const QFont& font) { return QFontMetrics(font).height() + 8; }

// The bottom strip places its children itself when its size changes.
class Strip : public QWidget {
 public:
  using QWidget::QWidget;
  // Set by PreviewWindow to placeStrip; resizeEvent checks it because it is empty until then.
  std::function<void()> onResize;

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (onResize) onResize();
  }
};

}  // namespace

// --- Cells -------------------------------------------------------------------------------------

PreviewTableModel::PreviewTableModel(const vq::PreviewGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid) {}

// An empty reset: the model holds no copy of the grid, so the reset only makes the view re-ask the
// counts and every cell.
void PreviewTableModel::reload() {
  beginResetModel();
  endResetModel();
}

int PreviewTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table has children only under the invisible root; the size_t count is narrowed to int.
  return parent.isValid() ? 0 : static_cast<int>(grid_.rowCount());
}

int PreviewTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.columnCount(); }

QVariant PreviewTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const std::size_t row = static_cast<std::size_t>(index.row());
  const int column = index.column();
  switch (role) {
    // Right or left alignment comes from the grid; every cell is vertically centred.
    case Qt::DisplayRole: return qt(grid_.cellText(row, column));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(
          (grid_.alignment(row, column) == vq::CellAlignment::Right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    case Qt::FontRole:
      // The total row is bold in the application font, not in the view's own font.
      if (grid_.isTotalRow(row)) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::BackgroundRole:
      if (grid_.isTotalRow(row)) return QBrush(colour(vq::PreviewGrid::kTotalBackColour));
      return {};
    default: return {};
  }
}

QVariant PreviewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    // Horizontal sections answer only the display role, with the last header row's text; the
    // header view paints every band itself.
    if (role != Qt::DisplayRole) return {};
    return qt(grid_.headerText(grid_.headerRowCount() - 1, section));
  }
  const bool total = grid_.isTotalRow(static_cast<std::size_t>(section));
  switch (role) {
    // Rows are numbered from 1, so section 0 shows "1". The total row shows the total caption
    // instead of a number.
    case Qt::DisplayRole: return total ? QString::fromUtf8(vq::PreviewGrid::kTotalCaption) : QString::number(section + 1);
    case Qt::FontRole:
      if (total) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::TextAlignmentRole: return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default: return {};
  }
}

// --- Header rows -------------------------------------------------------------------------------

PreviewHeaderView::PreviewHeaderView(const vq::PreviewGrid& grid, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), grid_(grid) {
  // Clicks do nothing, and the user may still drag the widths that fitColumns sets.
  setSectionsClickable(false);
  setHighlightSections(false);
  setSectionResizeMode(QHeaderView::Interactive);
  setDefaultAlignment(Qt::AlignCenter);
}

void PreviewHeaderView::reload() {
  // Each span goes into the list of the column it names, so span.column must be below columnCount.
  // With no header rows the header is hidden.
  spans_.assign(grid_.columnCount(), {});
  for (const vq::HeaderSpan& span : grid_.headerSpans()) spans_[span.column].push_back(span);
  setVisible(grid_.headerRowCount() > 0);
  updateGeometry();
  viewport()->update();
}

int PreviewHeaderView::rowHeight() const { return rowHeightFor(font()); }

QSize PreviewHeaderView::sizeHint() const {
  // Gives one band per header row and at least one band. For example, 3 header rows with a font 17
  // pixels high give 3 * (17 + 8) = 75 pixels.
  return QSize(length(), std::max(1, grid_.headerRowCount()) * rowHeight());
}

void PreviewHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // Sections without a span list, before the first reload or beyond the grid, stay unpainted.
  if (logicalIndex < 0 || logicalIndex >= static_cast<int>(spans_.size())) return;
  const int h = rowHeight();
  const int rows = grid_.headerRowCount();
  for (const vq::HeaderSpan& span : spans_[logicalIndex]) {
    // Example with h = 25 and 3 rows: a span at row 0 with rowSpan 1 covers top to top + 24, and a
    // span at row 1 with rowSpan 2 runs to the section's bottom.
    const int top = rect.top() + span.row * h;
    // The last band reaches down to the grid, whatever height the view gave the header.
    const int bottom = span.row + span.rowSpan >= rows ? rect.bottom() : top + span.rowSpan * h - 1;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(rect.left(), top), QPoint(rect.right(), bottom));
    option.section = logicalIndex;
    option.text = qt(grid_.headerText(span.row, logicalIndex));
    option.textAlignment = Qt::AlignCenter;
    // Every band is drawn as a middle section, so the style treats each band alike whatever its
    // column.
    option.position = QStyleOptionHeader::Middle;
    // drawControl may change the painter's state; restoring it keeps each band's drawing
    // independent.
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
  }
}

// --- The window --------------------------------------------------------------------------------

PreviewWindow::PreviewWindow(QWidget* parent) : QDialog(parent) {
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  setSizeGripEnabled(true);
  // "转Excel" writes the kept result into a new workbook; the grid knows how many rows it has.
  form_.exporter = [this](const std::string& query, int classes, const std::string& title, bool showSize) {
    // Only a non-empty result counts as an export; an empty one means no workbook was written.
    if (!ExportResultForUser(query, classes, title, showSize, static_cast<long long>(form_.GrdPreview.dataRowCount()))
             .empty())
      vq::recordWindowOutcome(vq::WindowOutcome::Exported);  // the report's last output, for the host
  };

  // The model and the header keep references to form_.GrdPreview, so form_ is the single grid both
  // read from.
  model_ = new PreviewTableModel(form_.GrdPreview, this);
  view_ = new QTableView(this);
  header_ = new PreviewHeaderView(form_.GrdPreview, view_);
  // Installing the header before the model lets setModel hand the model to the custom header as
  // well.
  view_->setHorizontalHeader(header_);
  view_->setModel(model_);
  // The grid is read-only; its rows alternate between the grid's two look colours.
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setAlternatingRowColors(true);
  view_->setWordWrap(false);
  view_->setCornerButtonEnabled(false);
  view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  QPalette palette = view_->palette();
  palette.setColor(QPalette::Base, colour(vq::PreviewGrid::kBackColour));
  palette.setColor(QPalette::AlternateBase, colour(vq::PreviewGrid::kAlternateBackColour));
  view_->setPalette(palette);
  QHeaderView* rows = view_->verticalHeader();
  // Fixed rows with equal default and minimum sizes keep every row at one height, which the user
  // cannot change.
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(rowHeightFor(font()));
  rows->setMinimumSectionSize(rowHeightFor(font()));
  rows->setDefaultAlignment(Qt::AlignCenter);

  auto* strip = new Strip(this);
  strip_ = strip;
  // 735 twips is 49 pixels at 96 dpi.
  strip_->setFixedHeight(twips(this, 735));
  totals_ = new QWidget(strip_);
  // At 96 dpi this gives x 7, y 9, width 392 and height 19 + 4 = 23 pixels.
  totals_->setGeometry(twips(this, 105), twips(this, 135), twips(this, 5880), twips(this, 285) + 4);
  auto* totalsLayout = new QHBoxLayout(totals_);
  totalsLayout->setContentsMargins(0, 0, 0, 0);
  quantityLabel_ = new QLabel(totals_);
  quantityValue_ = new QLabel(totals_);
  amountLabel_ = new QLabel(totals_);
  amountValue_ = new QLabel(totals_);
  QFont valueFont = font();
  valueFont.setBold(true);
  quantityValue_->setFont(valueFont);
  amountValue_->setFont(valueFont);
  totalsLayout->addWidget(quantityLabel_);
  totalsLayout->addWidget(quantityValue_);
  totalsLayout->addSpacing(twips(this, 400));
  totalsLayout->addWidget(amountLabel_);
  totalsLayout->addWidget(amountValue_);
  totalsLayout->addStretch();
  exportButton_ = new QPushButton(strip_);
  closeButton_ = new QPushButton(strip_);
  exportButton_->setFixedSize(twips(this, 1335), twips(this, 495));
  closeButton_->setFixedSize(twips(this, 1335), twips(this, 495));
  // Set only after both buttons exist, because placeStrip moves them.
  strip->onResize = [this] { placeStrip(); };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Stretch 1 gives the grid all spare height, while the strip keeps its fixed height.
  layout->addWidget(view_, 1);
  layout->addWidget(strip_);

  connect(exportButton_, &QPushButton::clicked, this, [this] { form_.cmdtoExcel_Click(); });
  connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);

  resize(1024, 700);
  // Before any result this shows the form's initial captions, and the title has no row count.
  mirror();
}

bool PreviewWindow::prepare(const vq::ReportRequest& request, int chosenFields) {
  bool shown = false;
  try {
    shown = vq::PreparePreview(form_, request, chosenFields);
  } catch (...) {
    model_->reload();
    header_->reload();
    throw;
  }
  // The resets come before fitColumns, because the view only knows the new columns after the
  // reset.
  model_->reload();
  header_->reload();
  fitColumns();
  mirror();
  return shown;
}

void PreviewWindow::mirror() {
  // Once a result is bound the title also says how many rows it has.
  const std::size_t rows = form_.GrdPreview.dataRowCount();
  // A caption X with 120 rows gives "X (共 120 行)".
  setWindowTitle(rows == 0 ? qt(form_.caption.caption)
                           : QString("%1 (共 %2 行)").arg(qt(form_.caption.caption)).arg(rows));
  totals_->setVisible(form_.picWareHouseReceiverpt.visible);
  quantityLabel_->setText(qt(form_.Label43.caption));
  quantityLabel_->setVisible(form_.Label43.visible);
  quantityValue_->setText(qt(form_.lblWareHouseReceiverptNum.caption));
  quantityValue_->setVisible(form_.lblWareHouseReceiverptNum.visible);
  amountLabel_->setText(qt(form_.Label45.caption));
  amountLabel_->setVisible(form_.Label45.visible);
  amountValue_->setText(qt(form_.lblWareHouseReceiverptMoney.caption));
  amountValue_->setVisible(form_.lblWareHouseReceiverptMoney.visible);
  exportButton_->setText(qt(form_.cmdtoExcel.caption));
  exportButton_->setEnabled(form_.cmdtoExcel.enabled);
  // The tooltip appears only while export is disabled.
  exportButton_->setToolTip(form_.cmdtoExcel.enabled ? QString() : QString(kNoExportRight));
  closeButton_->setText(qt(form_.cmdClose.caption));
  // Placing runs again here because the button texts may have changed.
  placeStrip();
}

void PreviewWindow::fitColumns() {
  const vq::PreviewGrid& grid = form_.GrdPreview;
  const QFontMetrics cells(view_->font());
  QFont boldFont = view_->font();
  boldFont.setBold(true);
  const QFontMetrics bold(boldFont);
  const QFontMetrics headerText(header_->font());
  const int padding = 18;
  // Fitting measures the header, the first rows, the rows the column's longest text and
  // extreme numbers are in, and the total: never the whole result.
  const std::size_t firstRows = std::min<std::size_t>(grid.dataRowCount(), 50);
  for (int c = 0; c < grid.columnCount(); ++c) {
    // A width fixed by the grid, in twips, wins over measuring.
    if (auto fixed = grid.columnWidthTwips(c)) {
      view_->setColumnWidth(c, twips(this, *fixed));
      continue;
    }
    int width = 0;
    for (int r = 0; r < grid.headerRowCount(); ++r) width = std::max(width, headerText.horizontalAdvance(qt(grid.headerText(r, c))));
    std::vector<std::size_t> rows = grid.column(c).widestRows();
    // A row may appear twice in this list; measuring it twice only costs time.
    for (std::size_t r = 0; r < firstRows; ++r) rows.push_back(r);
    for (std::size_t r : rows) width = std::max(width, cells.horizontalAdvance(qt(grid.cellText(r, c))));
    // The total row sits at index dataRowCount and is measured in bold, as the model draws it.
    if (grid.hasTotalRow()) width = std::max(width, bold.horizontalAdvance(qt(grid.cellText(grid.dataRowCount(), c))));
    // Text 500 pixels wide gives 518, clamped to 480; text 10 wide gives 28, raised to 40.
    view_->setColumnWidth(c, std::clamp(width + padding, 40, 480));
  }
}

void PreviewWindow::placeStrip() {
  // The two buttons sit side by side, centred, 100 twips apart.
  const int middle = strip_->width() / 2;
  const int top = (strip_->height() - exportButton_->height()) / 2;
  // With a strip 800 wide and 89-pixel buttons at 96 dpi, 50 twips is 3 pixels: export starts at
  // 400 - 89 - 3 = 308 and close at 403.
  exportButton_->move(middle - exportButton_->width() - twips(this, 50), top);
  closeButton_->move(middle + twips(this, 50), top);
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
  // The base handler runs first, so the strip's own resize may already have placed the buttons;
  // placing again here is harmless.
  QDialog::resizeEvent(event);
  placeStrip();
}

QPixmap PreviewWindow::screenshot(const QSize& size) {
  // A hidden window is shown off screen so that it gets laid out, then hidden again. A visible
  // window is only resized and keeps its new size.
  const bool wasHidden = !isVisible();
  if (wasHidden) setAttribute(Qt::WA_DontShowOnScreen, true);
  resize(size);
  if (wasHidden) show();
  QApplication::processEvents();
  QPixmap picture = grab();
  if (wasHidden) {
    hide();
    setAttribute(Qt::WA_DontShowOnScreen, false);
  }
  return picture;
}

// --- The outputs -------------------------------------------------------------------------------

int PreviewOutput::chosenFields() const {
  // The dialog's chosen-field list when one was given; otherwise QueryState's output columns.
  if (form_) return form_->ListSelOutPutFileds.listCount();
  return static_cast<int>(vq::state().OutputColumns.size());
}

void PreviewOutput::preview(const vq::ReportRequest& request) {
  // Each preview builds a fresh window that lives until this call returns.
  PreviewWindow window;
  // False means the result had no row: no outcome is recorded and no window is shown.
  if (!window.prepare(request, chosenFields())) return;
  window.setWindowState(window.windowState() | Qt::WindowMaximized);
  vq::recordWindowOutcome(vq::WindowOutcome::Previewed);
  window.exec();
}

void PreviewOutput::excel(const vq::ReportRequest& request) {
  // Without the export right the output choice is disabled; a choice made anyway writes nothing.
  if (!vq::state().AllowToExcel) return;
  // The host learns of a workbook written; a cancelled export produced nothing.
  if (!ExportResultForUser(request.query, request.classes, request.title, request.withSizes).empty())
    vq::recordWindowOutcome(vq::WindowOutcome::Exported);
}

// Shows only an information box; the request is not used.
void PreviewOutput::print(const vq::ReportRequest&) {
  vq::dialogs().message(vq::kPrintNotAvailable, "提示", vq::MessageIcon::Information, vq::MessageButtons::Ok);
}

}  // namespace ui
