#include "server/result_encoder.h"

#include <cstdlib>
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
    if (args.find("max") != std::string::npos) out.max = true;
    char* end = nullptr;
    long a = std::strtol(args.c_str(), &end, 10);
    if (end != args.c_str()) out.first = static_cast<int>(a);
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

bool numericText(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  while (*end == ' ') ++end;
  return *end == '\0';
}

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
        const std::string s = v.toText();
        int32_t day;
        uint32_t tick;
        if (v.kind() == db::Value::Kind::DateTime && parseDateTime(s, day, tick)) c.date = true;
        else c.text = true;
        size_t units = 0, bytes = 0;
        for (unsigned char ch : s) {
          if ((ch & 0xC0) == 0x80) continue;
          units += ch >= 0xF0 ? 2 : 1;
          bytes += ch < 0x80 ? 1 : 2;
        }
        if (units > c.characters) c.characters = units;
        if (bytes > c.bytes) c.bytes = bytes;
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

TypeInfo inferred(const ColumnValues& c) {
  const bool number = c.integer || c.real || c.boolean;
  if (c.text || (c.date && number)) return TypeInfo::nVarChar(static_cast<int>(c.characters > 0 ? c.characters : 1));
  if (c.date) return TypeInfo::dateTimeN();
  if (c.real) return TypeInfo::floatN();
  if (c.integer) return TypeInfo::intN(c.wideInteger ? 8 : 4);
  if (c.boolean) return TypeInfo::bitN();
  return TypeInfo::intN(4);  // NULL in every row, as a NULL literal is typed
}

}  // namespace

TypeInfo columnType(const ResultSet& result, size_t column) {
  const ColumnValues c = scan(result, column);
  const Declared d = parseDeclared(column < result.declared.size() ? result.declared[column] : std::string());
  const bool numbersOnly = !c.text && !c.date;
  const bool numberLike = !c.date && (!c.text || !c.textNotNumber);
  const std::string& b = d.base;

  if (b == "bit" && numbersOnly && !c.real) return TypeInfo::bitN();
  if ((b == "int" || b == "integer" || b == "smallint" || b == "tinyint") && numbersOnly && !c.real)
    return TypeInfo::intN(c.wideInteger ? 8 : 4);
  if (b == "bigint" && numbersOnly && !c.real) return TypeInfo::intN(8);
  if ((b == "float" || b == "real" || b == "double" || b == "double precision") && numbersOnly) return TypeInfo::floatN();
  if ((b == "money" || b == "smallmoney") && numberLike) return TypeInfo::moneyN();
  if ((b == "decimal" || b == "numeric") && numberLike) return TypeInfo::numeric(d.first > 0 ? d.first : 18, d.second > 0 ? d.second : 0);
  if ((b == "datetime" || b == "smalldatetime" || b == "date") && !c.integer && !c.real && !c.boolean &&
      (!c.text || !c.textNotDate))
    return TypeInfo::dateTimeN();
  if ((b == "char" || b == "varchar") && !d.max) {
    int declared = d.first > 0 ? d.first : 1;
    int widest = static_cast<int>(c.bytes);
    if (widest <= 8000) return TypeInfo::varChar(widest > declared ? widest : declared, b == "char" && widest <= declared);
  }
  if (b == "nchar" || b == "nvarchar" || b == "text" || b == "ntext" || b == "varchar" || b == "char") {
    int declared = d.max || d.first <= 0 ? 0 : d.first;
    int widest = static_cast<int>(c.characters);
    if (d.max || b == "text" || b == "ntext") declared = 4000;
    return TypeInfo::nVarChar(widest > declared ? widest : declared);
  }
  return inferred(c);
}

void writeResultSet(Writer& w, const ResultSet& result) {
  const size_t n = result.names.size();
  std::vector<TypeInfo> types;
  types.reserve(n);
  for (size_t i = 0; i < n; ++i) types.push_back(columnType(result, i));
  w.u8(token::kColMetadata);
  w.u16(static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) {
    w.u32(0);       // user type
    w.u16(0x0001);  // nullable
    writeTypeInfo(w, types[i]);
    w.bVarChar(result.names[i]);
  }
  for (const auto& row : result.rows) {
    w.u8(token::kRow);
    for (size_t i = 0; i < n; ++i) writeValue(w, types[i], row[i]);
  }
}

}  // namespace server
