#pragma once
// One field value as the component reads it: NULL is distinct from empty text, bits surface
// as Booleans and datetimes as dates (kept in the canonical text form YYYY-MM-DD HH:MM:SS).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace db {

class Value {
 public:
  enum class Kind { Null, Boolean, Integer, Real, Text, DateTime };

  Value() = default;
  static Value null() { return Value(); }
  static Value boolean(bool b) { Value v; v.kind_ = Kind::Boolean; v.integer_ = b ? 1 : 0; return v; }
  static Value integer(std::int64_t i) { Value v; v.kind_ = Kind::Integer; v.integer_ = i; return v; }
  static Value real(double d) { Value v; v.kind_ = Kind::Real; v.real_ = d; return v; }
  static Value text(std::string s) { Value v; v.kind_ = Kind::Text; v.text_ = std::move(s); return v; }
  static Value dateTime(std::string s) { Value v; v.kind_ = Kind::DateTime; v.text_ = std::move(s); return v; }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Real || kind_ == Kind::Boolean; }

  // Conversions as the component's readers make them: a NULL reads as 0, false or empty
  // text; text reads as a number from its leading digits (text without them counts 0).
  std::int64_t toInt() const;
  double toReal() const;
  bool toBool() const { return toInt() != 0; }
  // Plain text: integers in decimal, reals in their shortest plain decimal form, datetimes
  // as stored, Booleans as 1/0, NULL as empty text.
  std::string toText() const;
  // Text and datetimes: the stored text itself, without a copy (valid while the value is);
  // empty for the other kinds.
  std::string_view textView() const {
    return kind_ == Kind::Text || kind_ == Kind::DateTime ? std::string_view(text_) : std::string_view();
  }

  // The value replaced in place. The text storage stays with the value, so a row of values read
  // again and again allocates only when a text grows beyond what the cell held before.
  void setNull() { kind_ = Kind::Null; text_.clear(); }
  void setBoolean(bool b) { kind_ = Kind::Boolean; integer_ = b ? 1 : 0; text_.clear(); }
  void setInteger(std::int64_t i) { kind_ = Kind::Integer; integer_ = i; text_.clear(); }
  void setReal(double d) { kind_ = Kind::Real; real_ = d; text_.clear(); }
  void setText(std::string_view s, Kind kind = Kind::Text) { kind_ = kind; text_.assign(s.data(), s.size()); }

 private:
  Kind kind_ = Kind::Null;
  std::int64_t integer_ = 0;
  double real_ = 0;
  std::string text_;
};

}  // namespace db
