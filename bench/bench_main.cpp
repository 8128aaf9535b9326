// Velquist benchmarks. Each one measures the component's path against a baseline measured in
// the same run and prints the ratio: bare times depend on the machine, ratios much less.
//
//   velquist_bench [--db FILE] [--scale N] [--repeat N]
//
// The database (default var/bench-scale20.db, at least a million order detail rows) is made by
// the demo generator when it is missing.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/order_report.h"
#include "demo/generator.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite/extensions.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Outcome {
  long long rows = 0;
  double quantity = 0;  // the report's quantity total, to show both sides read the same rows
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
    a.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    b.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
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

}  // namespace

int main(int argc, char** argv) {
  std::string path = "var/bench-scale20.db";
  int scale = 20, repeat = 3;
  for (int k = 1; k < argc; ++k) {
    if (!std::strcmp(argv[k], "--db") && k + 1 < argc) path = argv[++k];
    else if (!std::strcmp(argv[k], "--scale") && k + 1 < argc) scale = std::atoi(argv[++k]);
    else if (!std::strcmp(argv[k], "--repeat") && k + 1 < argc) repeat = std::max(1, std::atoi(argv[++k]));
    else {
      std::fprintf(stderr, "usage: velquist_bench [--db FILE] [--scale N] [--repeat N]\n");
      return 2;
    }
  }
  if (!std::filesystem::exists(path)) {
    std::printf("generating %s at scale %d ...\n", path.c_str(), scale);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                            ? std::filesystem::path(".")
                                            : std::filesystem::path(path).parent_path());
    demo::Options o;
    o.scale = scale;
    demo::generate(path, o);
  }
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
  return 0;
}
