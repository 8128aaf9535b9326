// Velquist benchmarks. Each one measures the component's path against a baseline measured in
// the same run and prints the ratio: bare times depend on the machine, ratios much less.
//
//   velquist_bench [--db FILE] [--scale N] [--repeat N] [--only order|report|sales|finance|dialog|preview|excel|print|serve] [--trace]
//
// order:  the order report on --db (default var/bench-scale20.db, at least a million order
//         detail rows) against a hand-written native query; then against the same query on the
//         floor copy (…floor.db: text normalised, BINARY collation, no extension functions).
// report: the same order report as a clerk runs it, from "确定" to the last row fetched, against
//         both baselines; and from "确定" to the last row written as `velquist report --output
//         tsv` writes it, against the floor's rows written into a file.
// sales:  retail sales (type 21), the slowest shop-document or price report on --db, as the
//         head office runs it, from "确定" to the last row fetched, against a native query.
// finance: payments received (type 27), the slowest finance or master-data report on --db,
//         every field chosen, from "确定" to the last row fetched, against a native query.
// dialog: loading the order-report query dialog on var/bench-dialog.db (100,000 goods, 5,000
//         shops) against running its pick-list statements alone; --trace also lists the
//         statements the load runs, slowest first.
// preview: a million-row preview, from the result to the first painted frame, against fetching
//         the same rows alone.
// excel:  the order report with sizes exported as a workbook against a plain libxlsxwriter
//         program writing the same cells, and the peak memory of both.
// wizard: the packing-list wizard's statistics on --db against its extraction and result
//         statements run alone.
// serve:  the order report with sizes through unixODBC, FreeTDS and velquist serve against the
//         same report on the embedded backend.
// print:  the printed report of 100,000 records laid out and written to PDF (var/bench-print.db)
//         against a plain QPainter program drawing the same lines on as many pages.
// The databases are made by the demo generator when they are missing.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/compare.h"
#include "bench/dialog_load.h"
#include "bench/finance_report_bench.h"
#include "bench/floor_database.h"
#include "bench/report_confirm.h"
#include "bench/report_run_bench.h"
#include "bench/shop_sales_bench.h"

// In preview_bench.cpp: a million-row preview against fetching the same rows alone.
void benchPreview(const std::string& databasePath);
// In preview_bench.cpp: the preview's memory, measured in a process of its own.
int previewMemoryChild(const std::string& databasePath);
// In excel_bench.cpp: the order report's workbook against plain libxlsxwriter, and peak memory.
void benchExcel(const std::string& databasePath, int repeat);
// In print_bench.cpp: the printed report to PDF against plain QPainter drawing.
void benchPrint(int repeat);
// In wizard_bench.cpp: the packing-list statistics against their statements alone.
void benchWizard(const std::string& databasePath, int repeat);
// In serve_bench.cpp: the order report through FreeTDS and velquist serve against the embedded backend.
void benchServe(const std::string& databasePath, int repeat);
#include "bench/order_report.h"
#include "demo/generator.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite/extensions.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::Outcome;
using bench::compare;
using bench::readNative;

Outcome runComponent(const std::string& path, const std::string& tsql, int quantityColumn) {
  auto conn = db::openSqlite(path);
  return bench::readThrough(*conn, tsql, quantityColumn);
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

void orderBench(const std::string& path, int repeat) {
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
          [&] { return readNative(path, report.nativeSql, report.quantityColumn); });
  const std::string floor = bench::ensureFloorDatabase(path);
  compare("order statement vs floor", repeat, 1.25,
          [&] { return runComponent(path, report.tsql, report.quantityColumn); },
          [&] { return readNative(floor, report.nativeSql, report.quantityColumn, false); });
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
  compare("order dialog load", repeat, 1.2, [&] { return outcome(bench::loadOrderDialog(path)); },
          [&] { return outcome(bench::runStatements(path, statements)); });
}

}  // namespace

int main(int argc, char** argv) {
  // The preview bench's own process for measuring memory (not for use by hand).
  if (argc == 3 && !std::strcmp(argv[1], "--preview-memory")) return previewMemoryChild(argv[2]);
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
      std::fprintf(stderr, "usage: velquist_bench [--db FILE] [--scale N] [--repeat N] [--only order|report|sales|finance|dialog|preview|excel|print|wizard|serve] [--trace]\n");
      return 2;
    }
  }
  if (!only.empty() && only != "order" && only != "report" && only != "sales" && only != "finance" && only != "dialog" &&
      only != "preview" && only != "excel" && only != "print" && only != "wizard" && only != "serve") {
    std::fprintf(stderr, "velquist_bench: unknown bench '%s' (order, report, sales, finance, dialog, preview, excel, print, wizard or serve)\n", only.c_str());
    return 2;
  }
  try {
    if (only != "dialog" && only != "print") {  // order, report, sales, finance, preview and serve share the database at `path`
      demo::Options o;
      o.scale = scale;
      ensureDatabase(path, o);
    }
    if (only.empty() || only == "order") orderBench(path, repeat);
    if (only.empty() || only == "report") bench::benchReportRun(path, repeat);
    if (only.empty() || only == "sales") bench::benchShopSales(path, repeat);
    if (only.empty() || only == "finance") bench::benchFinanceReport(path, repeat);
    if (only.empty() || only == "dialog") dialogBench(repeat, trace);
    if (only.empty() || only == "preview") benchPreview(path);
    if (only.empty() || only == "excel") benchExcel(path, repeat);
    if (only.empty() || only == "print") benchPrint(repeat);
    if (only.empty() || only == "wizard") benchWizard(path, repeat);
    if (only.empty() || only == "serve") benchServe(path, repeat);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velquist_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
