/*
 * Chooses a wire type for each result column and encodes result sets as COLMETADATA and ROW
 * tokens. columnType combines a scan of every value in a column with the parsed declared type. It
 * keeps the declared type when the values fit it and otherwise falls back to inferred.
 * writeResultSet types from all rows at once. ResultStream holds up to typingRows_ rows, types and
 * writes them in start, then encodes each later row through encodeRow with strict checks. In
 * strict mode writeCell throws WireError through cannotHold for a value the type cannot hold, and
 * the stream rethrows it as ValueNotSent.
 */
#include "server/result_encoder.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "server/tds_tokens.h"

namespace server {
namespace {

struct Declared {
  std::string base;  // lower case, without its arguments
  int first = -1;    // first argument (length or precision); -1 when absent
  int second = -1;   // second argument (scale)
  bool max = false;  // (max)
};

// Parses a declared type such as 'VarChar(50)' into base 'varchar' and first 50. Only ASCII
// letters are lower-cased, and blanks around the base are trimmed.
Declared parseDeclared(std::string_view d) {
  Declared out;
  std::string s;
  for (char c : d) s += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  size_t open = s.find('(');
  std::string base = s.substr(0, open);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  while (!base.empty() && base.front() == ' ') base.erase(base.begin());
  out.base = base;
  if (open != std::string::npos) {
    std::string args = s.substr(open + 1);
    // Any 'max' in the arguments counts. For 'nvarchar(max)' first stays -1, because strtol reads
    // no digits.
    if (args.find("max") != std::string::npos) out.max = true;
    char* end = nullptr;
    long a = std::strtol(args.c_str(), &end, 10);
    if (end != args.c_str()) out.first = static_cast<int>(a);
    // A comma right after the first number starts the scale. strtol skips the blank in '(10, 2)',
    // giving first 10 and second 2.
    if (end && *end == ',') {
      const char* rest = end + 1;
      long b = std::strtol(rest, &end, 10);
      if (end != rest) out.second = static_cast<int>(b);
    }
  }
  return out;
}

struct ColumnValues {
  bool text = false, real = false, integer = false, boolean = false, date = false;
  bool textNotNumber = false, textNotDate = false, wideInteger = false;
  size_t characters = 0;  // UTF-16 code units of the longest text
  size_t bytes = 0;       // code-page bytes of the longest text (two per non-ASCII character at most)
};

// True when the whole text parses as a number followed only by blanks. ' 12.5 ' counts as numeric,
// because strtod skips leading blanks; '12a' and '' do not.
bool numericText(std::string_view view) {
  if (view.empty()) return false;
  const std::string s(view);
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  while (*end == ' ') ++end;
  return *end == '\0';
}

// Walks every row of one column and records which kinds of value occur and the longest text, both
// in UTF-16 units and in code-page bytes.
ColumnValues scan(const ResultSet& result, size_t column) {
  ColumnValues c;
  for (const auto& row : result.rows) {
    const db::Value& v = row[column];
    switch (v.kind()) {
      case db::Value::Kind::Null: break;
      case db::Value::Kind::Boolean: c.boolean = true; break;
      case db::Value::Kind::Integer: {
        c.integer = true;
        int64_t i = v.toInt();
        if (i > INT32_MAX || i < INT32_MIN) c.wideInteger = true;
        break;
      }
      case db::Value::Kind::Real: c.real = true; break;
      case db::Value::Kind::DateTime:
      case db::Value::Kind::Text: {
        const std::string_view s = v.textView();
        int32_t day;
        uint32_t tick;
        // A DateTime value that does not parse counts as text, so the column then goes out as text
        // rather than datetime.
        if (v.kind() == db::Value::Kind::DateTime && parseDateTime(s, day, tick)) c.date = true;
        else c.text = true;
        size_t units = 0, bytes = 0;
        for (unsigned char ch : s) {
          // Continuation bytes are skipped. A lead byte of 0xF0 or more starts a four-byte
          // sequence that needs a surrogate pair, so it counts two units. Each non-ASCII character
          // counts two code-page bytes. For example, 'é' counts 1 unit and 2 bytes.
          if ((ch & 0xC0) == 0x80) continue;
          units += ch >= 0xF0 ? 2 : 1;
          bytes += ch < 0x80 ? 1 : 2;
        }
        if (units > c.characters) c.characters = units;
        if (bytes > c.bytes) c.bytes = bytes;
        // Only Text values feed the two flags that decide whether text may stay in a numeric or
        // date declared column.
        if (v.kind() == db::Value::Kind::Text) {
          if (!c.textNotNumber && !numericText(s)) c.textNotNumber = true;
          int32_t d;
          uint32_t t;
          if (!c.textNotDate && !parseDateTime(s, d, t)) c.textNotDate = true;
        }
        break;
      }
    }
  }
  return c;
}

// Types a computed column from the kinds seen. Any text, or dates mixed with numbers, gives
// nvarchar as wide as the longest value, and at least 1. Otherwise date wins over float, float
// over integer, and integer over bit.
TypeInfo inferred(const ColumnValues& c) {
  const bool number = c.integer || c.real || c.boolean;
  if (c.text || (c.date && number)) return TypeInfo::nVarChar(static_cast<int>(c.characters > 0 ? c.characters : 1));
  if (c.date) return TypeInfo::dateTimeN();
  if (c.real) return TypeInfo::floatN();
  if (c.integer) return TypeInfo::intN(c.wideInteger ? 8 : 4);
  if (c.boolean) return TypeInfo::bitN();
  return TypeInfo::intN(4);  // NULL in every row, as a NULL literal is typed
}

// Names a type for error messages. The nvarchar length is counted in bytes, so it is halved: a
// length of 100 prints as nvarchar(50). Types without a case print their id in hex.
std::string typeName(const TypeInfo& t) {
  switch (t.id) {
    case type::kIntN: return t.length == 8 ? "bigint" : t.length == 2 ? "smallint" : t.length == 1 ? "tinyint" : "int";
    case type::kBitN: return "bit";
    case type::kFloatN: return "float";
    case type::kNVarChar: return "nvarchar(" + std::to_string(t.length / 2) + ")";
    case type::kVarChar: return "varchar(" + std::to_string(t.length) + ")";
    case type::kChar: return "char(" + std::to_string(t.length) + ")";
    default: {
      char id[8];
      std::snprintf(id, sizeof id, "0x%02X", t.id);
      return id;
    }
  }
}

[[noreturn]] void cannotHold(const TypeInfo& t, const db::Value& v) {
  throw WireError("the value '" + v.toText() + "' does not fit the column's type " + typeName(t) +
                  ", which the result's first rows gave it");
}

// Text as the wire carries it: UTF-16 for nvarchar, code page 936 for varchar (ASCII as it is).
void writeText(Writer& w, const TypeInfo& t, const db::Value& v, bool strict) {
  std::string converted;
  std::string_view text = v.textView();
  // Values that are neither text nor datetime are converted to text first. `converted` owns the
  // storage that `text` then views.
  if (v.kind() != db::Value::Kind::Text && v.kind() != db::Value::Kind::DateTime) text = converted = v.toText();
  // The truncation below keeps at + 2 + n bytes, so the reserved length field takes two bytes in
  // front of the text.
  const size_t at = w.reserveLength();
  size_t n;
  if (t.id == type::kNVarChar) {
    n = w.utf16(text);
  } else {
    bool ascii = true;
    for (char c : text)
      if (static_cast<unsigned char>(c) >= 0x80) {
        ascii = false;
        break;
      }
    // Only text holding non-ASCII bytes is converted to the code page; ASCII is written unchanged.
    if (!ascii) converted = utf8ToCp936(text), text = converted;
    w.raw(text);
    n = text.size();
  }
  // When the text is too long, strict cells refuse the value. Otherwise the bytes are cut to the
  // column length, rounded down to an even count for UTF-16 so no code unit is split: a length of
  // 7 keeps 6 bytes.
  if (n > t.length) {
    if (strict) cannotHold(t, v);
    n = t.id == type::kNVarChar ? t.length & ~1u : t.length;
    w.truncate(at + 2 + n);
  }
  // char columns are padded with blanks up to their full length.
  if (t.id == type::kChar && n < t.length) {
    w.bytes().append(t.length - n, ' ');
    n = t.length;
  }
  w.fillLength(at);
}

// One cell of a ROW. `strict`: the types were fixed before this row was seen, so a value they
// cannot hold exactly is refused rather than rounded or cut.
void writeCell(Writer& w, const TypeInfo& t, const db::Value& v, bool strict) {
  if (!v.isNull()) {
    switch (t.id) {
      case type::kNVarChar:
      case type::kVarChar:
      case type::kChar:
        // Text types of length 0xFFFF skip writeText and are written by writeValue.
        if (t.length != 0xFFFF) return writeText(w, t, v, strict);
        break;
      case type::kIntN:
        if (strict) {
          // The largest value of a signed integer of t.length bytes: 4 bytes gives 2147483647, and
          // 8 gives INT64_MAX.
          const int64_t most = t.length >= 8 ? INT64_MAX : (int64_t{1} << (t.length * 8 - 1)) - 1;
          if (v.kind() == db::Value::Kind::Real) {
            const double d = v.toReal();
            // A real goes into an integer column only when it is whole, within the width and at
            // most 9.0e15 in magnitude.
            if (d != std::floor(d) || std::fabs(d) > 9.0e15 || d > static_cast<double>(most) ||
                d < -static_cast<double>(most) - 1)
              cannotHold(t, v);
          } else if (v.kind() == db::Value::Kind::Integer || v.kind() == db::Value::Kind::Boolean) {
            if (v.toInt() > most || v.toInt() < -most - 1) cannotHold(t, v);
          } else {
            cannotHold(t, v);
          }
        }
        break;
      case type::kBitN:
        // In strict mode bit takes only Boolean and Integer values.
        if (strict && v.kind() != db::Value::Kind::Boolean && v.kind() != db::Value::Kind::Integer) cannotHold(t, v);
        break;
      case type::kFloatN:
        if (strict && !v.isNumber()) cannotHold(t, v);
        break;
      default: break;
    }
  }
  writeValue(w, t, v);
}

// Every column is sent with user type 0 and marked nullable, whatever its values.
void writeColumns(Writer& w, const ResultSet& result, const std::vector<TypeInfo>& types) {
  const size_t n = result.names.size();
  w.u8(token::kColMetadata);
  w.u16(static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) {
    w.u32(0);       // user type
    w.u16(0x0001);  // nullable
    writeTypeInfo(w, types[i]);
    w.bVarChar(result.names[i]);
  }
}

}  // namespace

// A declared base is kept only when the scanned values fit it. For example, an int column that
// holds a real falls through to inferred and becomes float. An int column with a value outside the
// 32-bit range widens to 8 bytes.
TypeInfo columnType(const ResultSet& result, size_t column) {
  const ColumnValues c = scan(result, column);
  const Declared d = parseDeclared(column < result.declared.size() ? result.declared[column] : std::string());
  const bool numbersOnly = !c.text && !c.date;
  // numberLike also admits text that all parses as a number, which money and decimal columns
  // accept.
  const bool numberLike = !c.date && (!c.text || !c.textNotNumber);
  const std::string& b = d.base;

  if (b == "bit" && numbersOnly && !c.real) return TypeInfo::bitN();
  if ((b == "int" || b == "integer" || b == "smallint" || b == "tinyint") && numbersOnly && !c.real)
    return TypeInfo::intN(c.wideInteger ? 8 : 4);
  if (b == "bigint" && numbersOnly && !c.real) return TypeInfo::intN(8);
  if ((b == "float" || b == "real" || b == "double" || b == "double precision") && numbersOnly) return TypeInfo::floatN();
  if ((b == "money" || b == "smallmoney") && numberLike) return TypeInfo::moneyN();
  // Precision defaults to 18 and scale to 0 when they are absent or not positive.
  if ((b == "decimal" || b == "numeric") && numberLike) return TypeInfo::numeric(d.first > 0 ? d.first : 18, d.second > 0 ? d.second : 0);
  if ((b == "datetime" || b == "smalldatetime" || b == "date") && !c.integer && !c.real && !c.boolean &&
      (!c.text || !c.textNotDate))
    return TypeInfo::dateTimeN();
  // char and varchar stay single-byte while the longest value is at most 8000 bytes. The width is
  // the larger of the declared width and the longest value. The second argument is true only for
  // char whose values all fit the declared width: char(3) holding 'abcd' gives varchar(4) with
  // false.
  if ((b == "char" || b == "varchar") && !d.max) {
    int declared = d.first > 0 ? d.first : 1;
    int widest = static_cast<int>(c.bytes);
    if (widest <= 8000) return TypeInfo::varChar(widest > declared ? widest : declared, b == "char" && widest <= declared);
  }
  // Wider char or varchar, and the Unicode and text types, go out as nvarchar sized in characters.
  // max, text and ntext reserve 4000, so a varchar(max) holding a 5000-character value gets 5000.
  if (b == "nchar" || b == "nvarchar" || b == "text" || b == "ntext" || b == "varchar" || b == "char") {
    int declared = d.max || d.first <= 0 ? 0 : d.first;
    int widest = static_cast<int>(c.characters);
    if (d.max || b == "text" || b == "ntext") declared = 4000;
    return TypeInfo::nVarChar(widest > declared ? widest : declared);
  }
  // Any other declared base, or a declared type the values do not fit, uses the type inferred from
  // the values.
  return inferred(c);
}

void writeResultSet(Writer& w, const ResultSet& result) {
  const size_t n = result.names.size();
  std::vector<TypeInfo> types;
  types.reserve(n);
  // Types come from every row before anything is written, so cells are written in non-strict mode.
  for (size_t i = 0; i < n; ++i) types.push_back(columnType(result, i));
  writeColumns(w, result, types);
  for (const auto& row : result.rows) {
    w.u8(token::kRow);
    for (size_t i = 0; i < n; ++i) writeCell(w, types[i], row[i], false);
  }
}

ResultStream::ResultStream(Writer& out, std::vector<std::string> names, std::vector<std::string> declared,
                           size_t typingRows)
    : out_(out), typingRows_(typingRows) {
  held_.names = std::move(names);
  held_.declared = std::move(declared);
}

// Types the held rows and writes them. streamed is true when more rows may follow, which widens
// computed columns. finish passes false, so a short result is typed as writeResultSet would type
// it.
void ResultStream::start(bool streamed) {
  const size_t n = held_.names.size();
  types_.clear();
  for (size_t i = 0; i < n; ++i) {
    TypeInfo t = columnType(held_, i);
    // Only computed columns, those with no declared type, are widened. Declared columns keep the
    // type columnType gave them and face strict checks later.
    const bool computed = i >= held_.declared.size() || held_.declared[i].empty();
    if (streamed && computed) {
      // Rows still to come may hold longer text, or text where the first rows had only NULL.
      bool allNull = true;
      for (const auto& row : held_.rows)
        if (!row[i].isNull()) {
          allNull = false;
          break;
        }
      if (allNull) t = TypeInfo::nVarChar(4000);
      else if (t.id == type::kNVarChar && t.length != 0xFFFF) t = TypeInfo::nVarChar(4000);
      // Whole numbers so far (a price column whose first rows happen to be whole) may be followed
      // by fractions: a float carries both, and every integer of the backend's four bytes exactly.
      else if (t.id == type::kIntN && t.length == 4) t = TypeInfo::floatN();
    }
    types_.push_back(t);
  }
  // Encoded aside first: a value that cannot be sent leaves nothing written.
  Writer tokens;
  try {
    writeColumns(tokens, held_, types_);
    for (const auto& row : held_.rows) {
      tokens.u8(token::kRow);
      for (size_t i = 0; i < n; ++i) writeCell(tokens, types_[i], row[i], false);
    }
  } catch (const WireError& e) {
    throw ValueNotSent(e.what());
  }
  // Nothing reaches out_ until every held row has encoded. started_ then sends later rows through
  // encodeRow, and the held rows are released.
  out_.raw(tokens.bytes());
  started_ = true;
  held_.rows.clear();
  held_.rows.shrink_to_fit();
  out_.flush();
}

template <typename Field>
void ResultStream::encodeRow(Field&& field) {
  // The size before the row lets a failing cell cut the partial row off again, so out_ only ever
  // holds whole rows.
  const size_t at = out_.size();
  try {
    out_.u8(token::kRow);
    for (size_t i = 0; i < types_.size(); ++i) writeCell(out_, types_[i], field(static_cast<int>(i)), true);
  } catch (const WireError& e) {
    out_.truncate(at);
    throw ValueNotSent(e.what());
  }
  // rows_ counts both held and encoded rows, so at the end it covers the whole result.
  ++rows_;
  out_.flush();
}

void ResultStream::add(const db::Recordset& rs) {
  // Rows are held while fewer than typingRows_ are held. The next row calls start(true) and is
  // itself encoded strictly: with the default 10000, row 10001 starts the stream.
  if (!started_ && held_.rows.size() < typingRows_) {
    const int n = static_cast<int>(held_.names.size());
    std::vector<db::Value> row;
    row.reserve(n);
    // The field values are copied, because the recordset then moves on to its next row.
    for (int i = 0; i < n; ++i) row.push_back(rs.field(i));
    held_.rows.push_back(std::move(row));
    ++rows_;
    return;
  }
  if (!started_) start(true);
  encodeRow([&](int i) -> const db::Value& { return rs.field(i); });
}

void ResultStream::add(const std::vector<db::Value>& row) {
  if (!started_ && held_.rows.size() < typingRows_) {
    held_.rows.push_back(row);
    ++rows_;
    return;
  }
  if (!started_) start(true);
  encodeRow([&](int i) -> const db::Value& { return row[static_cast<size_t>(i)]; });
}

void ResultStream::finish() {
  // A result that never started is typed from all its rows, not streamed. Once started there is
  // nothing left, since each row was written as it came.
  if (!started_) start(false);
}

}  // namespace server
