#pragma once

// Deterministic randomness and calendar arithmetic for the demo data. Nothing here reads the
// clock or uses the standard library's distributions, whose output differs between library
// vendors: the same seed must give the same database everywhere.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace demo::detail {

// splitmix64: small, fast and good enough for sample data.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  Rng(std::uint64_t seed, std::string_view stream) : state_(seed ^ hash(stream)) { next(); }

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform integer in [lo, hi].
  int between(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool percent(int p) { return static_cast<int>(next() % 100) < p; }
  // Amount with two decimals in [lo, hi].
  double money(double lo, double hi) {
    const auto cents = static_cast<long long>((hi - lo) * 100.0);
    return lo + static_cast<double>(static_cast<long long>(next() % static_cast<std::uint64_t>(cents + 1))) / 100.0;
  }
  template <class T>
  const T& pick(const std::vector<T>& items) {
    return items[next() % items.size()];
  }

  static std::uint64_t hash(std::string_view text) {  // FNV-1a
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ULL;
    return h;
  }

 private:
  std::uint64_t state_;
};

// A moment as whole seconds since 2025-01-01 00:00:00, the first day of the demo calendar.
using Moment = long long;
constexpr Moment kDay = 86400;

// Days since 1970-01-01 for a civil date (proleptic Gregorian).
constexpr long long daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

constexpr long long kEpochDays = daysFromCivil(2025, 1, 1);

constexpr Moment moment(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0) {
  return (daysFromCivil(y, m, d) - kEpochDays) * kDay + hh * 3600 + mi * 60 + ss;
}

struct Civil {
  int year, month, day, hour, minute, second;
};

inline Civil civil(Moment t) {
  long long z = t / kDay + kEpochDays + 719468;
  long long secs = t % kDay;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400) + (m <= 2);
  return {y, m, d, static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60)};
}

// The one stored form of a datetime: 'YYYY-MM-DD HH:MM:SS'.
std::string formatMoment(Moment t);

}  // namespace demo::detail
