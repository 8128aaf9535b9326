#pragma once
// Column storage of a report result: one result column with every cell's kind, numbers kept as
// numbers and texts once per distinct value. Storage is made only for what occurs: a column of
// one kind keeps no per-cell kind, a text column holds no numbers and the other way round, and
// a text cell is a small number naming its distinct text (one byte while the column has at most
// 256 distinct texts, two up to 65,536, four beyond). Report columns repeat a few shops, goods
// and colours over many rows, so most of them cost one or two bytes a row.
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
  Kind kind(std::size_t row) const { return mixed_ ? kinds_[row] : uniform_; }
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

  // The number of distinct texts the column holds.
  std::size_t distinctTexts() const { return ends_.size(); }

 private:
  void noteKind(Kind kind);
  void noteNumber(std::size_t row, double value);
  // The id of a distinct text, added when new.
  std::uint32_t internText(std::string_view value);
  std::string_view distinct(std::uint32_t id) const;
  std::uint32_t idAt(std::size_t row) const;
  void pushId(std::uint32_t id);
  void widenIds(int width);
  void growSlots();

  std::string name_;
  std::size_t size_ = 0;
  Kind uniform_ = Kind::Null;             // the kind of every cell while the column has one kind
  bool mixed_ = false;
  std::vector<Kind> kinds_;               // per cell once a second kind occurred
  std::vector<std::uint64_t> payload_;    // per cell once a number occurred: bits of int64 or double
  bool hasNumbers_ = false, hasTexts_ = false;
  // Texts: the distinct ones one after another in chars_ (text i ends at ends_[i]); per cell the
  // id of its text in idWidth_ bytes; an open-addressed table of ids + 1 finds a text's id.
  std::string chars_;
  std::vector<std::uint64_t> ends_;
  std::vector<std::uint8_t> ids_;
  int idWidth_ = 1;
  std::vector<std::uint32_t> slots_;
  std::size_t longestText_ = SIZE_MAX, largest_ = SIZE_MAX, smallest_ = SIZE_MAX;
  double largestValue_ = 0, smallestValue_ = 0;
};

}  // namespace vq
