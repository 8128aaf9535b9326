#include "output/preview_column.h"

#include <algorithm>
#include <bit>

#include "output/number_texts.h"
#include "platform/db/value.h"

namespace vq {

bool PreviewColumn::isNumber(std::size_t row) const {
  Kind k = kinds_[row];
  return k == Kind::Integer || k == Kind::Real || k == Kind::Boolean;
}

std::string_view PreviewColumn::text(std::size_t row) const {
  if (textEnds_.empty()) return {};
  std::uint64_t begin = row == 0 ? 0 : textEnds_[row - 1];
  return std::string_view(chars_).substr(begin, textEnds_[row] - begin);
}

double PreviewColumn::number(std::size_t row) const {
  switch (kinds_[row]) {
    case Kind::Null: return 0;
    case Kind::Boolean:
    case Kind::Integer: return static_cast<double>(std::bit_cast<std::int64_t>(payload_[row]));
    case Kind::Real: return std::bit_cast<double>(payload_[row]);
    default: return LeadingNumber(text(row));
  }
}

std::string PreviewColumn::plainText(std::size_t row) const {
  switch (kinds_[row]) {
    case Kind::Null: return {};
    case Kind::Boolean:
    case Kind::Integer: return std::to_string(std::bit_cast<std::int64_t>(payload_[row]));
    case Kind::Real: return db::Value::real(std::bit_cast<double>(payload_[row])).toText();
    default: return std::string(text(row));
  }
}

// Storage of a kind exists from its first cell on; earlier cells get empty entries, and every
// later cell an entry too, so that a cell's entry is found by its row.
void PreviewColumn::appendNull() {
  kinds_.push_back(Kind::Null);
  if (hasNumbers_) payload_.push_back(0);
  if (hasTexts_) textEnds_.push_back(chars_.size());
}

void PreviewColumn::noteNumber(std::size_t row, double value) {
  if (largest_ == SIZE_MAX || value > largestValue_) largest_ = row, largestValue_ = value;
  if (smallest_ == SIZE_MAX || value < smallestValue_) smallest_ = row, smallestValue_ = value;
}

void PreviewColumn::appendInteger(std::int64_t value, Kind kind) {
  const std::size_t row = kinds_.size();
  if (!hasNumbers_) payload_.assign(row, 0), hasNumbers_ = true;
  kinds_.push_back(kind);
  payload_.push_back(std::bit_cast<std::uint64_t>(value));
  if (hasTexts_) textEnds_.push_back(chars_.size());
  noteNumber(row, static_cast<double>(value));
}

void PreviewColumn::appendReal(double value) {
  const std::size_t row = kinds_.size();
  if (!hasNumbers_) payload_.assign(row, 0), hasNumbers_ = true;
  kinds_.push_back(Kind::Real);
  payload_.push_back(std::bit_cast<std::uint64_t>(value));
  if (hasTexts_) textEnds_.push_back(chars_.size());
  noteNumber(row, value);
}

void PreviewColumn::appendText(std::string_view value, Kind kind) {
  const std::size_t row = kinds_.size();
  if (!hasTexts_) textEnds_.assign(row, chars_.size()), hasTexts_ = true;
  kinds_.push_back(kind);
  if (hasNumbers_) payload_.push_back(0);
  chars_.append(value);
  textEnds_.push_back(chars_.size());
  if (longestText_ == SIZE_MAX || value.size() > text(longestText_).size()) longestText_ = row;
}

std::vector<std::size_t> PreviewColumn::widestRows() const {
  std::vector<std::size_t> rows;
  for (std::size_t r : {longestText_, largest_, smallest_})
    if (r != SIZE_MAX && std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
  return rows;
}

}  // namespace vq
