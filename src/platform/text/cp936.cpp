#include "platform/text/cp936.h"

#include <iconv.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

namespace text {
namespace {

}  // namespace

namespace detail {
// Code-page code of every code point of the Basic Multilingual Plane (0 = not in the code page),
// generated at build time (cp936_table.cpp).
extern const uint16_t kCodePage[0x10000];
}  // namespace detail

namespace {
using detail::kCodePage;
}  // namespace

char32_t decodeUtf8(std::string_view s, size_t& pos) {
  auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0 || pos + extra >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  char32_t cp = b0 & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = cp << 6 | (b & 0x3F);
  }
  pos += extra + 1;
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int cp936Width(char32_t cp) {
  if (cp < 0x80) return 1;
  if (cp >= 0x10000) return 1;
  return kCodePage[cp] > 0xFF ? 2 : 1;
}

uint32_t collationKey(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  if (cp < 0x10000) {
    uint16_t c = kCodePage[cp];
    if (c != 0) return c;  // code-page codes 0x80 .. 0xFEFE sort after ASCII
  }
  return 0x10000 + cp;
}

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

int DisplayWidth(std::string_view s) {
  int width = 0;
  for (size_t pos = 0; pos < s.size();) width += cp936Width(decodeUtf8(s, pos));
  return width;
}

std::string PadRightBytes(std::string_view s, double width, std::string_view fill) {
  size_t b = s.find_first_not_of(' ');
  size_t e = s.find_last_not_of(' ');
  std::string out = b == std::string_view::npos ? std::string() : std::string(s.substr(b, e - b + 1));
  const long target = std::lround(width);
  long have = DisplayWidth(out);
  if (have >= target || fill.empty()) return out;
  size_t fpos = 0;
  char32_t f = decodeUtf8(fill, fpos);
  const int fw = cp936Width(f);
  while (have + fw <= target) {
    appendUtf8(out, f);
    have += fw;
  }
  return out;
}

std::string MidBytes(std::string_view s, int start, int length) {
  if (start < 1) start = 1;
  const long first = start - 1;                                   // 0-based first byte kept
  const long last = length > 0 ? first + length : LONG_MAX;       // one past the last byte kept
  std::string out;
  long at = 0;
  for (size_t pos = 0; pos < s.size();) {
    size_t begin = pos;
    char32_t cp = decodeUtf8(s, pos);
    long w = cp936Width(cp);
    if (at >= last) break;
    if (at >= first && at + w <= last) out.append(s.substr(begin, pos - begin));
    at += w;
  }
  return out;
}

std::string LeftBytes(std::string_view s, int n) {
  if (n <= 0) return {};
  return MidBytes(s, 1, n);
}

std::string fitBytes(std::string_view s, int n, bool pad) {
  if (n < 0) n = 0;
  std::string out;
  if (isAscii(s)) {
    out.assign(s.substr(0, std::min<size_t>(s.size(), n)));
  } else {
    long at = 0;
    for (size_t pos = 0; pos < s.size();) {
      size_t begin = pos;
      long w = cp936Width(decodeUtf8(s, pos));
      if (at + w > n) break;
      out.append(s.substr(begin, pos - begin));
      at += w;
    }
    if (pad) out.append(static_cast<size_t>(n - at), ' ');
    return out;
  }
  if (pad && out.size() < static_cast<size_t>(n)) out.append(n - out.size(), ' ');
  return out;
}

std::string_view rtrimBlanks(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return s.substr(0, e);
}

int lenWithoutTrailingBlanks(std::string_view s) {
  s = rtrimBlanks(s);
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

namespace {

// The folding comparison from the start of both texts (trailing blanks already removed).
int foldCompare(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[j]);
    if ((ca | cb) < 0x80) {
      uint32_t ka = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
      uint32_t kb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
      if (ka != kb) return ka < kb ? -1 : 1;
      ++i, ++j;
      continue;
    }
    uint32_t ka = collationKey(decodeUtf8(a, i));
    uint32_t kb = collationKey(decodeUtf8(b, j));
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool isContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

int compareCi(std::string_view a, std::string_view b) {
  // Most comparisons in a sort or a join meet equal texts: those need no folding at all.
  if (a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0) return 0;
  a = rtrimBlanks(a);
  b = rtrimBlanks(b);
  // Equal bytes fold to equal keys, so the common prefix decides nothing. Step back to the start
  // of the character the first difference lies in (a byte that does not continue a character in
  // either text), so that both texts are decoded from the same character boundary on.
  const size_t n = std::min(a.size(), b.size());
  size_t p = 0;
  while (p < n && a[p] == b[p]) ++p;
  while (p > 0 && ((p < a.size() && isContinuationByte(a[p])) || (p < b.size() && isContinuationByte(b[p])))) --p;
  return foldCompare(a.substr(p), b.substr(p));
}

}  // namespace text
