// The preview on a million rows: loading the preview model and drawing the window's first
// frame, against fetching the same rows into a plain vector through the same connection.
#include <QApplication>
#include <QPixmap>
#include <QTableView>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/compare.h"
#include "bench/order_report.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "platform/db/connection.h"
#include "ui/preview_window.h"
#include "ui/qt_dialogs.h"

namespace {

// Every order detail row (no GROUP BY): shop, order, goods, quantity, price and the ten sizes.
std::string detailQuery() {
  std::string quantity;
  for (int i = 1; i <= 10; ++i) quantity += (i > 1 ? " + " : "") + std::string("IsNull([OrderDetail].S") + std::to_string(i) + ",0)";
  std::string sql = "Select IsNull([Customer].[Customer_na],'') As [店铺名称],IsNull([Orders].[OrderId],'') As [订货单],"
                    "IsNull([OrderGoods].[Goods_no],'') As [货号],IsNull([Goods].[Goods_Name],'') As [货品名称],(" +
                    quantity + ") As [数量],IsNull([OrderGoods].[Unitprice],0) As [订货价]";
  for (int i = 1; i <= 10; ++i) sql += ",[OrderDetail].S" + std::to_string(i) + " As S" + std::to_string(i);
  return sql +
         " From [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = [OrderGoods].[OrderID] INNER JOIN [OrderDetail] "
         "ON [OrderGoods].[OrderGoodsID]=[OrderDetail].[OrderGoodsID] LEFT JOIN [Goods] ON "
         "[OrderGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN [Customer] ON [Orders].[Customer_Id]=[Customer].[Customer_Id]";
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in KiB, or -1.
long statusKb(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (!std::strncmp(line, key, n) && line[n] == ':') kb = std::atol(line + n + 1);
  std::fclose(f);
  return kb;
}

// The preview window loaded with `request` in a child process: the growth of its peak resident
// memory over what it held before, in bytes per data row, or a negative number when the system
// does not tell.
double previewBytesPerRow(const vq::ReportRequest& request, int chosenFields) {
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    ::close(pipe[0]);
    malloc_trim(0);  // what earlier benches freed is not counted as room the preview reuses
    double perRow = -1;
    std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    if (clear && std::fputs("5", clear) >= 0 && std::fclose(clear) == 0) {  // resets the peak to the present
      const long before = statusKb("VmRSS");
      ui::PreviewWindow window;
      window.prepare(request, chosenFields);
      window.screenshot(QSize(1280, 800));
      const long peak = statusKb("VmHWM");
      const auto rows = window.form().GrdPreview.dataRowCount();
      if (before > 0 && peak > 0 && rows > 0) perRow = (peak - before) * 1024.0 / static_cast<double>(rows);
    }
    [[maybe_unused]] auto written = ::write(pipe[1], &perRow, sizeof perRow);
    _exit(0);
  }
  ::close(pipe[1]);
  double perRow = -1;
  if (::read(pipe[0], &perRow, sizeof perRow) != sizeof perRow) perRow = -1;
  ::close(pipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return perRow;
}

}  // namespace

void benchPreview(const std::string& dbPath) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ui::ensureApplication();
  vq::RecordingDialogs quiet;
  vq::setDialogs(&quiet);
  vq::resetState();
  auto conn = std::shared_ptr<db::Connection>(db::openSqlite(dbPath));
  conn->setCommandTimeout(3600);
  vq::state().Conn = vq::state().Conn2 = conn;
  const std::string query = detailQuery();
  const int chosenFields = 6;

  bench::compare(
      "preview of detail rows", 3, 1.1,
      [&] {
        // The window is made, loaded and drawn once; its first frame is the user's wait.
        ui::PreviewWindow window;
        window.prepare(vq::ReportRequest{query, false, 0, 0, "订货单"}, chosenFields);
        window.screenshot(QSize(1280, 800));
        const vq::PreviewGrid& grid = window.form().GrdPreview;
        bench::Outcome o;
        o.rows = static_cast<long long>(grid.dataRowCount());
        o.quantity = grid.total(grid.fieldIndex("数量")).value_or(-1);
        return o;
      },
      [&] {
        auto rs = conn->open(query);
        const int fields = rs->fieldCount();
        const int quantity = rs->fieldIndex("数量");
        std::vector<db::Value> cells;
        bench::Outcome o;
        for (; !rs->eof(); rs->moveNext()) {
          ++o.rows;
          for (int i = 0; i < fields; ++i) cells.push_back(rs->field(i));
          o.quantity += rs->field(quantity).toReal();
        }
        return o;
      });

  // The order report with sizes (every order field, ten size columns): peak memory per row, and
  // the window's first frame against fetching the same rows alone.
  const bench::OrderReport report = bench::orderReport(10);
  const vq::ReportRequest request{report.tsql, true, 1, 10, "订货单"};
  const int reportFields = report.chosenFields;
  const double perRow = previewBytesPerRow(request, reportFields);
  std::printf("%-28s peak memory %.0f bytes per row (target <= 250) %s\n", "preview of the order report", perRow,
              perRow < 0 ? "(not measured)" : perRow <= 250 ? "ok" : "OVER TARGET");
  bench::compare(
      "preview of the order report", 3, 1.1,
      [&] {
        ui::PreviewWindow window;
        window.prepare(request, reportFields);
        window.screenshot(QSize(1280, 800));
        const vq::PreviewGrid& grid = window.form().GrdPreview;
        return bench::Outcome{static_cast<long long>(grid.dataRowCount()), grid.total(grid.fieldIndex("数量")).value_or(-1)};
      },
      [&] {
        auto rs = conn->open(report.tsql);
        const int fields = rs->fieldCount();
        db::Value cell;  // each cell read once (keeping 30 million of them would swamp the machine)
        bench::Outcome o;
        for (; !rs->eof(); rs->moveNext()) {
          ++o.rows;
          for (int i = 0; i < fields; ++i) cell = rs->field(i);
          o.quantity += rs->field(report.quantityColumn).toReal();
        }
        return o;
      });
  vq::setDialogs(nullptr);
  vq::resetState();
}
