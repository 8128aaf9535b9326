#include "platform/db/sqlite/extensions.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/sqlite/number_text.h"
#include "platform/text/cp936.h"

namespace db::sqlite {
namespace {

std::string_view textOf(sqlite3_value* v) {
  auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
  return p ? std::string_view(p, sqlite3_value_bytes(v)) : std::string_view();
}

void resultText(sqlite3_context* ctx, const std::string& s) {
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// The text SQL Server gives when it converts the value to char or varchar.
std::string displayText(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return moneyText(sqlite3_value_double(v));
    default: return std::string(textOf(v));
  }
}

int collateCi(void*, int na, const void* a, int nb, const void* b) {
  return text::compareCi(std::string_view(static_cast<const char*>(a), na),
                         std::string_view(static_cast<const char*>(b), nb));
}

// tsql_char(x, n) and tsql_varchar(x, n): char(n) / varchar(n) in code-page bytes.
void fitFunction(sqlite3_context* ctx, int, sqlite3_value** argv, bool pad) {
  int type = sqlite3_value_type(argv[0]);
  if (type == SQLITE_NULL) return sqlite3_result_null(ctx);
  int n = sqlite3_value_int(argv[1]);
  if (type == SQLITE_TEXT) {
    std::string_view s = textOf(argv[0]);
    // The common case, text that already has its width, goes back untouched.
    if (s.size() <= static_cast<size_t>(n) || !pad) {
      int width = text::isAscii(s) ? static_cast<int>(s.size()) : text::DisplayWidth(s);
      if (pad ? width == n : width <= n) return sqlite3_result_value(ctx, argv[0]);
    }
    return resultText(ctx, text::fitBytes(s, n, pad));
  }
  resultText(ctx, text::fitBytes(displayText(argv[0]), n, pad));
}
void charFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) { fitFunction(ctx, argc, argv, true); }
void varcharFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) { fitFunction(ctx, argc, argv, false); }

void lenFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, text::lenWithoutTrailingBlanks(displayText(argv[0])));
}

void datalengthFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_INTEGER: return sqlite3_result_int(ctx, 4);
    case SQLITE_FLOAT: return sqlite3_result_int(ctx, 8);
    default: return sqlite3_result_int(ctx, text::DisplayWidth(textOf(argv[0])));
  }
}

void spaceFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  sqlite3_int64 n = sqlite3_value_int64(argv[0]);
  if (n < 0) return sqlite3_result_null(ctx);
  resultText(ctx, std::string(static_cast<size_t>(std::min<sqlite3_int64>(n, 8000)), ' '));
}

void getdateFunction(sqlite3_context* ctx, int, sqlite3_value**) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  sqlite3_result_text(ctx, buf, -1, SQLITE_TRANSIENT);
}

// SQL Server converts a character operand of an arithmetic operator to a number and fails
// on text that is not one.
bool toNumber(sqlite3_context* ctx, sqlite3_value* v, bool& isInt, std::int64_t& i, double& d) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: isInt = true; i = sqlite3_value_int64(v); return true;
    case SQLITE_FLOAT: isInt = false; d = sqlite3_value_double(v); return true;
    default: break;
  }
  std::string_view s = textOf(v);
  std::string_view t = s;
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (parseNumber(t, isInt, i, d)) return true;
  std::string msg = "Conversion failed when converting the varchar value '" + std::string(s) +
                    "' to data type int.";
  sqlite3_result_error(ctx, msg.c_str(), -1);
  return false;
}

void addFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
  if (ta == SQLITE_NULL || tb == SQLITE_NULL) return sqlite3_result_null(ctx);
  if ((ta == SQLITE_TEXT || ta == SQLITE_BLOB) && (tb == SQLITE_TEXT || tb == SQLITE_BLOB)) {
    std::string s(textOf(argv[0]));
    s += textOf(argv[1]);
    return resultText(ctx, s);
  }
  bool ia, ib;
  std::int64_t xa = 0, xb = 0;
  double da = 0, dbl = 0;
  if (!toNumber(ctx, argv[0], ia, xa, da) || !toNumber(ctx, argv[1], ib, xb, dbl)) return;
  if (ia && ib) {
    std::int64_t r;
    if (__builtin_add_overflow(xa, xb, &r))
      return sqlite3_result_error(ctx, "Arithmetic overflow error converting expression to data type int.", -1);
    return sqlite3_result_int64(ctx, r);
  }
  sqlite3_result_double(ctx, (ia ? static_cast<double>(xa) : da) + (ib ? static_cast<double>(xb) : dbl));
}

void divFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  bool ia, ib;
  std::int64_t xa = 0, xb = 0;
  double da = 0, dbl = 0;
  if (!toNumber(ctx, argv[0], ia, xa, da) || !toNumber(ctx, argv[1], ib, xb, dbl)) return;
  if (ib ? xb == 0 : dbl == 0.0) return sqlite3_result_error(ctx, "Divide by zero error encountered.", -1);
  if (ia && ib) return sqlite3_result_int64(ctx, xa / xb);  // integer division truncates, as on the server
  sqlite3_result_double(ctx, (ia ? static_cast<double>(xa) : da) / (ib ? static_cast<double>(xb) : dbl));
}

// tsql_numeric(x, p, s): CONVERT(Numeric(p,s), x). Rounds half away from zero to s decimals and
// fails like the server when the value needs more than p - s integer digits.
void numericFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  bool isInt;
  std::int64_t i = 0;
  double d = 0;
  if (!toNumber(ctx, argv[0], isInt, i, d)) return;
  double x = isInt ? static_cast<double>(i) : d;
  int p = sqlite3_value_int(argv[1]), s = sqlite3_value_int(argv[2]);
  static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
                                      1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23,
                                      1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34,
                                      1e35, 1e36, 1e37, 1e38};
  if (p < 1 || p > 38 || s < 0 || s > p)
    return sqlite3_result_error(ctx, "The size associated with an expression of type numeric is out of range.", -1);
  double scale = kPow10[s];
  double r = std::round(x * scale) / scale;
  // From 16 integer digits on, a double cannot tell the largest value that fits (decimal(18,2)'s
  // 9999999999999999.99) from the first that does not: only a clearly larger value overflows.
  const bool overflow = p - s >= 16 ? std::fabs(r) > kPow10[p - s] : std::fabs(r) >= kPow10[p - s];
  if (overflow)
    return sqlite3_result_error(ctx, "Arithmetic overflow error converting numeric to data type numeric.", -1);
  sqlite3_result_double(ctx, r);
}

void rightFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  sqlite3_int64 n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_error(ctx, "Invalid length parameter passed to the right function.", -1);
  std::string s = displayText(argv[0]);
  // Walk back n characters from the end.
  size_t pos = s.size();
  for (sqlite3_int64 k = 0; k < n && pos > 0; ++k) {
    --pos;
    while (pos > 0 && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) --pos;
  }
  resultText(ctx, s.substr(pos));
}

// Characters of a text as the server counts them for LEFT and SUBSTRING: whole UTF-8
// characters, so no cut ever leaves half a double-byte character.
std::vector<size_t> characterStarts(std::string_view s) {
  std::vector<size_t> starts;
  for (size_t pos = 0; pos < s.size();) {
    starts.push_back(pos);
    text::decodeUtf8(s, pos);
  }
  return starts;
}

// The characters from `first` (1 = the first) up to `last`, both clipped to the text.
std::string characterRange(std::string_view s, sqlite3_int64 first, sqlite3_int64 last) {
  if (last < first) return {};
  std::vector<size_t> starts = characterStarts(s);
  const auto count = static_cast<sqlite3_int64>(starts.size());
  first = std::max<sqlite3_int64>(first, 1);
  last = std::min(last, count);
  if (first > last) return {};
  size_t from = starts[static_cast<size_t>(first - 1)];
  size_t to = last == count ? s.size() : starts[static_cast<size_t>(last)];
  return std::string(s.substr(from, to - from));
}

constexpr const char* kBadLength = "Invalid length parameter passed to the LEFT or SUBSTRING function.";

// tsql_left(x, n): LEFT; a negative length fails as on the server.
void leftFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  sqlite3_int64 n = sqlite3_value_int64(argv[1]);
  if (n < 0) return sqlite3_result_error(ctx, kBadLength, -1);
  resultText(ctx, characterRange(textOf(argv[0]), 1, n));
}

// tsql_substring(x, start, length): SUBSTRING; a start before the first character still
// counts those positions, as on the server.
void substringFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  for (int k = 0; k < 3; ++k)
    if (sqlite3_value_type(argv[k]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  sqlite3_int64 start = sqlite3_value_int64(argv[1]), length = sqlite3_value_int64(argv[2]);
  if (length < 0) return sqlite3_result_error(ctx, kBadLength, -1);
  if (length == 0) return resultText(ctx, "");
  sqlite3_int64 last = length > INT64_MAX - start ? INT64_MAX : start + length - 1;
  resultText(ctx, characterRange(textOf(argv[0]), start, last));
}

// tsql_number(x): a text meeting a number in a comparison is converted to a number, as the
// server's type precedence does; text that is not a number fails as there.
void numberFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  bool isInt;
  std::int64_t i = 0;
  double d = 0;
  if (!toNumber(ctx, argv[0], isInt, i, d)) return;
  if (isInt) return sqlite3_result_int64(ctx, i);
  sqlite3_result_double(ctx, d);
}

// One element of a LIKE pattern matched against one character: `at` points just after '['.
// Returns whether it matches and moves `at` past the closing ']'; a '[' without one is literal.
bool matchesClass(std::string_view pattern, size_t& at, char32_t c) {
  size_t pos = at;
  bool negated = pos < pattern.size() && pattern[pos] == '^';
  if (negated) ++pos;
  bool found = false;
  bool first = true;
  const uint32_t key = text::collationKey(c);
  while (pos < pattern.size() && (pattern[pos] != ']' || first)) {
    first = false;
    char32_t low = text::decodeUtf8(pattern, pos);
    char32_t high = low;
    if (pos + 1 < pattern.size() && pattern[pos] == '-' && pattern[pos + 1] != ']') {
      ++pos;
      high = text::decodeUtf8(pattern, pos);
    }
    if (text::collationKey(low) <= key && key <= text::collationKey(high)) found = true;
  }
  at = pos + 1;  // the caller made sure a ']' closes the class
  return found != negated;
}

// The server's LIKE: % any run, _ any one character, [abc], [a-c] and [^…] classes; letters
// compare without regard to case, as the host collation does.
bool likeMatches(std::string_view value, std::string_view pattern) {
  size_t v = 0, p = 0;
  size_t starP = std::string_view::npos, starV = 0;
  while (v < value.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      starP = ++p;
      starV = v;
      continue;
    }
    size_t nextV = v;
    char32_t c = text::decodeUtf8(value, nextV);
    bool matched = false;
    if (p < pattern.size()) {
      size_t nextP = p;
      if (pattern[p] == '_') {
        ++nextP;
        matched = true;
      } else if (pattern[p] == '[' && pattern.find(']', p + 2) != std::string_view::npos) {
        nextP = p + 1;
        matched = matchesClass(pattern, nextP, c);
      } else {  // a plain character, an unclosed '[' among them
        char32_t want = text::decodeUtf8(pattern, nextP);
        matched = text::collationKey(want) == text::collationKey(c);
      }
      if (matched) {
        p = nextP;
        v = nextV;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    // Let the last % take one more character and try again from there.
    p = starP;
    text::decodeUtf8(value, starV);
    v = starV;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
    return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, likeMatches(textOf(argv[0]), textOf(argv[1])) ? 1 : 0);
}

// tsql_fixed(x, s): the text of a numeric(p,s) value, with exactly s decimals ("3.00").
void fixedFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
  int scale = std::clamp(sqlite3_value_int(argv[1]), 0, 38);
  char buffer[400];  // the largest double has 309 digits
  std::snprintf(buffer, sizeof buffer, "%.*f", scale, sqlite3_value_double(argv[0]));
  std::string out = buffer;
  if (out.rfind("-0", 0) == 0 && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);  // no "-0.00"
  resultText(ctx, out);
}

struct Function {
  const char* name;
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
  bool deterministic;
};

constexpr Function kFunctions[] = {
    {"tsql_char", 2, charFunction, true},
    {"tsql_varchar", 2, varcharFunction, true},
    {"len", 1, lenFunction, true},
    {"datalength", 1, datalengthFunction, true},
    {"space", 1, spaceFunction, true},
    {"getdate", 0, getdateFunction, false},
    {"tsql_add", 2, addFunction, true},
    {"tsql_div", 2, divFunction, true},
    {"tsql_numeric", 3, numericFunction, true},
    {"tsql_right", 2, rightFunction, true},
    {"tsql_left", 2, leftFunction, true},
    {"tsql_substring", 3, substringFunction, true},
    {"tsql_number", 1, numberFunction, true},
    {"tsql_like", 2, likeFunction, true},
    {"tsql_fixed", 2, fixedFunction, true},
};

}  // namespace

void registerExtensions(sqlite3* handle) {
  sqlite3_create_collation_v2(handle, "TSQL_CI", SQLITE_UTF8, nullptr, collateCi, nullptr);
  // The Bloom filters SQLite puts in front of a join lookup hash the key's bytes, not its
  // collation: under TSQL_CI they drop the rows whose key differs from its partner's only in
  // letter case or trailing blanks ('sh0001 ' against 'SH0001'). The two planner steps that make
  // and push down such filters are switched off (their bits in SQLite's optimization mask).
  constexpr int kBloomFilter = 0x00080000, kBloomPulldown = 0x00100000;
  sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, handle, kBloomFilter | kBloomPulldown);
  for (const Function& f : kFunctions) {
    int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(handle, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
  }
}

}  // namespace db::sqlite
