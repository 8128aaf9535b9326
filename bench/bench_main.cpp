// Velquist benchmarks. Each one measures the component's path against a baseline measured in
// the same run and prints the ratio: bare times depend on the machine, ratios much less.
//
//   velquist_bench [--db FILE] [--scale N] [--repeat N] [--only order|report|dialog|preview] [--trace]
//
// order:  the order report on --db (default var/bench-scale20.db, at least a million order
//         detail rows) against a hand-written native query.
// report: the same order report as a clerk runs it, from "确定" to the last row fetched.
// dialog: loading the order-report query dialog on var/bench-dialog.db (100,000 goods, 5,000
//         shops) against running its pick-list statements alone; --trace also lists the
//         statements the load runs, slowest first.
// preview: a million-row preview, from the result to the first painted frame, against fetching
//         the same rows alone.
// The databases are made by the demo generator when they are missing.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/dialog_load.h"
#include "bench/report_run_bench.h"

// In preview_bench.cpp: a million-row preview against fetching the same rows alone.
void benchPreview(const std::string& databasePath);
#include "bench/order_report.h"
#include "demo/generator.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite/extensions.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Outcome {
  long long rows = 0;
  double quantity = 0;  // the report's quantity total, to show both sides read the same rows
  double ms = -1;       // the side's own measure of its time, when it leaves out set-up or tidying
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs both sides `repeat` times, alternating, and reports the median of each.
void compare(const char* name, int repeat, double target, const std::function<Outcome()>& component,
             const std::function<Outcome()>& baseline) {
  std::vector<double> a, b;
  Outcome oa, ob;
  for (int k = 0; k < repeat; ++k) {
    auto t0 = Clock::now();
    oa = component();
    auto t1 = Clock::now();
    ob = baseline();
    auto t2 = Clock::now();
    a.push_back(oa.ms >= 0 ? oa.ms : std::chrono::duration<double, std::milli>(t1 - t0).count());
    b.push_back(ob.ms >= 0 ? ob.ms : std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  double ratio = median(a) / median(b);
  std::printf("%-28s component %9.1f ms   baseline %9.1f ms   ratio %.2f (target <= %.2f) %s\n", name, median(a),
              median(b), ratio, target, ratio <= target ? "ok" : "OVER TARGET");
  std::printf("%-28s rows %lld / %lld, quantity %.0f / %.0f %s\n", "", oa.rows, ob.rows, oa.quantity, ob.quantity,
              (oa.rows == ob.rows && oa.quantity == ob.quantity) ? "(same rows)" : "(ROWS DIFFER)");
}

Outcome runComponent(const std::string& path, const std::string& tsql, int quantityColumn) {
  auto conn = db::openSqlite(path);
  conn->setCommandTimeout(3600);
  auto rs = conn->open(tsql, db::CursorType::ForwardOnly);
  Outcome o;
  int n = rs->fieldCount();
  std::string sink;
  for (; !rs->eof(); rs->moveNext()) {
    ++o.rows;
    for (int i = 0; i < n; ++i) sink = rs->field(i).toText();
    o.quantity += rs->field(quantityColumn).toReal();
  }
  return o;
}

Outcome runNative(const std::string& path, const std::string& sql, int quantityColumn) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  db::sqlite::registerExtensions(db);  // the schema's collation
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "baseline query failed: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
  Outcome o;
  int n = sqlite3_column_count(stmt);
  std::string sink;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    ++o.rows;
    for (int i = 0; i < n; ++i) {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      sink.assign(p ? p : "");
    }
    o.quantity += sqlite3_column_double(stmt, quantityColumn);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return o;
}

// Makes the demo database at `path` unless it exists.
void ensureDatabase(const std::string& path, const demo::Options& o) {
  if (std::filesystem::exists(path)) return;
  std::printf("generating %s at scale %d%s ...\n", path.c_str(), o.scale,
              o.goods ? (", " + std::to_string(o.goods) + " goods, " + std::to_string(o.shops) + " shops").c_str() : "");
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::filesystem::create_directories(parent.empty() ? std::filesystem::path(".") : parent);
  auto t0 = Clock::now();
  demo::generate(path, o);
  std::printf("generated in %.1f s\n", std::chrono::duration<double>(Clock::now() - t0).count());
}

void orderBench(const std::string& path, int scale, int repeat) {
  demo::Options o;
  o.scale = scale;
  ensureDatabase(path, o);
  {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    db::sqlite::registerExtensions(db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM OrderDetail", -1, &s, nullptr);
    sqlite3_step(s);
    std::printf("database %s: %lld order detail rows\n", path.c_str(), sqlite3_column_int64(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
  }

  bench::OrderReport report = bench::orderReport(10);
  compare("order report with sizes", repeat, 1.3,
          [&] { return runComponent(path, report.tsql, report.quantityColumn); },
          [&] { return runNative(path, report.nativeSql, report.quantityColumn); });
}

// The dialog's pick lists against the same statements alone; "quantity" is the bytes of the entries.
void dialogBench(int repeat, bool trace) {
  const std::string path = "var/bench-dialog.db";
  demo::Options o;
  o.goods = 100000;
  o.shops = 5000;
  ensureDatabase(path, o);
  const std::vector<std::string> statements = bench::orderDialogListStatements(path);
  std::printf("database %s: %zu pick-list statements\n", path.c_str(), statements.size());
  if (trace) bench::traceOrderDialog(path);
  auto outcome = [](const bench::DialogLoad& d) { return Outcome{d.rows, static_cast<double>(d.bytes), d.ms}; };
  compare("order dialog load", repeat, 1.5, [&] { return outcome(bench::loadOrderDialog(path)); },
          [&] { return outcome(bench::runStatements(path, statements)); });
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = "var/bench-scale20.db", only;
  int scale = 20, repeat = 3;
  bool trace = false;
  for (int k = 1; k < argc; ++k) {
    if (!std::strcmp(argv[k], "--db") && k + 1 < argc) path = argv[++k];
    else if (!std::strcmp(argv[k], "--scale") && k + 1 < argc) scale = std::atoi(argv[++k]);
    else if (!std::strcmp(argv[k], "--repeat") && k + 1 < argc) repeat = std::max(1, std::atoi(argv[++k]));
    else if (!std::strcmp(argv[k], "--only") && k + 1 < argc) only = argv[++k];
    else if (!std::strcmp(argv[k], "--trace")) trace = true;
    else {
      std::fprintf(stderr, "usage: velquist_bench [--db FILE] [--scale N] [--repeat N] [--only order|report|dialog|preview] [--trace]\n");
      return 2;
    }
  }
  if (!only.empty() && only != "order" && only != "report" && only != "dialog" && only != "preview") {
    std::fprintf(stderr, "velquist_bench: unknown bench '%s' (order, report, dialog or preview)\n", only.c_str());
    return 2;
  }
  if (only.empty() || only == "order") orderBench(path, scale, repeat);
  if (only.empty() || only == "report") bench::benchReportRun(path, repeat);
  if (only.empty() || only == "dialog") dialogBench(repeat, trace);
  if (only.empty() || only == "preview") benchPreview(path);
  return 0;
}
