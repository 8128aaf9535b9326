// The order report as a clerk runs it: the dialog loaded, every order field chosen, sizes on,
// then "确定" — timed from the confirm to the last row fetched, against the hand-written
// native query for the same rows; and to the last row written into a file, against the floor
// copy's rows written the same way.
#include "bench/report_run_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/floor_database.h"
#include "bench/order_report.h"
#include "bench/report_confirm.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

const std::vector<const char*> kCaptions = {"店铺编号", "店铺名称", "区域", "组别", "经营方式", "地址", "电话", "传真", "联系人", "订单日期",
                           "订货单", "手工单号", "订货类型", "币种", "方式", "备注", "货号", "货品名称", "交货日期", "说明",
                           "颜色编号", "颜色说明", "内长", "数量", "吊牌价", "折扣", "订货价", "订货金额", "不含税价", "不含税金额"};

double runComponent(const std::string& path, long long& rows, double& quantity) {
  const Outcome o = confirmReport(path, 1, kCaptions, 1, "数量");
  rows = o.rows;
  quantity = o.quantity;
  return o.ms;
}

// The hand-written native query on `path`, with or without the host collation (the floor copy).
double runNative(const std::string& path, bool collation, long long& rows, double& quantity) {
  OrderReport report = orderReport(10);
  auto t0 = Clock::now();
  const Outcome o = readNative(path, report.nativeSql, report.quantityColumn, collation);
  rows = o.rows;
  quantity = o.quantity;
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
  std::vector<double> a, b, c, w, f;
  long long ra = 0, rb = 0, rc = 0, rw = 0, rf = 0;
  double qa = 0, qb = 0, qc = 0, qw = 0, qf = 0;
  const std::string written = path + ".report.tsv", floorWritten = path + ".floor.tsv";
  for (int k = 0; k < repeat; ++k) {
    a.push_back(runComponent(path, ra, qa));
    b.push_back(runNative(path, true, rb, qb));
    c.push_back(runNative(floor, false, rc, qc));
    // "确定" to the last row written, as `velquist report --output tsv` writes it, against the
    // floor's rows written as tab-separated lines into a file as well.
    const Outcome ow = confirmReportWritten(path, 1, kCaptions, 1, "数量", written);
    w.push_back(ow.ms), rw = ow.rows, qw = ow.quantity;
    const OrderReport report = orderReport(10);
    auto t0 = Clock::now();
    const Outcome of = writeNative(floor, report.nativeSql, report.quantityColumn, floorWritten, false);
    f.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count()), rf = of.rows, qf = of.quantity;
  }
  std::remove(written.c_str());
  std::remove(floorWritten.c_str());
  printRatio("order report run (确定)", median(a), median(b), 1.3, ra, rb, qa, qb);
  // Against SQLite doing the same work without emulating anything: what the emulation costs.
  printRatio("report run vs floor", median(a), median(c), 1.25, ra, rc, qa, qc);
  printRatio("report written vs floor", median(w), median(f), 1.25, rw, rf, qw, qf);
}

}  // namespace bench
