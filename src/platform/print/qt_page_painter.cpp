/*
 * Draws a PageModel on Qt paint devices: into a PDF file, into the print preview of the default
 * printer, or one page through a caller's painter. It also reports the default printer's paper in
 * the layouts' own terms. Each painting builds a DeviceFonts once, holding each role's font,
 * metrics and cell width measured on that device. paintWith scales twips to device dots and draws
 * a page's bars, then its rules, then its texts. paintAll runs paintWith page after page and stops
 * when the progress callback returns false.
 */
#include "platform/print/qt_page_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/text/cp936.h"

namespace print {
namespace {

constexpr double kTwipsPerInch = 1440;
// Arrays indexed by role are sized from the last enumerator, so a role added after BarcodeText has
// to take its place here.
constexpr int kRoleCount = static_cast<int>(FontRole::BarcodeText) + 1;

QFont fontFor(FontRole role) {
  QFont font(kPrintFontFamily);
  font.setPointSizeF(PointSize(role));
  font.setBold(role == FontRole::ReportTitle || role == FontRole::LabelHeading);
  return font;
}

// The fonts of every role on one device, with their ascents, made once per painting.
struct DeviceFonts {
  std::array<QFont, kRoleCount> fonts;
  std::array<double, kRoleCount> ascents{};
  std::array<double, kRoleCount> lineSpacings{};
  std::array<QRawFont, kRoleCount> rawFonts;
  std::array<double, kRoleCount> cellWidths{};  // device dots of one character cell
  // The raw font's pixel size is the point size at the device's resolution: 12 pt at 1200 dpi
  // gives 200 pixels. A cell of LabelLine is 120 twips, which at 1200 dpi gives 100 dots.
  DeviceFonts(QPaintDevice* device) {
    const double dpi = device->logicalDpiY();
    for (int role = 0; role < kRoleCount; ++role) {
      fonts[role] = fontFor(static_cast<FontRole>(role));
      QFontMetricsF metrics(fonts[role], device);
      ascents[role] = metrics.ascent();
      lineSpacings[role] = metrics.lineSpacing();
      rawFonts[role] = QRawFont::fromFont(QFont(fonts[role], device));
      rawFonts[role].setPixelSize(PointSize(static_cast<FontRole>(role)) * dpi / 72);
      cellWidths[role] = CellTwips(static_cast<FontRole>(role)) * device->logicalDpiX() / kTwipsPerInch;
    }
  }
  // The baseline below a box's top: the font's ascent, shrunk in proportion when the box is
  // lower than the font's line, so that large headings stay inside their boxes.
  double baseline(int role, double boxHeight) const {
    // For example, an ascent of 40 and a line spacing of 50 in a box 25 high give a baseline of 20
    // instead of 40.
    return ascents[role] * std::min(1.0, boxHeight / lineSpacings[role]);
  }
};

// A left-aligned line placed cell by cell: the font is monospaced and the layout counts cells,
// so each character's place is known without shaping the text. False (nothing drawn) when
// the pinned font lacks a glyph, so that the caller draws the text with font fallback.
bool drawCells(QPainter& painter, const QString& value, QPointF origin, const QRawFont& font, double cellWidth) {
  QList<quint32> glyphs = font.glyphIndexesForString(value);
  // A count that differs from the number of UTF-16 units, as with surrogate pairs, means the
  // glyphs cannot be paired with characters one to one.
  if (glyphs.size() != value.size()) return false;
  QList<QPointF> positions;
  positions.reserve(glyphs.size());
  double x = 0;
  for (qsizetype at = 0; at < value.size(); ++at) {
    const QChar c = value.at(at);
    // Glyph index 0 is the font's missing glyph, so any character the pinned font lacks sends the
    // whole line to the fallback.
    if (glyphs[at] == 0 || c.isSurrogate()) return false;
    positions.append(QPointF(x, 0));
    // Each character advances by cellWidth times the cell count that text::cp936Width gives it.
    x += cellWidth * text::cp936Width(c.unicode());
  }
  QGlyphRun run;
  run.setRawFont(font);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  painter.drawGlyphRun(origin, run);
  return true;
}

void paintWith(QPainter& painter, const Page& page, double dotsPerInch, const DeviceFonts& fonts) {
  // A printer at 600 dpi gives a scale of 600/1440, about 0.42 dots per twip. Texts are drawn
  // last, so they lie over bars and rules.
  const double scale = dotsPerInch / kTwipsPerInch;
  for (const PageBar& bar : page.bars)
    painter.fillRect(QRectF(bar.left * scale, bar.top * scale, bar.width * scale, bar.height * scale), Qt::black);
  QPen rulePen(Qt::black);
  // Rules are 10 twips thick at every resolution.
  rulePen.setWidthF(10 * scale);
  painter.setPen(rulePen);
  for (const PageRule& rule : page.rules)
    painter.drawLine(QPointF(rule.left * scale, rule.top * scale), QPointF((rule.left + rule.width) * scale, rule.top * scale));
  painter.setPen(Qt::black);
  // The font is changed only when the role differs from the previous text's role, so runs of texts
  // in one role reuse it.
  int current = -1;
  for (const PageText& text : page.texts) {
    const int role = static_cast<int>(text.font);
    if (role != current) {
      painter.setFont(fonts.fonts[role]);
      current = role;
    }
    const QString value = QString::fromUtf8(text.text.data(), static_cast<qsizetype>(text.text.size()));
    const bool squeezed = text.scaleX < 1;
    // Scaling happens around the text's left edge, so the left stays in place while x positions
    // shrink by scaleX.
    if (squeezed) {
      painter.save();
      painter.translate(text.left * scale, 0);
      painter.scale(text.scaleX, 1);
      painter.translate(-text.left * scale, 0);
    }
    if (text.align == TextAlign::Left) {
      const QPointF origin(text.left * scale, text.top * scale + fonts.baseline(role, text.height * scale));
      if (!drawCells(painter, value, origin, fonts.rawFonts[role], fonts.cellWidths[role]))
        painter.drawText(origin, value);
    } else {
      // The box is widened by 1/scaleX before squeezing so that, once squeezed, it still spans the
      // layout's width: 2000 twips at 0.8 becomes 2500.
      const double width = text.width * scale / (squeezed ? text.scaleX : 1);
      // The box top is set so that the aligned text's ascent ends where a left-aligned text's
      // baseline would, and both kinds of text share one baseline.
      const QRectF box(text.left * scale, text.top * scale + fonts.baseline(role, text.height * scale) - fonts.ascents[role],
                       width, text.height * scale);
      const int flags = Qt::AlignTop | (text.align == TextAlign::Center ? Qt::AlignHCenter : Qt::AlignRight);
      painter.drawText(box, flags | Qt::TextDontClip, value);
    }
    if (squeezed) painter.restore();
  }
}

// FuzzyMatch lets a sheet measured in twips match the nearby standard size instead of becoming a
// custom one.
QPageSize sheetSize(const PageModel& model) {
  return QPageSize(QSizeF(model.sheetWidth / kTwipsPerInch, model.sheetHeight / kTwipsPerInch), QPageSize::Inch,
                   QString(), QPageSize::FuzzyMatch);
}

int codeOf(QPageSize::PageSizeId id) {
  switch (id) {
    case QPageSize::Letter: return kPaperLetter;
    case QPageSize::Legal: return kPaperLegal;
    case QPageSize::A3: return kPaperA3;
    case QPageSize::A4: return kPaperA4;
    case QPageSize::A5: return kPaperA5;
    case QPageSize::JisB4: return kPaperB4;
    case QPageSize::JisB5: return kPaperB5;
    case QPageSize::Custom: return kPaperUserDefined;
    default: return kPaperOther;
  }
}

// Every page after the first starts with newPage. Progress gets the number of pages painted and
// the total. False marks the painting cancelled and leaves the remaining pages unpainted.
void paintAll(const PageModel& model, QPagedPaintDevice& device, QPainter& painter, const PageProgress& progress,
              bool* cancelled) {
  const DeviceFonts fonts(&device);
  const double dpi = device.logicalDpiX();
  const int count = static_cast<int>(model.pages.size());
  for (int index = 0; index < count; ++index) {
    if (index > 0) device.newPage();
    paintWith(painter, model.pages[index], dpi, fonts);
    if (progress && !progress(index + 1, count)) {
      if (cancelled) *cancelled = true;
      return;
    }
  }
}

}  // namespace

void PaintPage(QPainter& painter, const Page& page, double dotsPerInch) {
  paintWith(painter, page, dotsPerInch, DeviceFonts(painter.device()));
}

// The model's sheet is already as it lies, so it is laid out as portrait. A cancelled run still
// ends the painter, leaving a PDF with the pages painted so far, and returns false.
bool WritePdf(const PageModel& model, const std::string& path, const std::string& title, const PageProgress& progress) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setTitle(QString::fromStdString(title));
  writer.setCreator("Velquist");
  writer.setPageLayout(QPageLayout(sheetSize(model), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&writer)) throw std::runtime_error("cannot write " + path);
  bool cancelled = false;
  paintAll(model, writer, painter, progress, &cancelled);
  if (!painter.end()) throw std::runtime_error("cannot write " + path);
  return !cancelled;
}

// Without a default printer the result is the Paper defaults: A4 portrait. Points times 20 give
// twips, so 595.3 points become 11906.
Paper DefaultPrinterPaper() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) return Paper{};
  QPrinter printer(info, QPrinter::HighResolution);
  const QPageLayout layout = printer.pageLayout();
  const QSizeF sheet = layout.fullRect(QPageLayout::Point).size();  // as it lies
  Paper paper;
  paper.code = codeOf(layout.pageSize().id());
  paper.landscape = layout.orientation() == QPageLayout::Landscape;
  paper.sheetWidth = static_cast<int>(std::lround(sheet.width() * 20));
  paper.sheetHeight = static_cast<int>(std::lround(sheet.height() * 20));
  return paper;
}

bool ShowPrintPreview(const PageModel& model, const std::string& title, QWidget* parent) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  QPrinter printer(info, QPrinter::HighResolution);
  // Without a printer the preview paints on a PDF-format printer with the model's own sheet.
  if (info.isNull()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(sheetSize(model), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  }
  printer.setDocName(QString::fromStdString(title));
  printer.setFullPage(true);  // the layout places everything from the sheet's corner
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setWindowTitle(QString::fromStdString(title));
  // Every request repaints the whole model, with no progress and no way to cancel. The model is
  // captured by reference, which holds because the dialog ends inside this function.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&model](QPrinter* target) {
    target->setFullPage(true);
    QPainter painter(target);
    paintAll(model, *target, painter, {}, nullptr);
  });
  // The dialog accepts when the user printed from it and rejects when it was closed.
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace print
