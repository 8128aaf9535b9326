/*
 * Converts field values between kinds, finds recordset fields by name, keeps a stored-procedure
 * command's named parameters, and hands a statement watch to connections that take one. Text
 * becomes a number leniently: toInt reads only a leading integer, while toReal first tries the
 * backend's number parser and falls back to that leading integer.
 */
#include "platform/db/connection.h"

#include "platform/db/error.h"
#include "platform/db/sqlite/number_text.h"
#include "platform/db/statement_watch.h"
#include "platform/text/ascii.h"

namespace db {
namespace {

// Parameter names match with or without their leading '@'.
bool sameName(std::string_view a, std::string_view b) {
  if (!a.empty() && a[0] == '@') a.remove_prefix(1);
  if (!b.empty() && b[0] == '@') b.remove_prefix(1);
  return text::equalsIgnoringCase(a, b);
}

// Skips leading blanks (not tabs), takes one sign, then digits up to the first other character: "
// -12abc" gives -12, "abc" or "" gives 0.
std::int64_t leadingInteger(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  std::int64_t n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = n * 10 + (s[i] - '0');
  return negative ? -n : n;
}

}  // namespace

std::int64_t Value::toInt() const {
  switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Boolean:
    case Kind::Integer: return integer_;
    // The cast truncates toward zero: 2.9 gives 2, -2.9 gives -2.
    case Kind::Real: return static_cast<std::int64_t>(real_);
    default: return leadingInteger(text_);
  }
}

double Value::toReal() const {
  switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Boolean:
    case Kind::Integer: return static_cast<double>(integer_);
    case Kind::Real: return real_;
    default: {
      bool isInt;
      std::int64_t i;
      double d;
      if (sqlite::parseNumber(text_, isInt, i, d)) return isInt ? static_cast<double>(i) : d;
      // Text the parser rejects still yields whatever integer it starts with.
      return static_cast<double>(leadingInteger(text_));
    }
  }
}

std::string Value::toText() const {
  switch (kind_) {
    case Kind::Null: return {};
    case Kind::Boolean:
    case Kind::Integer: return std::to_string(integer_);
    case Kind::Real: return sqlite::plainNumber(real_);
    default: return text_;
  }
}

int Recordset::fieldIndex(std::string_view name) const {
  // With duplicate names the first field in order wins.
  for (int i = 0; i < fieldCount(); ++i)
    if (text::equalsIgnoringCase(fieldName(i), name)) return i;
  return -1;
}

const Value& Recordset::field(std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) throwNoField(std::string(name));
  return field(i);
}

Command& Command::set(const std::string& name, Value value, ParameterDirection direction) {
  // "@Id" and "id" are one parameter: the value and direction are replaced, but the stored name
  // stays as first given.
  for (Parameter& p : parameters_) {
    if (sameName(p.name, name)) {
      p.value = std::move(value);
      p.direction = direction;
      return *this;
    }
  }
  parameters_.push_back({name, std::move(value), direction});
  return *this;
}

const Value& Command::get(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (sameName(p.name, name)) return p.value;
  throwNoField(std::string(name));
}

bool setStatementWatch(Connection& connection, StatementWatch watch) {
  auto* watchable = dynamic_cast<WatchableConnection*>(&connection);
  // The connection cannot be watched; the watch is dropped and the caller learns so from false.
  if (!watchable) return false;
  watchable->setStatementWatch(std::move(watch));
  return true;
}

}  // namespace db
