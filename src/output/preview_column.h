#pragma once
// Column storage of a report result: one result column with every cell's kind, numbers kept as
// numbers and texts once each in one buffer. Storage is made only for the kinds that occur, so
// a text column holds no numbers and the other way round.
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
  std::size_t size() const { return kinds_.size(); }
  Kind kind(std::size_t row) const { return kinds_[row]; }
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

 private:
  void noteNumber(std::size_t row, double value);

  std::string name_;
  std::vector<Kind> kinds_;
  std::vector<std::uint64_t> payload_;  // per cell once a number occurred: bits of int64 or double
  std::string chars_;                   // the texts, one after another
  std::vector<std::uint64_t> textEnds_; // per cell once a text occurred: end of its text in chars_
  bool hasNumbers_ = false, hasTexts_ = false;
  std::size_t longestText_ = SIZE_MAX, largest_ = SIZE_MAX, smallest_ = SIZE_MAX;
  double largestValue_ = 0, smallestValue_ = 0;
};

}  // namespace vq
