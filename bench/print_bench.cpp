// The printed report on 100,000 records: laying it out and writing it to a PDF file, against a
// plain QPainter program that reads the same rows, formats them into the same fixed-width lines
// and draws them on the same number of pages in the same font.
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/compare.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "output/printed_report_layout.h"
#include "platform/db/connection.h"
#include "platform/print/qt_page_painter.h"

namespace {

// The row count of the generated table, also split over the sample layout's page count below.
constexpr int kRecords = 100000;

// A table of 100,000 order lines: shop, goods, goods name, quantity and price.
void ensurePrintDatabase(const std::string& path) {
  // An existing file is used as it is; a failed fill below removes the file so the next run builds
  // it again.
  if (std::filesystem::exists(path)) return;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot create " + path);
  // A recursive CTE counts i from 1 to kRecords and inserts one row per i in a single statement,
  // each column derived from i modulo a fixed cycle.
  const std::string script =
      "CREATE TABLE Lines (Shop VARCHAR(10), Goods VARCHAR(15), Name VARCHAR(30), Qty INT, Price REAL);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" + std::to_string(kRecords) + ")"
      " INSERT INTO Lines SELECT printf('SH%04d', i % 500), printf('25A-TX-%04d', i % 3000),"
      " CASE i % 3 WHEN 0 THEN '珍珠白色针织衫' WHEN 1 THEN '藏青休闲裤' ELSE 'T恤' END, i % 97, (i % 500) * 1.5 FROM n;";
  char* message = nullptr;
  if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "?";
    sqlite3_free(message);
    sqlite3_close(db);
    std::filesystem::remove(path);
    throw std::runtime_error("cannot fill " + path + ": " + text);
  }
  sqlite3_close(db);
}

// Pads `text` with spaces to `cells` character cells, counting an ASCII byte as one cell and each
// non-ASCII UTF-8 character, through its lead byte only, as two. For "T恤" and 10 cells: T is 1 and
// 恤 is 2, so 7 spaces follow. Text wider than `cells` comes back unchanged, never cut.
std::string padded(const std::string& text, int cells) {
  int width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) ++width;
    else if ((c & 0xC0) != 0x80) width += 2;
  }
  return text + std::string(static_cast<size_t>(std::max(cells - width, 0)), ' ');
}

}  // namespace

void benchPrint(int repeat) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QGuiApplication keeps references to argc and argv, so they are static to outlive this call; an
  // application that already exists is reused.
  static int argc = 1;
  static char name[] = "velquist_bench";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
  const std::string path = "var/bench-print.db";
  ensurePrintDatabase(path);
  vq::RecordingDialogs quiet;
  vq::setDialogs(&quiet);
  vq::resetState();
  auto conn = std::shared_ptr<db::Connection>(db::openSqlite(path));
  conn->setCommandTimeout(3600);
  vq::state().Conn = vq::state().Conn2 = conn;
  // Set before the sample layout so that it and every timed layout see the same settings.
  vq::state().AutoFit = true;
  vq::state().FootPages = true;

  vq::PrintedReportInput input;
  input.sql = "SELECT Shop As [店铺编号],Goods As [货号],Name As [货品名称],Qty As [数量],Price As [单价] FROM Lines";
  input.title = "订货明细";
  input.chosenFields = 5;
  input.today = "2026-12-13";
  const std::string component = "var/bench-print-component.pdf", baseline = "var/bench-print-baseline.pdf";

  // The geometry the baseline copies: the column widths and records per page of one layout.
  auto sample = vq::ShowPrintedReport(input);
  // An empty result ends the bench with an exception before anything is timed.
  if (!sample) throw std::runtime_error("the print bench's report has no rows");
  std::vector<int> cells;
  // Each baseline column is the layout's width plus the column gap, used as the cell count that
  // padded fills.
  for (const auto& column : sample->columns) cells.push_back(column.width + vq::state().ColumnGap);
  const int pages = static_cast<int>(sample->pages.pages.size());
  const std::string captionLine = sample->captionLine;
  // Records per page, rounded up: for 3000 pages, (100000 + 2999) / 3000 = 34, and 34 × 3000
  // covers all 100,000 rows.
  const int perPage = (kRecords + pages - 1) / pages;
  const print::PageModel sheet{sample->pages.sheetWidth, sample->pages.sheetHeight, false, {}};
  // The sample layout is freed so it is not held during the timed runs.
  sample.reset();

  bench::compare(
      "printed report of 100,000 records to PDF", repeat, 1.2,
      [&] {
        auto report = vq::ShowPrintedReport(input);
        print::WritePdf(report->pages, component, input.title);
        bench::Outcome o;
        o.rows = report->records;
        return o;
      },
      [&] {
        QPdfWriter writer(QString::fromStdString(baseline));
        // Sheet sizes divided by 1440 are given to QPageSize in inches, so the layout's units are
        // 1/1440 inch and the baseline's page, without margins, matches the component's.
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(sheet.sheetWidth / 1440.0, sheet.sheetHeight / 1440.0),
                                                   QPageSize::Inch),
                                         QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        // Turns 1/1440-inch units into the writer's device units: at 1200 dpi, 1440 units become
        // 1200, a scale of about 0.833.
        const double scale = writer.logicalDpiX() / 1440.0;
        QFont body(print::kPrintFontFamily), title(print::kPrintFontFamily);
        body.setPointSizeF(9);
        title.setPointSizeF(24);
        title.setBold(true);
        QFont footer(print::kPrintFontFamily);
        footer.setPointSizeF(8.25);
        const double ascent = QFontMetricsF(body, &writer).ascent();
        const double footerAscent = QFontMetricsF(footer, &writer).ascent();
        const QString caption = QString::fromStdString(captionLine);
        auto rs = conn->open("SELECT Shop,Goods,Name,Qty,Price FROM Lines");
        bench::Outcome o;
        // Starting at perPage makes the first row open a page. newPage is called only from the
        // second page on, since the writer starts with one.
        int onPage = perPage;
        int page = 0;
        for (; !rs->eof(); rs->moveNext()) {
          if (onPage == perPage) {
            if (page++ > 0) writer.newPage();
            painter.setFont(title);
            painter.drawText(QRectF(400 * scale, 400 * scale, 11100 * scale, 567 * scale), Qt::AlignHCenter,
                             QString::fromStdString(input.title));
            painter.drawLine(QPointF(400 * scale, 1375 * scale), QPointF(10700 * scale, 1375 * scale));
            painter.setFont(body);
            painter.drawText(QPointF(400 * scale, 1400 * scale + ascent), caption);
            painter.drawLine(QPointF(400 * scale, 1725 * scale), QPointF(10700 * scale, 1725 * scale));
            // The footer as the report prints it: date and the six page-number labels.
            painter.setFont(footer);
            // `page` is already incremented here, so the first page shows 1 and the last shows
            // `pages`. Texts and left offsets pair up by index, eight of each.
            const QString footerTexts[] = {"制表日期：", "2026-12-13", "共", QString::number(pages), "页", "第",
                                           QString::number(page), "页"};
            const int footerLefts[] = {100, 915, 4650, 4970, 5290, 5690, 6010, 6330};
            for (int label = 0; label < 8; ++label)
              painter.drawText(QPointF((400 + footerLefts[label]) * scale, 16232 * scale + footerAscent),
                               footerTexts[label]);
            painter.setFont(body);
            onPage = 0;
          }
          std::string line;
          for (int i = 0; i < 5; ++i) line += padded(rs->field(i).toText(), cells[i]);
          // Rows step down 340 units from 1780: the third row (onPage 2) has its top at 2460, and
          // adding the ascent puts the baseline below that top.
          painter.drawText(QPointF(400 * scale, (1780 + onPage * 340) * scale + ascent), QString::fromStdString(line));
          ++onPage;
          ++o.rows;
        }
        painter.end();
        return o;
      });
  // Both PDFs are removed once compared, then the dialogs hook is cleared and the state reset.
  std::filesystem::remove(component);
  std::filesystem::remove(baseline);
  vq::setDialogs(nullptr);
  vq::resetState();
}
