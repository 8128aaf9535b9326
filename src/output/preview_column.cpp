/*
 * Stores one result column as a dictionary of distinct values plus an id for each cell. Each
 * append first records whether the row is the longest text or the largest or smallest number, then
 * interns the value. intern returns the previous id when the value repeats the row before;
 * otherwise it probes an open-addressed table of Slots, and on a miss adds the value to values_
 * and its bytes to chars_. pushId then stores the id in idWidth_ bytes, after intern has widened
 * the array if needed. Reads go from idAt to values_ and decode by kind.
 */
#include "output/preview_column.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "output/number_texts.h"
#include "platform/db/value.h"

namespace vq {

bool PreviewColumn::isNumber(std::size_t row) const {
  Kind k = kind(row);
  return k == Kind::Integer || k == Kind::Real || k == Kind::Boolean;
}

std::string_view PreviewColumn::textOf(const Value& v) const {
  // A text value's bits hold its offset into chars_; views point into chars_ and become invalid
  // when a later append grows it.
  return std::string_view(chars_.data() + v.bits, v.length);
}

std::uint32_t PreviewColumn::idAt(std::size_t row) const {
  // Ids are copied with memcpy in host byte order and read back the same way, idWidth_ bytes per
  // row.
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
  const Value& v = values_[idAt(row)];
  if (!isText(v.kind)) return {};
  return textOf(v);
}

double PreviewColumn::number(std::size_t row) const {
  const Value& v = values_[idAt(row)];
  switch (v.kind) {
    case Kind::Null: return 0;
    case Kind::Boolean:
    // Booleans are stored through appendInteger, so both kinds decode from int64 bits.
    case Kind::Integer: return static_cast<double>(std::bit_cast<std::int64_t>(v.bits));
    case Kind::Real: return std::bit_cast<double>(v.bits);
    // Text and datetime cells are parsed, so '12 pcs' counts 12 and an empty text counts 0.
    default: return LeadingNumber(textOf(v));
  }
}

std::string PreviewColumn::plainText(std::size_t row) const {
  const Value& v = values_[idAt(row)];
  switch (v.kind) {
    case Kind::Null: return {};
    case Kind::Boolean:
    case Kind::Integer: return std::to_string(std::bit_cast<std::int64_t>(v.bits));
    case Kind::Real: return db::Value::real(std::bit_cast<double>(v.bits)).toText();
    default: return std::string(textOf(v));
  }
}

void PreviewColumn::pushId(std::uint32_t id) {
  if (idWidth_ == 1) {
    ids_.push_back(static_cast<std::uint8_t>(id));
    return;
  }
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
  // Old ids are read through idAt while idWidth_ still holds the old width; the width changes only
  // after the copy.
  const std::size_t cells = ids_.size() / idWidth_;
  std::vector<std::uint8_t> wider;
  wider.reserve(std::max(ids_.capacity() / idWidth_, cells) * width);
  wider.resize(cells * width);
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

namespace {

// Up to seven bytes in one number (a loop the compiler keeps inline, unlike a call to memcpy).
std::uint64_t packed(const char* p, std::size_t n) {
  std::uint64_t w = 0;
  for (std::size_t i = 0; i < n; ++i) w |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return w;
}

// Eight bytes at a time, for the short texts of report cells.
std::uint64_t textHash(std::string_view text) {
  std::uint64_t h = text.size() * 0x9E3779B97F4A7C15ULL;
  const char* p = text.data();
  std::size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 31;
  }
  if (n > 0) h = (h ^ packed(p, n)) * 0xBF58476D1CE4E5B9ULL;
  return h;
}

}  // namespace

PreviewColumn::Key PreviewColumn::keyOf(Kind kind, std::uint64_t bits, std::string_view text) {
  if (!isText(kind)) return {bits, true};
  // A short text's bytes fill the low 56 bits and its length the top byte, so the key is exact;
  // for example, 'ab' becomes 0x6261 | 2 << 56.
  if (text.size() <= 7) return {packed(text.data(), text.size()) | (static_cast<std::uint64_t>(text.size()) << 56), true};
  return {textHash(text), false};
}

std::size_t PreviewColumn::slotHash(Kind kind, std::uint64_t key) {
  std::uint64_t h = key + static_cast<std::uint64_t>(kind);
  // Mixed so that the low bits the table uses depend on all of them: a double's low bits are
  // mostly zero.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDULL;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ULL;
  h ^= h >> 33;
  return static_cast<std::size_t>(h);
}

void PreviewColumn::growSlots() {
  // Sizes stay powers of two from 64 upward, so masking with size - 1 serves as the modulo; a slot
  // whose id is 0 is empty.
  std::vector<Slot> slots(slots_.empty() ? 64 : slots_.size() * 2, Slot{0, 0, Kind::Null});
  const std::size_t mask = slots.size() - 1;
  for (const Slot& old : slots_) {
    if (old.id == 0) continue;
    std::size_t at = slotHash(old.kind, old.key) & mask;
    while (slots[at].id != 0) at = (at + 1) & mask;
    slots[at] = old;
  }
  slots_ = std::move(slots);
}

std::uint32_t PreviewColumn::intern(Kind kind, std::uint64_t bits, std::string_view text) {
  const bool textual = isText(kind);
  // The value of the row before, the commonest case: by its key alone for numbers and short
  // texts; a long text by its bytes before it is hashed.
  Key key;
  if (textual && text.size() > 7) {
    // Long texts have no exact key, so the repeat check compares their bytes with the previous
    // value.
    if (lastId_ != UINT32_MAX && values_[lastId_].kind == kind && textOf(values_[lastId_]) == text) return lastId_;
    key = keyOf(kind, bits, text);
  } else {
    key = keyOf(kind, bits, text);
    // The kind must match as well: an Integer and a Boolean with the same bits, or a Text and a
    // DateTime with the same bytes, are different values.
    if (lastId_ != UINT32_MAX && lastKey_.exact && lastKey_.key == key.key && lastKind_ == kind) return lastId_;
  }
  // The table is kept at most half full; the first intern grows it from empty to 64 slots.
  if ((values_.size() + 1) * 2 > slots_.size()) growSlots();
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = slotHash(kind, key.key) & mask;
  // These are set before the lookup, so they describe this value whether it is found or added.
  lastKey_ = key;
  lastKind_ = kind;
  for (; slots_[at].id != 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    // Slots store id + 1, and a matching key that is not exact is confirmed by comparing the text
    // bytes.
    if (slot.key == key.key && slot.kind == kind && (key.exact || textOf(values_[slot.id - 1]) == text))
      return lastId_ = slot.id - 1;
  }
  const auto id = static_cast<std::uint32_t>(values_.size());
  std::uint32_t length = 0;
  if (textual) {
    // For texts, bits is replaced by the offset at which the bytes are appended to chars_.
    bits = chars_.size();
    length = static_cast<std::uint32_t>(text.size());
    chars_.append(text);
  }
  values_.push_back(Value{bits, length, kind});
  slots_[at] = Slot{key.key, id + 1, kind};
  // Id 256 is the 257th distinct value and the first that does not fit in one byte, so the ids
  // widen to two bytes before append stores it; id 65536 likewise widens them to four.
  if (id == 0x100 && idWidth_ < 2) widenIds(2);
  if (id == 0x10000 && idWidth_ < 4) widenIds(4);
  return lastId_ = id;
}

void PreviewColumn::append(Kind kind, std::uint64_t bits, std::string_view text) {
  // The value is interned before the cell's id goes in: a new distinct value may widen the ids.
  pushId(intern(kind, bits, text));
  ++size_;
}

void PreviewColumn::appendNull() { append(Kind::Null, 0, {}); }

void PreviewColumn::noteNumber(std::size_t row, double value) {
  // Strict comparisons keep the first row that reaches a maximum or minimum.
  if (largest_ == SIZE_MAX || value > largestValue_) largest_ = row, largestValue_ = value;
  if (smallest_ == SIZE_MAX || value < smallestValue_) smallest_ = row, smallestValue_ = value;
}

void PreviewColumn::appendInteger(std::int64_t value, Kind kind) {
  noteNumber(size_, static_cast<double>(value));
  append(kind, std::bit_cast<std::uint64_t>(value), {});
}

void PreviewColumn::appendReal(double value) {
  noteNumber(size_, value);
  append(Kind::Real, std::bit_cast<std::uint64_t>(value), {});
}

void PreviewColumn::appendText(std::string_view value, Kind kind) {
  if (longestText_ == SIZE_MAX || value.size() > longestLength_) longestText_ = size_, longestLength_ = value.size();
  append(kind, 0, value);
}

std::vector<std::size_t> PreviewColumn::widestRows() const {
  std::vector<std::size_t> rows;
  // Rows that are unset or already listed are skipped, so a row that is both the longest and the
  // largest appears once.
  for (std::size_t r : {longestText_, largest_, smallest_})
    if (r != SIZE_MAX && std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
  return rows;
}

}  // namespace vq
