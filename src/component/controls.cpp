/*
 * Holds the value logic of the component's form controls with no display: dates, text boxes,
 * up-down counters, list and combo boxes, and a date picker. ListControl keeps the entries and the
 * current index. It calls overridable hooks (inserted, removed, entriesReset, currentChanged)
 * before notifyChange, so subclasses keep their own state in step. ListBox mirrors the entries
 * with a vector of selection flags, and ComboBox mirrors the current entry in its text. Bad
 * indexes and values throw ComponentError naming the component source and the qualified member.
 */
#include "component/controls.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "component/errors.h"
#include "platform/text/cp936.h"
#include "platform/text/ascii.h"

namespace vq {

namespace {

// The error carries the component source and a member path such as "Combo1(2).AddItem".
[[noreturn]] void invalidArgument(const std::string& where) {
  throw ComponentError(5, "无效的过程调用或参数", std::string(kComponentSource) + "." + where);
}

[[noreturn]] void invalidPropertyValue(const std::string& where) {
  throw ComponentError(380, "无效属性值", std::string(kComponentSource) + "." + where);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::chrono::year_month_day toYmd(const Date& d) {
  return std::chrono::year_month_day{std::chrono::year{d.year}, std::chrono::month{static_cast<unsigned>(d.month)},
                                     std::chrono::day{static_cast<unsigned>(d.day)}};
}

std::string twoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Date

std::optional<Date> Date::fromText(std::string_view text) {
  // Only the fixed form yyyy-mm-dd is accepted, with a digit in every other place, so signs and
  // spaces fail.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!isDigit(text[i])) return std::nullopt;
  auto number = [&](size_t from, size_t count) {
    int n = 0;
    for (size_t i = from; i < from + count; ++i) n = n * 10 + (text[i] - '0');
    return n;
  };
  Date d{number(0, 4), number(5, 2), number(8, 2)};
  // The digit checks alone let through days such as 31 in a 30-day month; valid() rejects them.
  if (!d.valid()) return std::nullopt;
  return d;
}

Date Date::today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool Date::valid() const {
  // The range check comes first so chrono only sees values it can hold. ok() then rejects days
  // past the month's end, including the 29th of February outside leap years.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  return toYmd(*this).ok();
}

std::string Date::text() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

Date Date::addDays(int n) const {
  // Going through sys_days lets n carry across months and years; a negative n goes back.
  std::chrono::year_month_day ymd{std::chrono::sys_days{toYmd(*this)} + std::chrono::days{n}};
  return Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
              static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// ---------------------------------------------------------------------------------------------
// Control, TextBox, UpDown

std::string Control::qualifiedName() const {
  return index < 0 ? name : name + "(" + std::to_string(index) + ")";
}

void TextBox::typeText(std::string_view typed) {
  // A locked or disabled box ignores typing and keeps its old text.
  if (locked || !enabled) return;
  std::string result(typed);
  // maxLength counts UTF-8 characters, not bytes, and the text is cut at a character boundary:
  // with maxLength 2, "abc" becomes "ab". Zero or unset means no limit.
  if (maxLength && *maxLength > 0) {
    size_t pos = 0;
    int characters = 0;
    while (pos < result.size() && characters < *maxLength) {
      text::decodeUtf8(result, pos);
      ++characters;
    }
    result.resize(pos);
  }
  text = std::move(result);
}

// The value is clamped, so repeated clicks stop at max, and down() likewise stops at min.
void UpDown::up() { value = std::min(max, value + increment); }

void UpDown::down() { value = std::max(min, value - increment); }

// ---------------------------------------------------------------------------------------------
// ListControl

int ListControl::addItem(std::string text, int at) {
  int count = listCount();
  int i;
  if (at >= 0) {
    // at == count appends; any position past the end throws.
    if (at > count) invalidArgument(qualifiedName() + ".AddItem");
    i = at;
  } else if (sorted) {
    // After entries that compare equal, so that equal entries keep the order they came in.
    auto place = std::upper_bound(entries_.begin(), entries_.end(), text, [](const std::string& a, const std::string& b) {
      return text::compareCi(a, b) < 0;
    });
    i = static_cast<int>(place - entries_.begin());
  } else {
    i = count;
  }
  entries_.insert(entries_.begin() + i, std::move(text));
  // The current index shifts when the insert lands at or before it, so the same entry stays
  // current.
  if (listIndex_ >= i) ++listIndex_;
  // The hook runs before notifyChange so that subclass state already matches the entries when
  // listeners see the change.
  inserted(i);
  notifyChange();
  return i;
}

void ListControl::removeItem(int i) {
  if (i < 0 || i >= listCount()) invalidArgument(qualifiedName() + ".RemoveItem");
  entries_.erase(entries_.begin() + i);
  // Removing the current entry leaves no entry current. Removing an entry before it shifts the
  // index down.
  if (listIndex_ == i)
    listIndex_ = -1;
  else if (listIndex_ > i)
    --listIndex_;
  removed(i);
  notifyChange();
}

void ListControl::clear() {
  entries_.clear();
  listIndex_ = -1;
  entriesReset();
  notifyChange();
}

void ListControl::setItems(std::vector<std::string> texts) {
  // stable_sort keeps equal texts in the order given, as addItem does.
  if (sorted)
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b) { return text::compareCi(a, b) < 0; });
  entries_ = std::move(texts);
  listIndex_ = -1;
  entriesReset();
  notifyChange();
}

const std::string& ListControl::list(int i) const {
  // Out-of-range indexes, -1 included, read as an empty string.
  static const std::string kNone;
  return (i >= 0 && i < listCount()) ? entries_[i] : kNone;
}

void ListControl::setList(int i, std::string text) {
  if (i < 0 || i >= listCount()) invalidArgument(qualifiedName() + ".List");
  entries_[i] = std::move(text);
  if (i == listIndex_) currentChanged();
  notifyChange();
}

// -1 means no entry. This setter skips currentChanged, so state that depends on the current entry
// is not refreshed.
void ListControl::setListIndexRaw(int i) {
  if (i < -1 || i >= listCount()) invalidPropertyValue(qualifiedName() + ".ListIndex");
  listIndex_ = i;
}

void ListControl::setListIndex(int i) {
  setListIndexRaw(i);
  currentChanged();
}

int ListControl::findString(std::string_view prefix, int start) const {
  int count = listCount();
  if (count == 0) return -1;
  if (start < 0 || start >= count) start = count - 1;  // the whole list, from the first entry
  // The search begins at the entry after start and wraps once around: with 3 entries and start 1
  // it checks 2, 0, 1.
  for (int step = 1; step <= count; ++step) {
    int i = (start + step) % count;
    if (text::startsWithIgnoringCase(entries_[i], prefix)) return i;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// ListBox

std::string ListBox::text() const { return list(listIndex_); }

bool ListBox::selected(int i) const {
  // Out-of-range indexes read as unselected instead of throwing.
  return i >= 0 && i < listCount() && selected_[static_cast<size_t>(i)] != 0;
}

void ListBox::setSelected(int i, bool on) {
  if (i < 0 || i >= listCount()) invalidPropertyValue(qualifiedName() + ".Selected");
  // With single selection, Selected only moves the current entry. Deselecting an entry that is not
  // current does nothing.
  if (!multiSelect) {
    if (on)
      setListIndex(i);
    else if (i == listIndex_)
      setListIndex(-1);
    return;
  }
  // With multiple selection the current index moves without currentChanged, so the other flags
  // stay as they are.
  setListIndexRaw(i);
  selected_[static_cast<size_t>(i)] = on ? 1 : 0;
}

int ListBox::selCount() const { return static_cast<int>(std::count(selected_.begin(), selected_.end(), 1)); }

void ListBox::currentChanged() {
  // Single selection clears every flag before marking the current entry. Multiple selection only
  // adds the current entry.
  if (!multiSelect) std::fill(selected_.begin(), selected_.end(), 0);
  if (listIndex_ >= 0) selected_[static_cast<size_t>(listIndex_)] = 1;
}

// inserted, removed and entriesReset keep selected_ the same length as the entries, which
// selected() and currentChanged index into.
void ListBox::inserted(int i) { selected_.insert(selected_.begin() + i, 0); }

void ListBox::removed(int i) { selected_.erase(selected_.begin() + i); }

void ListBox::entriesReset() {
  selected_.assign(entries_.size(), 0);
  topIndex = 0;
}

// ---------------------------------------------------------------------------------------------
// ComboBox

void ComboBox::setText(std::string value) {
  int match = -1;
  // Matching ignores case, and the first matching entry wins.
  for (int i = 0; i < listCount() && match < 0; ++i)
    if (text::equalsIgnoringCase(entries_[static_cast<size_t>(i)], value)) match = i;
  if (style == Style::DropDownList) {
    // A drop-down list only takes texts it offers. An empty text clears the selection.
    if (match < 0 && !value.empty())
      throw ComponentError(383, "'Text' 属性为只读", std::string(kComponentSource) + "." + qualifiedName() + ".Text");
    setListIndex(match);
    return;
  }
  // Editable styles keep the typed text even when no entry matches, with no entry current.
  setListIndexRaw(match);
  text_ = std::move(value);
}

void ComboBox::currentChanged() { text_ = list(listIndex_); }

void ComboBox::removed(int) {
  // Once its current entry is removed, a drop-down list shows no text.
  if (style == Style::DropDownList && listIndex_ < 0) text_.clear();
}

void ComboBox::entriesReset() { text_.clear(); }

// ---------------------------------------------------------------------------------------------
// DatePicker

void DatePicker::setValue(const Date& d) { value_ = std::clamp(d, lower(), std::max(lower(), upper())); }

void DatePicker::setMinDate(std::optional<Date> d) {
  minDate_ = d;
  // The current value is clamped again to the new bounds.
  setValue(value_);
}

void DatePicker::setMaxDate(std::optional<Date> d) {
  maxDate_ = d;
  setValue(value_);
}

std::string DatePicker::formattedText() const {
  std::string out;
  // yyyy, MM and dd are replaced wherever they start. Every other character, a single M or d
  // included, is copied as it stands, so "dd.MM.yyyy" gives two-digit day and month and a
  // four-digit year joined by dots.
  for (size_t i = 0; i < format.size();) {
    std::string_view rest = std::string_view(format).substr(i);
    if (rest.starts_with("yyyy")) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%04d", value_.year);
      out += buf;
      i += 4;
    } else if (rest.starts_with("MM")) {
      out += twoDigits(value_.month);
      i += 2;
    } else if (rest.starts_with("dd")) {
      out += twoDigits(value_.day);
      i += 2;
    } else {
      out += format[i++];
    }
  }
  return out;
}

}  // namespace vq
