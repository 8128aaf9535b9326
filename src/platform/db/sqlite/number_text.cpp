/*
 * Converts between numbers and the text the server uses for them. moneyText rounds to cents and
 * prints two decimals. parseNumber checks a strict numeric grammar first, then yields either a
 * 64-bit integer or a double. plainNumber prints the shortest fixed-notation text that reads back
 * to the same double. The functions share no state.
 */
#include "platform/db/sqlite/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace db::sqlite {

std::string moneyText(double value) {
  char buf[64];
  // Rounds to cents before printing, so printf never rounds a third decimal itself: 1.234 becomes
  // 123.4 cents, rounds to 123 and prints "1.23"; -0.004 rounds to -0.0, which the next line turns
  // into 0.
  double r = std::round(value * 100.0) / 100.0;
  if (r == 0) r = 0;  // no "-0.00"
  std::snprintf(buf, sizeof buf, "%.2f", r);
  return buf;
}

bool parseNumber(std::string_view t, bool& isInteger, std::int64_t& integer, double& real) {
  if (t.empty()) return false;
  size_t i = 0;
  if (t[i] == '-' || t[i] == '+') ++i;
  size_t digits = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  bool fraction = false;
  if (i < t.size() && t[i] == '.') {
    fraction = true;
    ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  bool exponent = false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    exponent = true;
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    size_t e = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++e;
    if (e == 0) return false;
  }
  if (i != t.size()) return false;
  // Text with no point and no exponent is tried as an int64; from_chars refuses a leading '+',
  // hence the strip. 9223372036854775808 overflows, fails here and falls through to strtod as a
  // double.
  if (!fraction && !exponent) {
    std::string_view u = t;
    if (!u.empty() && u[0] == '+') u.remove_prefix(1);
    auto [p, ec] = std::from_chars(u.data(), u.data() + u.size(), integer);
    if (ec == std::errc() && p == u.data() + u.size()) {
      isInteger = true;
      return true;
    }
  }
  isInteger = false;
  // strtod needs a terminated string, so the view is copied; the grammar already matched, so
  // strtod reads the whole text.
  real = std::strtod(std::string(t).c_str(), nullptr);
  return true;
}

std::string plainNumber(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  if (value == 0) return "0";
  // Shortest text that reads back to the same double, then spelled out without an exponent.
  char buf[64];
  // A value whose fixed form does not fit the buffer, such as 1e300, makes to_chars fail and falls
  // back to %.17g.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) {
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
  }
  return std::string(buf, end);
}

}  // namespace db::sqlite
