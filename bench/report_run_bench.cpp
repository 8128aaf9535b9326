// The order report as a clerk runs it: the dialog loaded, every order field chosen, sizes on,
// then "确定" — timed from the confirm to the last row fetched, against the hand-written
// native query for the same rows.
#include "bench/report_run_bench.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/floor_database.h"
#include "bench/order_report.h"
#include "component/cquery.h"
#include "component/query_state.h"
#include "platform/db/sqlite/extensions.h"
#include "query/report_run.h"
#include "search/frm_search.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Fetches every row of the report, reading every field as text, as an output would.
class FetchingOutput : public vq::ReportOutput {
 public:
  void preview(const vq::ReportRequest& r) override { fetch(r); }
  void excel(const vq::ReportRequest& r) override { fetch(r); }
  void print(const vq::ReportRequest& r) override { fetch(r); }
  long long rows = 0;
  double quantity = 0;

 private:
  void fetch(const vq::ReportRequest& r) {
    auto rs = vq::state().conn().open(r.query);
    int n = rs->fieldCount();
    int q = rs->fieldIndex("数量");
    std::string sink;
    for (; !rs->eof(); rs->moveNext()) {
      ++rows;
      for (int i = 0; i < n; ++i) sink = rs->field(i).toText();
      if (q >= 0) quantity += rs->field(q).toReal();
    }
  }
};

const char* kCaptions[] = {"店铺编号", "店铺名称", "区域", "组别", "经营方式", "地址", "电话", "传真", "联系人", "订单日期",
                           "订货单", "手工单号", "订货类型", "币种", "方式", "备注", "货号", "货品名称", "交货日期", "说明",
                           "颜色编号", "颜色说明", "内长", "数量", "吊牌价", "折扣", "订货价", "订货金额", "不含税价", "不含税金额"};

double runComponent(const std::string& path, long long& rows, double& quantity) {
  vq::resetState();
  vq::cQuery host;
  host.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(path)));
  host.RptType(1);
  host.showWindow(1, "admin");
  vq::frmSearch form;
  form.Form_Load();
  form.ListSelOutPutFileds.clear();
  for (const char* c : kCaptions) form.ListSelOutPutFileds.addItem(c);
  form.chkSizeFields.value = 1;
  FetchingOutput output;
  form.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
  auto t0 = Clock::now();
  form.cmdOk_Click();
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  form.Form_Unload();
  rows = output.rows;
  quantity = output.quantity;
  return ms;
}

// The hand-written native query on `path`; `collation`: the database declares the host collation,
// which the connection then needs, else the connection has no extension at all.
double runNative(const std::string& path, bool collation, long long& rows, double& quantity) {
  OrderReport report = orderReport(10);
  auto t0 = Clock::now();
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (collation) db::sqlite::registerExtensions(db);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, report.nativeSql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "baseline query failed: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
  int n = sqlite3_column_count(stmt);
  std::string sink;
  rows = 0;
  quantity = 0;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    ++rows;
    for (int i = 0; i < n; ++i) {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      sink.assign(p ? p : "");
    }
    quantity += sqlite3_column_double(stmt, report.quantityColumn);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void printRatio(const char* name, double component, double baseline, double target, long long ra, long long rb, double qa,
                double qb) {
  const double ratio = component / baseline;
  std::printf("%-28s component %9.1f ms   baseline %9.1f ms   ratio %.2f (target <= %.2f) %s\n", name, component,
              baseline, ratio, target, ratio <= target ? "ok" : "OVER TARGET");
  std::printf("%-28s rows %lld / %lld, quantity %.0f / %.0f %s\n", "", ra, rb, qa, qb,
              ra == rb && qa == qb ? "(same rows)" : "(ROWS DIFFER)");
}

}  // namespace

void benchReportRun(const std::string& path, int repeat) {
  const std::string floor = ensureFloorDatabase(path);
  std::vector<double> a, b, c;
  long long ra = 0, rb = 0, rc = 0;
  double qa = 0, qb = 0, qc = 0;
  for (int k = 0; k < repeat; ++k) {
    a.push_back(runComponent(path, ra, qa));
    b.push_back(runNative(path, true, rb, qb));
    c.push_back(runNative(floor, false, rc, qc));
  }
  printRatio("order report run (确定)", median(a), median(b), 1.3, ra, rb, qa, qb);
  // Against SQLite doing the same work without emulating anything: what the emulation costs.
  printRatio("report run vs floor", median(a), median(c), 1.25, ra, rc, qa, qc);
}

}  // namespace bench
