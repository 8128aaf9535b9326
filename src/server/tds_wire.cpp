/*
 * Encodes and decodes the values of the TDS wire format: Writer and Reader put and take
 * little-endian integers and UTF-16 text, and on top of them writeTypeInfo/writeValue and
 * readTypeInfo/readValue move column types and values between db::Value and their wire bytes. Text
 * moves among UTF-8 (the backend's), UTF-16LE (the N types) and CP936 (the narrow types), the last
 * through per-thread iconv converters. Datetimes pass through a day number counted from 1900-01-01
 * plus ticks of 1/300 second, from which date, datetime2 and time are derived. A value a type
 * cannot hold, or bytes that break the format, end in a WireError.
 */
#include "server/tds_wire.h"

#include <iconv.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace server {
namespace {

// Encodes one code point as 1 to 4 UTF-8 bytes, the count chosen by its range; e.g. U+20AC (below
// 0x10000) gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// One code point of UTF-8 at `pos`; a malformed byte reads as U+FFFD and moves one byte on.
char32_t nextUtf8(std::string_view s, size_t& pos) {
  auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) return ++pos, b0;
  // The lead byte sets how many continuation bytes follow: 0xF0 and up three, 0xE0 two, 0xC0 one;
  // 0x80..0xBF is a stray continuation byte (-1).
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  // A sequence cut short by the end of the string also yields U+FFFD.
  if (extra < 0 || pos + extra >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  // 0x3F >> extra keeps the lead byte's payload bits; for a three-byte lead (extra 2) the mask is
  // 0x0F.
  char32_t cp = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto b = static_cast<unsigned char>(s[pos + k]);
    // On a bad continuation byte only the lead is skipped, so the next call starts again at the
    // byte that broke the sequence.
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = cp << 6 | (b & 0x3F);
  }
  pos += extra + 1;
  return cp;
}

// A converter per thread and direction: sessions convert text on their own threads.
std::string convert(const char* to, const char* from, std::string_view in, bool toCp936) {
  // Both converters open on a thread's first call; a failed iconv_open leaves (iconv_t)-1, which
  // is checked below per direction and skipped by the destructor.
  struct Converters {
    iconv_t toCp = iconv_open("CP936", "UTF-8");
    iconv_t fromCp = iconv_open("UTF-8", "CP936");
    ~Converters() {
      if (toCp != reinterpret_cast<iconv_t>(-1)) iconv_close(toCp);
      if (fromCp != reinterpret_cast<iconv_t>(-1)) iconv_close(fromCp);
    }
  };
  thread_local Converters converters;
  // `to` and `from` only name the pair in the error message; the direction itself comes from
  // toCp936.
  iconv_t cd = toCp936 ? converters.toCp : converters.fromCp;
  if (cd == reinterpret_cast<iconv_t>(-1)) throw WireError(std::string("no converter from ") + from + " to " + to);
  // Resets the converter's shift state, since the same converter is reused by every call on this
  // thread.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  // Twice the input plus a little is only a first guess; on E2BIG the buffer doubles and
  // conversion resumes where the output stopped.
  out.resize(in.size() * 2 + 8);
  char* inp = const_cast<char*>(in.data());
  size_t inLeft = in.size();
  char* outp = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    // Any return other than -1 means all remaining input was converted, so the loop ends.
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = out.size() - outLeft;
      out.resize(out.size() * 2);
      outp = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    // A character the other side cannot hold becomes '?', as the server stores it.
    if (outLeft == 0) {
      // Makes room for the '?' when the failure came with the buffer exactly full.
      size_t used = out.size();
      out.resize(out.size() * 2);
      outp = out.data() + used;
      outLeft = out.size() - used;
    }
    *outp++ = '?';
    --outLeft;
    size_t skip = 1;
    // Skips the character that failed: toward CP936 one whole UTF-8 code point as nextUtf8
    // measures it; from CP936 two bytes when the byte is 0x81 or above (the lead of a two-byte
    // character), otherwise one.
    if (toCp936) {
      size_t pos = 0;
      nextUtf8(std::string_view(inp, inLeft), pos);
      skip = pos;
    } else if (inLeft >= 2 && static_cast<unsigned char>(*inp) >= 0x81) {
      skip = 2;
    }
    inp += skip;
    inLeft -= skip;
  }
  // Cuts the unused tail of the buffer so only converted bytes remain.
  out.resize(out.size() - outLeft);
  return out;
}

// Writes the low `bytes` bytes of the magnitude, least significant first.
void putDecimalMagnitude(Writer& w, unsigned __int128 magnitude, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    w.u8(static_cast<uint8_t>(magnitude & 0xFF));
    magnitude >>= 8;
  }
}

// Magnitude bytes for a decimal precision: up to 9 digits 4 bytes, up to 19 8 bytes, up to 28 12
// bytes, else 16; e.g. precision 18 gives 8.
int decimalBytes(int precision) { return precision <= 9 ? 4 : precision <= 19 ? 8 : precision <= 28 ? 12 : 16; }

// 10^n in 128 bits; n up to 38 fits, since 10^38 is below 2^128.
unsigned __int128 pow10(int n) {
  unsigned __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The value times 10^scale as a signed 128-bit integer; text is read exactly.
bool scaled(const db::Value& v, int scale, __int128& out) {
  // Integers and booleans are multiplied out; reals are rounded after scaling, and the 1e37 bound
  // keeps the cast within __int128. Text keeps exact digits: with scale 2, "12.345" reads 1,2,3,4,
  // drops the 5 (cut, not rounded) and gives 1234; with scale 4 it gives 12345 times 10^1 =
  // 123450.
  switch (v.kind()) {
    case db::Value::Kind::Integer:
    case db::Value::Kind::Boolean:
      out = static_cast<__int128>(v.toInt()) * static_cast<__int128>(pow10(scale));
      return true;
    case db::Value::Kind::Real: {
      double d = v.toReal();
      if (!std::isfinite(d)) return false;
      long double x = std::round(static_cast<long double>(d) * std::pow(10.0L, scale));
      if (std::fabs(x) > 1e37L) return false;
      out = static_cast<__int128>(x);
      return true;
    }
    case db::Value::Kind::Text: {
      std::string s = v.toText();
      size_t i = 0;
      while (i < s.size() && s[i] == ' ') ++i;
      bool negative = false;
      // Leading spaces and one sign are accepted before the digits.
      if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
      __int128 whole = 0;
      int digits = 0, decimals = 0;
      bool point = false;
      for (; i < s.size(); ++i) {
        char c = s[i];
        if (c == '.' && !point) {
          point = true;
          continue;
        }
        if (c < '0' || c > '9') break;
        if (point && decimals == scale) continue;  // further decimals are cut
        whole = whole * 10 + (c - '0');
        ++digits;
        if (point) ++decimals;
        // More than 38 digits read can fit no decimal precision.
        if (digits > 38) return false;
      }
      while (i < s.size() && s[i] == ' ') ++i;
      // Fails when no digit was read or when anything but trailing spaces is left.
      if (digits == 0 || i != s.size()) return false;
      // Pads the decimals read up to the scale, e.g. "7.5" at scale 3 gives 75 times 10^2 = 7500.
      out = whole * static_cast<__int128>(pow10(scale - decimals));
      if (negative) out = -out;
      return true;
    }
    default:
      return false;
  }
}

// Day number of a proleptic Gregorian date, counted in 400-year eras of 146097 days with years
// starting in March so the leap day comes last; the final offset makes 1970-01-01 day 0 (era 4,
// doe 135080, 584388 + 135080 - 719468 = 0). Only differences between day numbers are used in this
// file.
int64_t daysFromCivil(int y, unsigned m, unsigned d) {
  // January and February count as the last months of the previous year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: (153 * month + 2) / 5 gives the days before each month of the
  // 31/30 pattern starting in March.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of daysFromCivil: splits the day number into era, year of era, March-based day of year
// and month, then moves January and February back into the next civil year.
void civilFromDays(int64_t z, int& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int>(yoe) + static_cast<int>(era) * 400 + (m <= 2);
}

// datetime counts days from 1900-01-01 and date/datetime2 from 0001-01-01; their difference
// converts one day number into the other.
const int64_t kDay1900 = daysFromCivil(1900, 1, 1);
const int64_t kDay0001 = daysFromCivil(1, 1, 1);

// Throws a WireError naming the value's text and the type id in two hex digits.
[[noreturn]] void cannotHold(const TypeInfo& t, const db::Value& v) {
  throw WireError("the value '" + v.toText() + "' does not fit the column type 0x" +
                  [&] {
                    char b[8];
                    std::snprintf(b, sizeof b, "%02X", t.id);
                    return std::string(b);
                  }());
}

// A part-length value: the total as u64, the bytes as one chunk with its u32 length, then a
// zero-length chunk that ends it; an empty value is the total 0 followed by the terminator alone.
void writePartLength(Writer& w, std::string_view bytes) {
  w.u64(bytes.size());
  if (!bytes.empty()) {
    w.u32(static_cast<uint32_t>(bytes.size()));
    w.raw(bytes);
  }
  w.u32(0);
}

}  // namespace

// ---- Writer / Reader ----

void Writer::bVarChar(std::string_view utf8) {
  // The length byte counts UTF-16 units, so the text is cut to 255 units (510 bytes).
  std::string u = utf8ToUtf16(utf8);
  if (u.size() / 2 > 255) u.resize(510);
  u8(static_cast<uint8_t>(u.size() / 2));
  raw(u);
}

// Same as bVarChar with a two-byte unit count, cut at 65535 units.
void Writer::usVarChar(std::string_view utf8) {
  std::string u = utf8ToUtf16(utf8);
  if (u.size() / 2 > 0xFFFF) u.resize(0xFFFF * 2);
  u16(static_cast<uint16_t>(u.size() / 2));
  raw(u);
}

std::string_view Reader::take(size_t n) {
  // Every read goes through take, so a field running past the message end throws instead of
  // reading beyond the data.
  if (n > remaining()) throw WireError("the message ends inside a field");
  std::string_view s = data_.substr(pos_, n);
  pos_ += n;
  return s;
}

uint8_t Reader::u8() { return static_cast<uint8_t>(take(1)[0]); }
// Little-endian, as TDS values are; u16be below reads the big-endian order.
uint16_t Reader::u16() {
  auto s = take(2);
  return static_cast<uint16_t>(static_cast<uint8_t>(s[0]) | static_cast<uint8_t>(s[1]) << 8);
}
uint16_t Reader::u16be() {
  auto s = take(2);
  return static_cast<uint16_t>(static_cast<uint8_t>(s[0]) << 8 | static_cast<uint8_t>(s[1]));
}
uint32_t Reader::u32() {
  // Low half first, the order that makes the whole value little-endian.
  uint32_t lo = u16();
  return lo | static_cast<uint32_t>(u16()) << 16;
}
uint64_t Reader::u64() {
  uint64_t lo = u32();
  return lo | static_cast<uint64_t>(u32()) << 32;
}
std::string Reader::utf16(size_t units) { return utf16ToUtf8(take(units * 2)); }

// ---- text ----

namespace {

// Appends `utf8` as UTF-16LE to `out`: ASCII a byte pair at a time, the rest code point by
// code point (astral characters as surrogate pairs).
void appendUtf16(std::string& out, std::string_view utf8) {
  // Sized for the worst case, then trimmed: each UTF-8 byte yields at most one UTF-16 unit of two
  // bytes, a four-byte character yielding two units.
  const size_t start = out.size();
  out.resize(start + utf8.size() * 2);  // never more units than UTF-8 bytes
  char* o = out.data() + start;
  size_t pos = 0;
  auto put = [&](uint16_t u) {
    *o++ = static_cast<char>(u & 0xFF);
    *o++ = static_cast<char>(u >> 8);
  };
  while (pos < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[pos]);
    // ASCII, the usual case, is written directly as its byte and a zero high byte.
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
      *o++ = 0;
      ++pos;
      continue;
    }
    char32_t cp = nextUtf8(utf8, pos);
    // Astral characters become a surrogate pair, e.g. U+1F600: 0xF600 gives high 0xD800 + 0x3D =
    // 0xD83D and low 0xDC00 + 0x200 = 0xDE00. Malformed input arrives from nextUtf8 as U+FFFD, one
    // unit.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      put(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      put(static_cast<uint16_t>(cp));
    }
  }
  // Trims to the bytes actually written.
  out.resize(static_cast<size_t>(o - out.data()));
}

}  // namespace

// Returns the number of bytes appended, twice the number of UTF-16 units.
size_t Writer::utf16(std::string_view utf8) {
  const size_t before = bytes_.size();
  appendUtf16(bytes_, utf8);
  return bytes_.size() - before;
}

std::string utf8ToUtf16(std::string_view utf8) {
  std::string out;
  appendUtf16(out, utf8);
  return out;
}

// Reads UTF-16LE in unit pairs; an odd last byte is dropped.
std::string utf16ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    char32_t u = static_cast<uint8_t>(s[i]) | static_cast<uint8_t>(s[i + 1]) << 8;
    // A high surrogate followed by a low one joins into one code point and consumes both units; a
    // high one followed by anything else becomes U+FFFD, and the following unit is read on its
    // own.
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < s.size()) {
      char32_t lo = static_cast<uint8_t>(s[i + 2]) | static_cast<uint8_t>(s[i + 3]) << 8;
      if (lo >= 0xDC00 && lo < 0xE000) {
        u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      } else {
        u = 0xFFFD;
      }
    } else if (u >= 0xD800 && u < 0xE000) {
      u = 0xFFFD;
    }
    appendUtf8(out, u);
  }
  return out;
}

std::string utf8ToCp936(std::string_view utf8) {
  // Pure ASCII is the same in both encodings, so iconv is used only when a byte of 0x80 or above
  // appears.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x80) return convert("CP936", "UTF-8", utf8, true);
  return std::string(utf8);
}

std::string cp936ToUtf8(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return convert("UTF-8", "CP936", bytes, false);
  return std::string(bytes);
}

// ---- datetimes ----

bool parseDateTime(std::string_view s, int32_t& days, uint32_t& ticks) {
  // Reads exactly n decimal digits starting at `at`; false when they run past the end or a
  // non-digit appears.
  auto num = [&](size_t at, size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      out = out * 10 + (s[i] - '0');
    }
    return true;
  };
  int y, mo, d, h = 0, mi = 0, se = 0;
  // The date must be "YYYY-MM-DD" in its first ten characters; the month is checked to 1..12 and
  // the day to 1..31.
  if (!num(0, 4, y) || s.size() < 10 || s[4] != '-' || !num(5, 2, mo) || s[7] != '-' || !num(8, 2, d)) return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31) return false;
  double fraction = 0;
  // An optional time follows after ' ' or 'T' as "HH:MM:SS", then an optional '.' with any number
  // of fraction digits.
  if (s.size() > 10) {
    if ((s[10] != ' ' && s[10] != 'T') || !num(11, 2, h) || s.size() < 19 || s[13] != ':' || !num(14, 2, mi) ||
        s[16] != ':' || !num(17, 2, se))
      return false;
    if (s.size() > 19) {
      if (s[19] != '.') return false;
      double scale = 0.1;
      for (size_t i = 20; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        fraction += (s[i] - '0') * scale;
        scale /= 10;
      }
    }
  }
  if (h > 23 || mi > 59 || se > 59) return false;
  // Days relative to 1900-01-01; dates before it are negative.
  int64_t dayNumber = daysFromCivil(y, mo, d) - kDay1900;
  // Ticks of 1/300 second; e.g. 12:30:15.5 gives 45015 * 300 + 150 = 13504650.
  long long t = (static_cast<long long>(h) * 3600 + mi * 60 + se) * 300 + std::llround(fraction * 300);
  // A fraction that rounds up to the next day is held at the last tick: 23:59:59.999 gives
  // 25919700 + 300 = 25920000, kept at 25919999.
  if (t >= 24LL * 3600 * 300) t = 24LL * 3600 * 300 - 1;
  days = static_cast<int32_t>(dayNumber);
  ticks = static_cast<uint32_t>(t);
  return true;
}

std::string formatDateTime(int32_t days, uint32_t ticks) {
  int y;
  unsigned m, d;
  // Ticks become milliseconds: (ticks * 10 + 1) / 3 is ticks * 1000 / 300 rounded, so 1 tick is 3
  // ms, 2 ticks 7 ms and 150 ticks 500 ms.
  civilFromDays(kDay1900 + days, y, m, d);
  // Whole seconds, as the embedded backend keeps datetimes; milliseconds only when there are some.
  uint64_t ms = (static_cast<uint64_t>(ticks) * 10 + 1) / 3;
  unsigned secs = static_cast<unsigned>(ms / 1000), milli = static_cast<unsigned>(ms % 1000);
  char buf[40];
  if (milli)
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02u:%02u:%02u.%03u", y, m, d, secs / 3600, secs / 60 % 60,
                  secs % 60, milli);
  else
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02u:%02u:%02u", y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
  return buf;
}

// ---- types ----

TypeInfo TypeInfo::numeric(int precision, int scale) {
  TypeInfo t;
  t.id = type::kNumericN;
  // Precision defaults to 18 when below 1 and is capped at 38; scale stays within 0..precision.
  // The length is the magnitude bytes plus a sign byte, e.g. numeric(10,2) gives 8 + 1 = 9.
  t.precision = static_cast<uint8_t>(precision < 1 ? 18 : precision > 38 ? 38 : precision);
  t.scale = static_cast<uint8_t>(scale < 0 ? 0 : scale > t.precision ? t.precision : scale);
  t.length = static_cast<uint32_t>(decimalBytes(t.precision) + 1);
  return t;
}

TypeInfo TypeInfo::varChar(int bytes, bool fixedLength) {
  TypeInfo t;
  t.id = fixedLength ? type::kChar : type::kVarChar;
  // Narrow text lengths are bytes, held within 1..8000.
  t.length = static_cast<uint32_t>(bytes < 1 ? 1 : bytes > 8000 ? 8000 : bytes);
  return t;
}

TypeInfo TypeInfo::nVarChar(int characters) {
  TypeInfo t;
  t.id = type::kNVarChar;
  // Above 4000 characters the length becomes 0xFFFF, which writeValue sends as a part-length
  // value; otherwise two bytes per character, e.g. 50 characters give 100.
  t.length = characters > 4000 ? 0xFFFF : static_cast<uint32_t>((characters < 1 ? 1 : characters) * 2);
  return t;
}

bool TypeInfo::isText() const {
  return id == type::kVarChar || id == type::kChar || id == type::kNVarChar || id == type::kNChar ||
         id == type::kText || id == type::kNText;
}

// Writes the type byte and its TYPE_INFO: a one-byte length for the nullable numerics and
// datetime, length, precision and scale for decimals, a two-byte length and five collation bytes
// for character types, a two-byte length for binaries, nothing for date, the scale for the time
// types; any other id throws.
void writeTypeInfo(Writer& w, const TypeInfo& t) {
  w.u8(t.id);
  switch (t.id) {
    case type::kIntN:
    case type::kBitN:
    case type::kFloatN:
    case type::kMoneyN:
    case type::kDateTimeN:
      w.u8(static_cast<uint8_t>(t.length));
      return;
    case type::kDecimalN:
    case type::kNumericN:
      w.u8(static_cast<uint8_t>(t.length));
      w.u8(t.precision);
      w.u8(t.scale);
      return;
    case type::kVarChar:
    case type::kChar:
    case type::kNVarChar:
    case type::kNChar:
      w.u16(static_cast<uint16_t>(t.length));
      w.raw(t.collation, 5);
      return;
    case type::kVarBinary:
    case type::kBinary:
      w.u16(static_cast<uint16_t>(t.length));
      return;
    case type::kDateN:
      return;
    case type::kTimeN:
    case type::kDateTime2N:
    case type::kDateTimeOffsetN:
      w.u8(t.scale);
      return;
    default:
      throw WireError("no column type 0x" + std::to_string(t.id));
  }
}

void writeValue(Writer& w, const TypeInfo& t, const db::Value& v) {
  const bool null = v.isNull();
  switch (t.id) {
    case type::kIntN: {
      // A null of a one-byte-length type is the length 0 alone.
      if (null) return w.u8(0);
      if (!v.isNumber() && v.kind() != db::Value::Kind::Text) cannotHold(t, v);
      // Reals are rounded to the nearest integer; only the low bytes for the column's length are
      // written below.
      int64_t i = v.kind() == db::Value::Kind::Real ? static_cast<int64_t>(std::llround(v.toReal())) : v.toInt();
      w.u8(static_cast<uint8_t>(t.length));
      if (t.length == 1) w.u8(static_cast<uint8_t>(i));
      else if (t.length == 2) w.u16(static_cast<uint16_t>(i));
      else if (t.length == 4) w.u32(static_cast<uint32_t>(i));
      else w.u64(static_cast<uint64_t>(i));
      return;
    }
    case type::kBitN:
      if (null) return w.u8(0);
      w.u8(1);
      w.u8(v.toReal() != 0 ? 1 : 0);
      return;
    case type::kFloatN: {
      if (null) return w.u8(0);
      double d = v.toReal();
      w.u8(8);
      uint64_t bits;
      std::memcpy(&bits, &d, 8);
      w.u64(bits);
      return;
    }
    case type::kMoneyN: {
      if (null) return w.u8(0);
      __int128 x;
      if (!scaled(v, 4, x)) cannotHold(t, v);
      auto m = static_cast<int64_t>(x);
      w.u8(8);
      // Money is the value times 10^4 (1.5 gives 15000), sent as the high 32 bits and then the low
      // 32.
      w.u32(static_cast<uint32_t>(static_cast<uint64_t>(m) >> 32));
      w.u32(static_cast<uint32_t>(m));
      return;
    }
    case type::kDecimalN:
    case type::kNumericN: {
      if (null) return w.u8(0);
      __int128 x;
      if (!scaled(v, t.scale, x)) cannotHold(t, v);
      // Sign byte 1 for zero and positive, 0 for negative, then the magnitude, which must stay
      // below 10^precision. E.g. numeric(5,2) of "123.456" scales to 12345, below 10^5, and goes
      // out as length 5, sign 1, bytes 39 30 00 00.
      unsigned __int128 magnitude = x < 0 ? static_cast<unsigned __int128>(-x) : static_cast<unsigned __int128>(x);
      if (magnitude >= pow10(t.precision)) cannotHold(t, v);
      int bytes = decimalBytes(t.precision);
      w.u8(static_cast<uint8_t>(bytes + 1));
      w.u8(x < 0 ? 0 : 1);
      putDecimalMagnitude(w, magnitude, bytes);
      return;
    }
    case type::kDateTimeN: {
      if (null) return w.u8(0);
      int32_t days;
      uint32_t ticks;
      if (!parseDateTime(v.toText(), days, ticks)) cannotHold(t, v);
      w.u8(8);
      w.u32(static_cast<uint32_t>(days));
      w.u32(ticks);
      return;
    }
    case type::kVarChar:
    case type::kChar:
    case type::kNVarChar:
    case type::kNChar: {
      const bool wide = t.id == type::kNVarChar || t.id == type::kNChar;
      // Max-length columns (length 0xFFFF) go as part-length values, a null as the all-ones total.
      if (t.length == 0xFFFF) {
        if (null) return w.u64(~0ULL);
        return writePartLength(w, wide ? utf8ToUtf16(v.toText()) : utf8ToCp936(v.toText()));
      }
      if (null) return w.u16(0xFFFF);
      std::string bytes = wide ? utf8ToUtf16(v.toText()) : utf8ToCp936(v.toText());
      // Over-long text is cut to the column length, for wide types to an even byte count so no
      // half unit is sent.
      if (bytes.size() > t.length) bytes.resize(wide ? t.length & ~1u : t.length);
      // char is padded with spaces to its length; nchar with UTF-16 spaces as long as a whole unit
      // still fits.
      if (t.id == type::kChar && bytes.size() < t.length) bytes.append(t.length - bytes.size(), ' ');
      if (t.id == type::kNChar) while (bytes.size() + 1 < t.length) bytes += std::string(" \0", 2);
      w.u16(static_cast<uint16_t>(bytes.size()));
      w.raw(bytes);
      return;
    }
    case type::kVarBinary:
    case type::kBinary: {
      if (null) return w.u16(0xFFFF);
      // Binary values carry the raw bytes of the value's text.
      std::string bytes = v.toText();
      if (bytes.size() > t.length) bytes.resize(t.length);
      w.u16(static_cast<uint16_t>(bytes.size()));
      w.raw(bytes);
      return;
    }
    case type::kDateN:
    case type::kDateTime2N: {
      if (null) return w.u8(0);
      int32_t days;
      uint32_t ticks;
      if (!parseDateTime(v.toText(), days, ticks)) cannotHold(t, v);
      // Moves the day number from the 1900 epoch to the 0001 epoch that date and datetime2 use.
      int64_t d = days + (kDay1900 - kDay0001);
      if (t.id == type::kDateTime2N) {
        // Scale is capped at 7; time takes 3, 4 or 5 bytes by scale. Units are ticks * 10^scale /
        // 300, e.g. scale 7 with 13504650 ticks gives 450155000000 units of 100 ns.
        int scale = t.scale > 7 ? 7 : t.scale;
        int timeBytes = scale <= 2 ? 3 : scale <= 4 ? 4 : 5;
        uint64_t units = static_cast<uint64_t>(ticks) * static_cast<uint64_t>(pow10(scale)) / 300;
        // The length covers the time bytes and three date bytes; time is written first, then the
        // date, each little-endian.
        w.u8(static_cast<uint8_t>(timeBytes + 3));
        for (int i = 0; i < timeBytes; ++i) w.u8(static_cast<uint8_t>(units >> (8 * i)));
      } else {
        w.u8(3);
      }
      for (int i = 0; i < 3; ++i) w.u8(static_cast<uint8_t>(d >> (8 * i)));
      return;
    }
    default:
      throw WireError("no value encoding for type 0x" + std::to_string(t.id));
  }
}

// Fixed-length types carry no length on the wire, so it is set from the id; other types read
// theirs. Decimal precision outside 1..38, a scale above it, a time scale above 7 or an unknown id
// throws.
TypeInfo readTypeInfo(Reader& r) {
  TypeInfo t;
  t.id = r.u8();
  switch (t.id) {
    case type::kNull: t.length = 0; return t;
    case type::kInt1: case type::kBit: t.length = 1; return t;
    case type::kInt2: t.length = 2; return t;
    case type::kInt4: case type::kDateTime4: case type::kReal: case type::kMoney4: t.length = 4; return t;
    case type::kMoney: case type::kDateTime: case type::kFloat: case type::kInt8: t.length = 8; return t;
    case type::kGuid:
    case type::kIntN:
    case type::kBitN:
    case type::kFloatN:
    case type::kMoneyN:
    case type::kDateTimeN:
      t.length = r.u8();
      return t;
    case type::kDecimalN:
    case type::kNumericN:
      t.length = r.u8();
      t.precision = r.u8();
      t.scale = r.u8();
      if (t.precision < 1 || t.precision > 38 || t.scale > t.precision) throw WireError("bad decimal precision");
      return t;
    case type::kDateN:
      t.length = 3;
      return t;
    case type::kTimeN:
    case type::kDateTime2N:
    case type::kDateTimeOffsetN:
      t.scale = r.u8();
      if (t.scale > 7) throw WireError("bad time scale");
      return t;
    case type::kVarChar:
    case type::kChar:
    case type::kNVarChar:
    case type::kNChar: {
      t.length = r.u16();
      auto c = r.take(5);
      std::memcpy(t.collation, c.data(), 5);
      return t;
    }
    case type::kVarBinary:
    case type::kBinary:
      t.length = r.u16();
      return t;
    case type::kText:
    // text and ntext carry a four-byte length and the collation; image only the length.
    case type::kNText: {
      t.length = r.u32();
      auto c = r.take(5);
      std::memcpy(t.collation, c.data(), 5);
      return t;
    }
    case type::kImage:
      t.length = r.u32();
      return t;
    default: {
      char b[64];
      std::snprintf(b, sizeof b, "unknown data type 0x%02X", t.id);
      throw WireError(b);
    }
  }
}

namespace {

// N types decode from UTF-16LE, the others from CP936.
db::Value textOf(const TypeInfo& t, std::string_view bytes) {
  const bool wide = t.id == type::kNVarChar || t.id == type::kNChar || t.id == type::kNText;
  return db::Value::text(wide ? utf16ToUtf8(bytes) : cp936ToUtf8(bytes));
}

// Sign-extends values shorter than 8 bytes from the top bit of their last byte, so FF FF reads as
// -1.
int64_t littleEndian(std::string_view b) {
  uint64_t v = 0;
  for (size_t i = b.size(); i-- > 0;) v = v << 8 | static_cast<uint8_t>(b[i]);
  if (b.size() < 8 && !b.empty() && (static_cast<uint8_t>(b.back()) & 0x80)) v |= ~0ULL << (8 * b.size());
  return static_cast<int64_t>(v);
}

// The 8-byte form is the high half first, each half little-endian; the result is the count of
// 1/10000 units as a real.
db::Value moneyOf(std::string_view b) {
  int64_t m;
  if (b.size() == 4) {
    m = littleEndian(b);
  } else {
    // Each half is cut to 32 bits so sign extension of the low half cannot spill into the high
    // bits.
    uint64_t hi = static_cast<uint32_t>(littleEndian(b.substr(0, 4)));
    uint64_t lo = static_cast<uint32_t>(littleEndian(b.substr(4, 4)));
    m = static_cast<int64_t>(hi << 32 | lo);
  }
  return db::Value::real(static_cast<double>(m) / 10000.0);
}

db::Value dateTimeOf(std::string_view b) {
  if (b.size() == 4) {
    // The 4-byte form is unsigned days since 1900 and minutes of the day; 90 minutes become 90 *
    // 60 * 300 = 1620000 ticks, shown as 01:30:00.
    auto days = static_cast<uint16_t>(littleEndian(b.substr(0, 2)) & 0xFFFF);
    auto minutes = static_cast<uint16_t>(littleEndian(b.substr(2, 2)) & 0xFFFF);
    return db::Value::dateTime(formatDateTime(days, static_cast<uint32_t>(minutes) * 60 * 300));
  }
  auto days = static_cast<int32_t>(littleEndian(b.substr(0, 4)));
  auto ticks = static_cast<uint32_t>(littleEndian(b.substr(4, 4)));
  return db::Value::dateTime(formatDateTime(days, ticks));
}

}  // namespace

// Decodes in stages: fixed-length types directly, then part-length values, then types with a two-
// or four-byte length, then those with a one-byte length. Decoding errors throw WireError.
db::Value readValue(Reader& r, const TypeInfo& t) {
  switch (t.id) {
    case type::kNull: return db::Value::null();
    case type::kInt1: return db::Value::integer(r.u8());
    case type::kBit: return db::Value::boolean(r.u8() != 0);
    case type::kInt2: return db::Value::integer(static_cast<int16_t>(r.u16()));
    case type::kInt4: return db::Value::integer(static_cast<int32_t>(r.u32()));
    case type::kInt8: return db::Value::integer(static_cast<int64_t>(r.u64()));
    case type::kReal: {
      uint32_t bits = r.u32();
      float f;
      std::memcpy(&f, &bits, 4);
      return db::Value::real(f);
    }
    case type::kFloat: {
      uint64_t bits = r.u64();
      double d;
      std::memcpy(&d, &bits, 8);
      return db::Value::real(d);
    }
    case type::kMoney: return moneyOf(r.take(8));
    case type::kMoney4: return moneyOf(r.take(4));
    case type::kDateTime: return dateTimeOf(r.take(8));
    case type::kDateTime4: return dateTimeOf(r.take(4));
    default: break;
  }
  // Part-length values: the total (all ones for null), then chunks until a zero-length one; the
  // bytes are gathered from the chunks.
  if (t.isPartLength()) {
    uint64_t total = r.u64();
    if (total == ~0ULL) return db::Value::null();
    std::string bytes;
    for (;;) {
      uint32_t chunk = r.u32();
      if (chunk == 0) break;
      bytes += r.take(chunk);
    }
    // varbinary keeps its raw bytes as a text value.
    if (t.id == type::kVarBinary) return db::Value::text(bytes);
    return textOf(t, bytes);
  }
  switch (t.id) {
    case type::kVarChar:
    case type::kChar:
    case type::kNVarChar:
    case type::kNChar:
    case type::kVarBinary:
    case type::kBinary: {
      uint16_t n = r.u16();
      if (n == 0xFFFF) return db::Value::null();
      auto bytes = r.take(n);
      if (t.id == type::kVarBinary || t.id == type::kBinary) return db::Value::text(std::string(bytes));
      return textOf(t, bytes);
    }
    case type::kText:
    case type::kNText:
    case type::kImage: {
      // A parameter's long text comes without the text pointer a column's has.
      uint32_t n = r.u32();
      // A length of 0xFFFFFFFF marks null.
      if (n == 0xFFFFFFFF) return db::Value::null();
      auto bytes = r.take(n);
      if (t.id == type::kImage) return db::Value::text(std::string(bytes));
      return textOf(t, bytes);
    }
    default: break;
  }
  // Types with a one-byte value length.
  uint8_t n = r.u8();
  // For these types a zero length marks null.
  if (n == 0) return db::Value::null();
  auto b = r.take(n);
  switch (t.id) {
    case type::kIntN:
      if (n != 1 && n != 2 && n != 4 && n != 8) throw WireError("bad integer length");
      // A one-byte integer is read unsigned; longer ones are sign-extended.
      return db::Value::integer(n == 1 ? static_cast<uint8_t>(b[0]) : littleEndian(b));
    case type::kBitN: return db::Value::boolean(b[0] != 0);
    case type::kFloatN: {
      if (n == 4) {
        uint32_t bits = static_cast<uint32_t>(littleEndian(b));
        float f;
        std::memcpy(&f, &bits, 4);
        return db::Value::real(f);
      }
      if (n != 8) throw WireError("bad float length");
      uint64_t bits = static_cast<uint64_t>(littleEndian(b));
      double d;
      std::memcpy(&d, &bits, 8);
      return db::Value::real(d);
    }
    case type::kMoneyN:
      if (n != 4 && n != 8) throw WireError("bad money length");
      return moneyOf(b);
    case type::kDateTimeN:
      if (n != 4 && n != 8) throw WireError("bad datetime length");
      return dateTimeOf(b);
    case type::kDecimalN:
    case type::kNumericN: {
      unsigned __int128 magnitude = 0;
      // The magnitude follows the sign byte, least significant byte first, so it is built from the
      // last byte down.
      for (size_t i = n; i-- > 1;) magnitude = magnitude << 8 | static_cast<uint8_t>(b[i]);
      // Sign byte 0 marks a negative value.
      bool negative = b[0] == 0;
      // Decimals travel as text so that no digit is lost on the way to the backend.
      std::string digits;
      do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
      } while (magnitude > 0);
      // Zeros are padded in front so a digit stays before the point: magnitude 5 at scale 3
      // becomes "0005", then "0.005".
      if (t.scale > 0) {
        if (digits.size() <= t.scale) digits.insert(0, t.scale - digits.size() + 1, '0');
        digits.insert(digits.size() - t.scale, ".");
      }
      std::string text = (negative ? "-" : "") + digits;
      // The exact decimal text is handed on as the double strtod reads from it.
      return db::Value::real(std::strtod(text.c_str(), nullptr));
    }
    case type::kDateN:
    case type::kDateTime2N:
    case type::kDateTimeOffsetN: {
      // The length minus three date bytes (and two offset bytes for datetimeoffset) is the time
      // part, which comes first; e.g. datetime2(7) with length 8 has 5 time bytes. The offset
      // bytes are not read.
      size_t timeBytes = t.id == type::kDateN ? 0 : n - 3 - (t.id == type::kDateTimeOffsetN ? 2 : 0);
      uint64_t units = 0;
      for (size_t i = timeBytes; i-- > 0;) units = units << 8 | static_cast<uint8_t>(b[i]);
      uint32_t days = 0;
      for (size_t i = 3; i-- > 0;) days = days << 8 | static_cast<uint8_t>(b[timeBytes + i]);
      // Units back to ticks: times 300 over 10^scale; at scale 7, 450155000000 units give 13504650
      // ticks.
      auto ticks = static_cast<uint32_t>(units * 300 / static_cast<uint64_t>(pow10(t.scale)));
      // Moves the day number from the 0001 epoch back to the 1900 epoch that formatDateTime counts
      // from.
      return db::Value::dateTime(formatDateTime(static_cast<int32_t>(days - (kDay1900 - kDay0001)), ticks));
    }
    case type::kTimeN: {
      uint64_t units = 0;
      for (size_t i = n; i-- > 0;) units = units << 8 | static_cast<uint8_t>(b[i]);
      auto ticks = static_cast<uint32_t>(units * 300 / static_cast<uint64_t>(pow10(t.scale)));
      // The time is formatted on day 0 and cut after the eleven characters of the date and its
      // space, leaving the clock part.
      return db::Value::text(formatDateTime(0, ticks).substr(11));
    }
    case type::kGuid: {
      std::string hex;
      char buf[4];
      // The GUID is the uppercase hex of its bytes in wire order, without dashes.
      for (uint8_t c : b) std::snprintf(buf, sizeof buf, "%02X", c), hex += buf;
      return db::Value::text(hex);
    }
    default: break;
  }
  throw WireError("unknown data type 0x" + std::to_string(t.id));
}

}  // namespace server
