#pragma once
// The comparison every benchmark prints: both sides run alternately, the medians and their ratio.
#include <functional>

namespace bench {

struct Outcome {
  long long rows = 0;
  double quantity = 0;  // the report's quantity total, to show both sides read the same rows
  double ms = -1;       // the side's own measure of its time, when it leaves out set-up or tidying
};

// Runs both sides `repeat` times, alternating, and prints the median of each, their ratio
// against `target`, and whether both sides read the same rows.
void compare(const char* name, int repeat, double target, const std::function<Outcome()>& component,
             const std::function<Outcome()>& baseline);

}  // namespace bench
