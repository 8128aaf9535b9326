/*
 * Runs a component and its baseline alternately, `repeat` rounds each, and prints each side's
 * median time, their ratio against the target, and whether the last round of both sides read the
 * same rows and quantity.
 */
#include "bench/compare.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  // Picks the upper middle on an even count: sorted times 10, 12, 15, 20 give 15.
  return v[v.size() / 2];
}

}  // namespace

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
    // A side's own non-negative ms wins; otherwise the wall time around its call is used, set-up
    // and tidying included.
    a.push_back(oa.ms >= 0 ? oa.ms : std::chrono::duration<double, std::milli>(t1 - t0).count());
    b.push_back(ob.ms >= 0 ? ob.ms : std::chrono::duration<double, std::milli>(t2 - t1).count());
  }
  double ratio = median(a) / median(b);
  std::printf("%-28s component %9.1f ms   baseline %9.1f ms   ratio %.2f (target <= %.2f) %s\n", name, median(a),
              median(b), ratio, target, ratio <= target ? "ok" : "OVER TARGET");
  std::printf("%-28s rows %lld / %lld, quantity %.0f / %.0f %s\n", "", oa.rows, ob.rows, oa.quantity, ob.quantity,
              (oa.rows == ob.rows && oa.quantity == ob.quantity) ? "(same rows)" : "(ROWS DIFFER)");
}

}  // namespace bench
