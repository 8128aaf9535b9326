#pragma once
// The small control types every window model is made of. A window model (query dialog,
// pickers, list mover, wizards) holds one of these per control under the control's name and
// array index; the load sequence, the builders and the report run read and write them, and a
// view only mirrors them. Plain C++: nothing here knows about a screen.
//
// Misuse throws ComponentError with the usual control error numbers: 5 (bad index for
// addItem/removeItem/setList), 380 (bad listIndex or selection index), 383 (text set on a
// drop-down list that has no such entry).
#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq {

// A calendar date without time of day, as the date pickers hold it and as SQL texts write it
// ("yyyy-mm-dd").
struct Date {
  int year = 1900;
  int month = 1;
  int day = 1;

  // Exactly "yyyy-mm-dd" naming a real day of years 1 to 9999; anything else (2008-02-30,
  // "2008-2-3", a trailing time) gives nothing.
  static std::optional<Date> fromText(std::string_view text);
  // The workstation's date in local time.
  static Date today();

  // "yyyy-mm-dd".
  std::string text() const;
  // A real calendar day of years 1 to 9999.
  bool valid() const;
  // The date n days later (earlier for negative n), across months, years and leap days.
  Date addDays(int n) const;
  Date firstOfMonth() const { return Date{year, month, 1}; }

  friend auto operator<=>(const Date&, const Date&) = default;
  friend bool operator==(const Date&, const Date&) = default;
};

// What every control carries. `index` is the control's place in a control array
// (`OptAuditflag(1)` has index 1) and -1 for a control that is not in one.
struct Control {
  std::string name;
  int index = -1;
  bool visible = true;
  bool enabled = true;
  std::string caption;
  int tabIndex = 0;

  Control() = default;
  explicit Control(std::string controlName, int arrayIndex = -1)
      : name(std::move(controlName)), index(arrayIndex) {}
  virtual ~Control() = default;

  // "name" or "name(index)", as the control is addressed in the window.
  std::string qualifiedName() const;
};

struct Frame : Control {
  using Control::Control;
};

struct Label : Control {
  using Control::Control;
};

struct CommandButton : Control {
  using Control::Control;
};

struct TextBox : Control {
  using Control::Control;

  std::string text;
  std::optional<int> maxLength;  // in characters; none = no limit
  bool locked = false;           // shown, but the user cannot type

  // What the user's typing leaves in the box: nothing changes when the box is locked or
  // disabled, and the text is cut to maxLength characters. Code writes `text` directly.
  void typeText(std::string_view typed);
};

// 0 unchecked, 1 checked (2 greyed, which the component never sets).
struct CheckBox : Control {
  using Control::Control;
  int value = 0;
  bool checked() const { return value == 1; }
};

struct OptionButton : Control {
  using Control::Control;
  bool value = false;
};

// The entries and current entry that list boxes and combo boxes share. Entries are opaque
// texts; indices are 0-based; -1 means "no entry".
class ListControl : public Control {
 public:
  using Control::Control;

  // Insert in order instead of appending: the database's text order, without regard to case
  // (Chinese in code-page order after ASCII); an entry goes after the ones it equals. Entries
  // added at an explicit position still go there.
  bool sorted = false;
  // Called after the entries change (added, removed, replaced, cleared), so that a view can
  // refresh. Changes of the current entry alone do not call it.
  std::function<void()> onChange;

  // Adds an entry and returns its index: at `at` when given (0..listCount()), otherwise at its
  // sorted place in a sorted list, otherwise at the end. The current entry stays the same entry.
  int addItem(std::string text, int at = -1);
  // Removes entry i (error 5 when there is none). When it was the current entry, no entry is
  // current afterwards; a later current entry keeps being current under its new index.
  void removeItem(int i);
  // Removes every entry; no entry is current.
  void clear();
  // Replaces all entries at once (sorted when the list is sorted), with one change call; no
  // entry is current.
  void setItems(std::vector<std::string> texts);

  int listCount() const { return static_cast<int>(entries_.size()); }
  // The text of entry i; empty text when there is no such entry.
  const std::string& list(int i) const;
  // Replaces the text of entry i in place (no re-sorting); error 5 when there is no such entry.
  void setList(int i, std::string text);
  const std::vector<std::string>& items() const { return entries_; }

  int listIndex() const { return listIndex_; }
  // Makes entry i current (-1: none); error 380 outside -1..listCount()-1.
  void setListIndex(int i);

  // The first entry after `start` (-1: from the first entry) whose text begins with `prefix`
  // without regard to case, going on from the first entry after the last and stopping at
  // `start`; -1 when none does. An empty prefix matches any entry.
  int findString(std::string_view prefix, int start = -1) const;

 protected:
  // After the current index has changed (combo boxes keep their text in step).
  virtual void currentChanged() {}
  // After an entry was inserted at i or removed from i, and after all entries were replaced
  // (list boxes keep per-entry flags, combo boxes their text).
  virtual void inserted(int i) {}
  virtual void removed(int i) {}
  virtual void entriesReset() {}
  void notifyChange() {
    if (onChange) onChange();
  }
  void setListIndexRaw(int i);

  std::vector<std::string> entries_;
  int listIndex_ = -1;
};

class ListBox : public ListControl {
 public:
  using ListControl::ListControl;

  // Several entries can be selected at once; the current entry is then the one with the focus.
  bool multiSelect = false;
  int topIndex = 0;
  // Width in pixels the list can scroll horizontally (0: no horizontal scrolling).
  int horizontalExtent = 0;

  // The current entry's text; empty when no entry is current.
  std::string text() const;

  // Selection of entry i. In a single-selection list only the current entry is selected, so
  // selecting an entry makes it current and deselecting the current entry leaves none current.
  // In a multi-selection list each entry has its own flag and setting one makes that entry
  // current. Reading a missing entry gives false; setting one is error 380.
  bool selected(int i) const;
  void setSelected(int i, bool on);
  int selCount() const;

 protected:
  void currentChanged() override;
  void inserted(int i) override;
  void removed(int i) override;
  void entriesReset() override;

 private:
  std::vector<char> selected_;  // one flag per entry
};

class ComboBox : public ListControl {
 public:
  enum class Style { DropDownCombo, DropDownList };

  using ListControl::ListControl;

  Style style = Style::DropDownCombo;

  // The text shown: the current entry's text after it was chosen, or what was typed.
  const std::string& text() const { return text_; }
  // A drop-down combo takes any text and makes current the entry of exactly that text (without
  // regard to case), or none. A drop-down list only takes the text of one of its entries,
  // which becomes current; any other text is error 383 (empty text chooses no entry).
  // Making an entry current shows its text; making none current (setListIndex(-1), clear(),
  // setItems) empties the text. Removing the current entry empties the text of a drop-down
  // list and leaves a drop-down combo's text as it was.
  void setText(std::string text);

 protected:
  void currentChanged() override;
  void removed(int i) override;
  void entriesReset() override;

 private:
  std::string text_;
};

// A combo whose entries come from a query (`rowSource`, shown through the column `listField`);
// its text can also be typed.
struct DataCombo : ComboBox {
  using ComboBox::ComboBox;
  std::string rowSource;
  std::string listField;
  std::string boundText;
};

// A date picker, optionally with a check box in front that switches it on. The value always
// stays within the allowed range: setting a value or a bound moves the value inside.
class DatePicker : public Control {
 public:
  static constexpr Date kEarliest{1601, 1, 1};
  static constexpr Date kLatest{9999, 12, 31};

  using Control::Control;

  std::string format = "yyyy-MM-dd";  // "yyyy", "MM", "dd" stand for the parts
  bool checkBox = false;              // the picker has a check box
  bool checked = false;               // and it is ticked

  const Date& value() const { return value_; }
  void setValue(const Date& d);
  const std::optional<Date>& minDate() const { return minDate_; }
  const std::optional<Date>& maxDate() const { return maxDate_; }
  void setMinDate(std::optional<Date> d);
  void setMaxDate(std::optional<Date> d);

  // The value as `format` shows it ("2008-03-01", "2008", "03", "03-01").
  std::string formattedText() const;

 private:
  Date lower() const { return minDate_.value_or(kEarliest); }
  Date upper() const { return maxDate_.value_or(kLatest); }

  Date value_ = Date::today();
  std::optional<Date> minDate_;
  std::optional<Date> maxDate_;
};

// Up-down buttons that step a number shown in a buddy control (named by `buddy`).
struct UpDown : Control {
  using Control::Control;

  int value = 0;
  int min = 0;
  int max = 10;
  int increment = 1;
  std::string buddy;

  // One click on the up or down arrow: the value moves by `increment`, never past min or max.
  void up();
  void down();
};

}  // namespace vq
