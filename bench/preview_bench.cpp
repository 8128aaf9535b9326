// The preview on a million rows: loading the preview model and drawing the window's first
// frame, against fetching the same rows into a plain vector through the same connection.
#include <QApplication>
#include <QPixmap>
#include <QTableView>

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

// The component as a host sets it up for a preview: an application for the windows, dialogs
// that only record, and a connection on the database as the component's own.
struct PreviewSession {
  explicit PreviewSession(const std::string& dbPath) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::ensureApplication();
    vq::setDialogs(&quiet);
    vq::resetState();
    conn = std::shared_ptr<db::Connection>(db::openSqlite(dbPath));
    conn->setCommandTimeout(3600);
    vq::state().Conn = vq::state().Conn2 = conn;
  }
  ~PreviewSession() {
    vq::setDialogs(nullptr);
    vq::resetState();
  }
  PreviewSession(const PreviewSession&) = delete;
  PreviewSession& operator=(const PreviewSession&) = delete;

  vq::RecordingDialogs quiet;
  std::shared_ptr<db::Connection> conn;
};

// The order report with sizes in the preview window, as the report run prepares it.
const vq::ReportRequest& orderReportRequest(int& chosenFields) {
  static const bench::OrderReport report = bench::orderReport(10);
  static const vq::ReportRequest request{report.tsql, true, 1, 10, "订货单"};
  chosenFields = report.chosenFields;
  return request;
}

// The preview window loaded with the order report in a new process of this program (see
// previewMemoryChild): the growth of its peak resident memory over what it held before, in
// bytes per data row, or a negative number when the system does not tell. A process of its own,
// started afresh rather than forked: a fork of a process whose painting already started Qt's
// worker threads waits forever for threads the copy does not have.
double previewBytesPerRow(const std::string& dbPath) {
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    ::dup2(pipe[1], STDOUT_FILENO);
    ::close(pipe[0]);
    ::close(pipe[1]);
    ::execl("/proc/self/exe", "velquist_bench", "--preview-memory", dbPath.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(pipe[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty()) return -1;
  return std::atof(answer.c_str());
}

}  // namespace

void benchPreview(const std::string& dbPath) {
  PreviewSession session(dbPath);
  const std::shared_ptr<db::Connection>& conn = session.conn;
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
  int reportFields = 0;
  const vq::ReportRequest& request = orderReportRequest(reportFields);
  const double perRow = previewBytesPerRow(dbPath);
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
}

// The process previewBytesPerRow starts: the order report's preview on `dbPath`, then the growth
// of the peak resident memory per data row on standard output. 0 on success.
int previewMemoryChild(const std::string& dbPath) {
  PreviewSession session(dbPath);
  int chosenFields = 0;
  const vq::ReportRequest& request = orderReportRequest(chosenFields);
  std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
  if (!clear || std::fputs("5", clear) < 0 || std::fclose(clear) != 0) return 1;  // resets the peak to the present
  const long before = statusKb("VmRSS");
  ui::PreviewWindow window;
  window.prepare(request, chosenFields);
  window.screenshot(QSize(1280, 800));
  const long peak = statusKb("VmHWM");
  const auto rows = window.form().GrdPreview.dataRowCount();
  if (before <= 0 || peak <= 0 || rows == 0) return 1;
  std::printf("%.1f\n", (peak - before) * 1024.0 / static_cast<double>(rows));
  return 0;
}
