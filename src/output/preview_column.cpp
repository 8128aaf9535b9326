#include "output/preview_column.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

#include "output/number_texts.h"
#include "platform/db/value.h"

namespace vq {

bool PreviewColumn::isNumber(std::size_t row) const {
  Kind k = kind(row);
  return k == Kind::Integer || k == Kind::Real || k == Kind::Boolean;
}

std::string_view PreviewColumn::distinct(std::uint32_t id) const {
  const std::uint64_t begin = id == 0 ? 0 : ends_[id - 1];
  return std::string_view(chars_).substr(begin, ends_[id] - begin);
}

std::uint32_t PreviewColumn::idAt(std::size_t row) const {
  const std::uint8_t* p = ids_.data() + row * idWidth_;
  switch (idWidth_) {
    case 1: return p[0];
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    default: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

std::string_view PreviewColumn::text(std::size_t row) const {
  const Kind k = kind(row);
  if (k != Kind::Text && k != Kind::DateTime) return {};
  return distinct(idAt(row));
}

double PreviewColumn::number(std::size_t row) const {
  switch (kind(row)) {
    case Kind::Null: return 0;
    case Kind::Boolean:
    case Kind::Integer: return static_cast<double>(std::bit_cast<std::int64_t>(payload_[row]));
    case Kind::Real: return std::bit_cast<double>(payload_[row]);
    default: return LeadingNumber(text(row));
  }
}

std::string PreviewColumn::plainText(std::size_t row) const {
  switch (kind(row)) {
    case Kind::Null: return {};
    case Kind::Boolean:
    case Kind::Integer: return std::to_string(std::bit_cast<std::int64_t>(payload_[row]));
    case Kind::Real: return db::Value::real(std::bit_cast<double>(payload_[row])).toText();
    default: return std::string(text(row));
  }
}

void PreviewColumn::noteKind(Kind kind) {
  if (size_ == 0) uniform_ = kind;
  if (!mixed_ && kind != uniform_) {
    mixed_ = true;
    kinds_.assign(size_, uniform_);
  }
  if (mixed_) kinds_.push_back(kind);
  ++size_;
}

void PreviewColumn::pushId(std::uint32_t id) {
  const std::size_t at = ids_.size();
  ids_.resize(at + idWidth_);
  switch (idWidth_) {
    case 1: ids_[at] = static_cast<std::uint8_t>(id); break;
    case 2: {
      const auto v = static_cast<std::uint16_t>(id);
      std::memcpy(ids_.data() + at, &v, 2);
      break;
    }
    default: std::memcpy(ids_.data() + at, &id, 4);
  }
}

void PreviewColumn::widenIds(int width) {
  std::vector<std::uint8_t> wider(ids_.size() / idWidth_ * width);
  const std::size_t cells = ids_.size() / idWidth_;
  for (std::size_t row = 0; row < cells; ++row) {
    const std::uint32_t id = idAt(row);
    if (width == 2) {
      const auto v = static_cast<std::uint16_t>(id);
      std::memcpy(wider.data() + row * 2, &v, 2);
    } else {
      std::memcpy(wider.data() + row * 4, &id, 4);
    }
  }
  ids_ = std::move(wider);
  idWidth_ = width;
}

void PreviewColumn::growSlots() {
  std::vector<std::uint32_t> slots(slots_.empty() ? 64 : slots_.size() * 2, 0);
  const std::size_t mask = slots.size() - 1;
  for (std::uint32_t id = 0; id < ends_.size(); ++id) {
    std::size_t at = std::hash<std::string_view>{}(distinct(id)) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = id + 1;
  }
  slots_ = std::move(slots);
}

std::uint32_t PreviewColumn::internText(std::string_view value) {
  if ((ends_.size() + 1) * 2 > slots_.size()) growSlots();
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = std::hash<std::string_view>{}(value) & mask;
  for (; slots_[at] != 0; at = (at + 1) & mask)
    if (distinct(slots_[at] - 1) == value) return slots_[at] - 1;
  const auto id = static_cast<std::uint32_t>(ends_.size());
  chars_.append(value);
  ends_.push_back(chars_.size());
  slots_[at] = id + 1;
  if (id == 0x100 && idWidth_ < 2) widenIds(2);
  if (id == 0x10000 && idWidth_ < 4) widenIds(4);
  return id;
}

// Storage of a kind exists from its first cell on; earlier cells get empty entries, and every
// later cell an entry too, so that a cell's entry is found by its row.
void PreviewColumn::appendNull() {
  noteKind(Kind::Null);
  if (hasNumbers_) payload_.push_back(0);
  if (hasTexts_) pushId(0);
}

void PreviewColumn::noteNumber(std::size_t row, double value) {
  if (largest_ == SIZE_MAX || value > largestValue_) largest_ = row, largestValue_ = value;
  if (smallest_ == SIZE_MAX || value < smallestValue_) smallest_ = row, smallestValue_ = value;
}

void PreviewColumn::appendInteger(std::int64_t value, Kind kind) {
  const std::size_t row = size_;
  if (!hasNumbers_) payload_.assign(row, 0), hasNumbers_ = true;
  noteKind(kind);
  payload_.push_back(std::bit_cast<std::uint64_t>(value));
  if (hasTexts_) pushId(0);
  noteNumber(row, static_cast<double>(value));
}

void PreviewColumn::appendReal(double value) {
  const std::size_t row = size_;
  if (!hasNumbers_) payload_.assign(row, 0), hasNumbers_ = true;
  noteKind(Kind::Real);
  payload_.push_back(std::bit_cast<std::uint64_t>(value));
  if (hasTexts_) pushId(0);
  noteNumber(row, value);
}

void PreviewColumn::appendText(std::string_view value, Kind kind) {
  const std::size_t row = size_;
  if (!hasTexts_) ids_.assign(row * idWidth_, 0), hasTexts_ = true;
  // The text is interned before the cell's id goes in: a new distinct text may widen the ids.
  const std::uint32_t id = internText(value);
  noteKind(kind);
  if (hasNumbers_) payload_.push_back(0);
  pushId(id);
  if (longestText_ == SIZE_MAX || value.size() > text(longestText_).size()) longestText_ = row;
}

std::vector<std::size_t> PreviewColumn::widestRows() const {
  std::vector<std::size_t> rows;
  for (std::size_t r : {longestText_, largest_, smallest_})
    if (r != SIZE_MAX && std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
  return rows;
}

}  // namespace vq
