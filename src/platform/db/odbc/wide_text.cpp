/*
 * Converts between UTF-8 and UTF-16 code units by hand: nextCodePoint decodes one UTF-8 sequence
 * and appendUtf8 encodes one code point. toWide decodes, then splits code points from 0x10000 up
 * into surrogate pairs; assignUtf8 joins the pairs again and encodes them. Bad input never throws,
 * it becomes U+FFFD.
 */
#include "platform/db/odbc/wide_text.h"

namespace db::odbc {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at s[i]; advances i past it.
char32_t nextCodePoint(std::string_view s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char b = byte(i);
  // The lead byte gives the count of continuation bytes: 0xxxxxxx 0, 110xxxxx 1, 1110xxxx 2,
  // 11110xxx 3; a stray continuation byte or 0xF8 and above gives -1.
  int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra == 0) {
    ++i;
    return b;
  }
  // A bad or truncated lead consumes just one byte, so decoding picks up again at the next byte.
  if (extra < 0 || i + extra >= s.size()) {
    ++i;
    return kReplacement;
  }
  // For E4 B8 AD the mask keeps 4, and the loop builds (4<<12)|(0x38<<6)|0x2D = 0x4E2D.
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  // Overlong forms (C0 80 decodes to 0, below 0x80), values above 0x10FFFF and encoded surrogates
  // all give U+FFFD, with the whole sequence consumed.
  if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
  return c;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

WideString toWide(std::string_view utf8) {
  WideString out;
  // Each sequence of one to three bytes gives one unit and each four-byte one gives two, so the
  // output never outgrows this.
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = nextCodePoint(utf8, i);
    if (c >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
      c -= 0x10000;
      out += static_cast<SQLWCHAR>(0xD800 + (c >> 10));
      out += static_cast<SQLWCHAR>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<SQLWCHAR>(c);
    }
  }
  return out;
}

std::string fromWide(const SQLWCHAR* text, size_t length) {
  std::string out;
  assignUtf8(out, text, length);
  return out;
}

void assignUtf8(std::string& out, const SQLWCHAR* text, size_t length) {
  out.clear();
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < 0x80) {
      out += static_cast<char>(text[i]);
      continue;
    }
    char32_t c = text[i];
    // Only a high surrogate directly followed by a low one is joined; either one alone becomes
    // U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    appendUtf8(out, c);
  }
}

}  // namespace db::odbc
