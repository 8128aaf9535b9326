#pragma once
// Column storage of a report result: one result column, every distinct value kept once (its
// kind with the number or the text) and per cell a small number naming its value: one byte
// while the column has at most 256 distinct values, two up to 65,536, four beyond. Report
// columns repeat a few shops, goods, colours, prices and size quantities over many rows, so
// most of them cost one or two bytes a row, numbers as well as texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vq {

class PreviewColumn {
 public:
  enum class Kind : std::uint8_t { Null, Boolean, Integer, Real, Text, DateTime };

  explicit PreviewColumn(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  std::size_t size() const { return size_; }
  Kind kind(std::size_t row) const { return values_[idAt(row)].kind; }
  bool isNumber(std::size_t row) const;
  // Text and datetime cells; empty for other kinds.
  std::string_view text(std::size_t row) const;
  // Numbers as they are; text read from its leading number; NULL as 0.
  double number(std::size_t row) const;
  // The cell as the database writes it: integers in decimal, reals in their plain form.
  std::string plainText(std::size_t row) const;

  void appendNull();
  void appendInteger(std::int64_t value, Kind kind = Kind::Integer);
  void appendReal(double value);
  void appendText(std::string_view value, Kind kind = Kind::Text);

  // Rows worth measuring when the column is fitted to its contents: the longest text and the
  // largest and smallest numbers (at most three rows, no repeats).
  std::vector<std::size_t> widestRows() const;

  // The number of distinct values (NULL, each number, each text) the column holds.
  std::size_t distinctValues() const { return values_.size(); }

 private:
  // A distinct value: a number's bits (int64 or double), or a text's place in chars_.
  struct Value {
    std::uint64_t bits;  // number: its bits; text: where it begins in chars_
    std::uint32_t length;
    Kind kind;
  };
  static bool isText(Kind kind) { return kind == Kind::Text || kind == Kind::DateTime; }
  std::string_view textOf(const Value& v) const;
  // What the table compares first: a number's bits, a text of up to seven bytes itself, a
  // longer text its hash (then its bytes). Equal keys of exact ones mean equal values.
  struct Key {
    std::uint64_t key;
    bool exact;
  };
  static Key keyOf(Kind kind, std::uint64_t bits, std::string_view text);
  static std::size_t slotHash(Kind kind, std::uint64_t key);
  // The id of a distinct value, added when new (`bits` is ignored for texts).
  std::uint32_t intern(Kind kind, std::uint64_t bits, std::string_view text);
  void append(Kind kind, std::uint64_t bits, std::string_view text);
  std::uint32_t idAt(std::size_t row) const;
  void pushId(std::uint32_t id);
  void widenIds(int width);
  void growSlots();
  void noteNumber(std::size_t row, double value);

  std::string name_;
  std::size_t size_ = 0;
  std::vector<Value> values_;
  // The texts of the distinct values one after another.
  std::string chars_;
  // Per cell the id of its value in idWidth_ bytes; an open-addressed table finds a value's id
  // (id + 1 in a slot, 0 for an empty slot); the last value appended is found without it
  // (grouped rows repeat it).
  std::vector<std::uint8_t> ids_;
  int idWidth_ = 1;
  struct Slot {
    std::uint64_t key;
    std::uint32_t id;
    Kind kind;
  };
  std::vector<Slot> slots_;
  std::uint32_t lastId_ = UINT32_MAX;
  Key lastKey_{0, false};  // the key of the last value appended, when exact
  Kind lastKind_ = Kind::Null;
  std::size_t longestText_ = SIZE_MAX, largest_ = SIZE_MAX, smallest_ = SIZE_MAX;
  std::size_t longestLength_ = 0;
  double largestValue_ = 0, smallestValue_ = 0;
};

}  // namespace vq
