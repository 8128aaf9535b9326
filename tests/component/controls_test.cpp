/*
 * Tests the value and control types the windows are built from. Date parsing, day arithmetic and
 * ordering are checked; list and combo boxes keep their entries, current index, selection flags
 * and shown text consistent as entries change; date pickers, text boxes and up-down buttons hold
 * their values inside limits. Bad indices and values throw vq::ComponentError, and errorNumber
 * turns that into a number so a test can compare it. Each test builds its own controls, so no test
 * depends on another.
 */
#include "component/controls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "component/errors.h"

namespace {

using vq::ComboBox;
using vq::Date;
using vq::DatePicker;
using vq::ListBox;

// Copies the entries into a vector so the whole list compares in one EXPECT_EQ.
std::vector<std::string> entries(const vq::ListControl& list) { return list.items(); }

// Returns the number of the ComponentError the action throws, or 0 if it throws nothing. Any other
// exception type propagates and fails the test.
long errorNumber(const std::function<void()>& action) {
  try {
    action();
  } catch (const vq::ComponentError& e) {
    return e.number();
  }
  return 0;
}

// --- Date ------------------------------------------------------------------------------------

TEST(DateValue, FromTextAcceptsOnlyRealDaysInTheSqlForm) {
  struct Case {
    const char* text;
    bool valid;
  };
  // Only yyyy-MM-dd with two-digit month and day naming a real day is accepted. 2000-02-29 passes
  // because 2000 is divisible by 400, while 2100-02-29 fails because 2100 is not. Years 0001 to
  // 9999 are allowed, but 0000 is not, and any time part or trailing text rejects the date.
  const Case cases[] = {
      {"2008-03-01", true},  {"2008-02-29", true},  {"2000-02-29", true},   {"9999-12-31", true},
      {"0001-01-01", true},  {"2008-02-30", false}, {"2100-02-29", false},  {"2007-02-29", false},
      {"2008-04-31", false}, {"2008-13-01", false}, {"2008-00-10", false},  {"0000-01-01", false},
      {"2008-2-3", false},   {"2008/02/03", false}, {"2008-02-03 00:00:00", false},
      {"", false},           {"20080203xx", false}, {"2008-0a-03", false},
  };
  for (const auto& c : cases) {
    auto d = Date::fromText(c.text);
    EXPECT_EQ(d.has_value(), c.valid) << c.text;
    if (d) {
      // A valid date prints back exactly the text it was read from.
      EXPECT_EQ(d->text(), c.text);
    }
  }
}

TEST(DateValue, AddDaysCrossesMonthsYearsAndLeapDays) {
  struct Case {
    const char* from;
    int days;
    const char* to;
  };
  // Example: 2008-03-15 minus 15 days is 2008-02-29 because 2008 is a leap year, and 15 more days
  // back gives 2008-02-14. Likewise 2008 has 366 days, so 2008-01-01 plus 366 is 2009-01-01.
  const Case cases[] = {
      {"2008-01-31", 1, "2008-02-01"},   {"2008-02-28", 1, "2008-02-29"},  {"2007-02-28", 1, "2007-03-01"},
      {"2008-12-31", 1, "2009-01-01"},   {"2009-01-01", -1, "2008-12-31"}, {"2008-03-01", -1, "2008-02-29"},
      {"2008-03-15", 0, "2008-03-15"},   {"2008-03-15", -30, "2008-02-14"}, {"2008-01-01", 366, "2009-01-01"},
  };
  // Dereferences fromText without a check, which relies on every from value in the table being a
  // valid date.
  for (const auto& c : cases)
    EXPECT_EQ(Date::fromText(c.from)->addDays(c.days).text(), c.to) << c.from << " + " << c.days;
}

TEST(DateValue, OrdersByYearThenMonthThenDay) {
  const Date earlier{2008, 12, 31};
  const Date later{2009, 1, 1};
  EXPECT_LT(earlier, later);
  EXPECT_LT((Date{2008, 2, 28}), (Date{2008, 3, 1}));
  EXPECT_GT((Date{2008, 3, 2}), (Date{2008, 3, 1}));
  EXPECT_EQ((Date{2008, 3, 1}), *Date::fromText("2008-03-01"));
  // firstOfMonth keeps the year and month and sets the day to 1.
  EXPECT_EQ((Date{2008, 3, 17}).firstOfMonth(), (Date{2008, 3, 1}));
}

TEST(DateValue, TodayIsTheWorkstationDate) {
  const Date today = Date::today();
  ASSERT_TRUE(today.valid());
  // Local time is at most a day away from the UTC date.
  std::chrono::year_month_day utc{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  // Builds the UTC calendar day from std::chrono. Local and UTC dates differ by at most one day
  // whatever the zone, so the range check below passes anywhere.
  const Date utcDate{static_cast<int>(utc.year()), static_cast<int>(static_cast<unsigned>(utc.month())),
                     static_cast<int>(static_cast<unsigned>(utc.day()))};
  EXPECT_GE(today, utcDate.addDays(-1));
  EXPECT_LE(today, utcDate.addDays(1));
}

// --- List boxes ------------------------------------------------------------------------------

TEST(ControlsListBox, SortedListInsertsWithoutRegardToCase) {
  ListBox list("ListCust");
  list.sorted = true;
  // Sorted insertion ignores case. Trace: sh02 goes to 0, BJ01 before it to 0, SH01 between them
  // to 1, sh01 equals SH01 and so lands right after it at 2, and gz01 falls between BJ01 and SH01
  // at 1.
  EXPECT_EQ(list.addItem("sh02"), 0);
  EXPECT_EQ(list.addItem("BJ01"), 0);
  EXPECT_EQ(list.addItem("SH01"), 1);
  EXPECT_EQ(list.addItem("sh01"), 2);  // after the entry it equals
  EXPECT_EQ(list.addItem("gz01"), 1);
  EXPECT_EQ(entries(list), (std::vector<std::string>{"BJ01", "gz01", "SH01", "sh01", "sh02"}));
  // An explicit place wins over the order.
  EXPECT_EQ(list.addItem("AA", 4), 4);
  EXPECT_EQ(list.list(4), "AA");

  // setItems replaces all entries, and a sorted list orders them the same way, ignoring case.
  list.setItems({"b", "C", "a"});
  EXPECT_EQ(entries(list), (std::vector<std::string>{"a", "b", "C"}));
}

TEST(ControlsListBox, FindStringSearchesPrefixesAfterStartAndWraps) {
  ListBox list("ListProduct");
  for (const char* e : {"SH01    上海一店", "sh02", "BJ01", "Sh03"}) list.addItem(e);
  struct Case {
    const char* prefix;
    int start;
    int expected;
  };
  // Search starts at the entry after start, wraps round, and checks start itself last, with case
  // ignored. Start -1 and start 99 both begin at entry 0. An empty prefix matches the next entry,
  // and a prefix longer than every entry matches none.
  const Case cases[] = {
      {"sh", -1, 0}, {"sh", 0, 1}, {"sh", 1, 3}, {"sh", 3, 0},  // wraps to the first entry
      {"bj", 2, 2},                                             // the start entry is looked at last
      {"SH01    上海", -1, 0}, {"gz", -1, -1}, {"", 1, 2}, {"sh", 99, 0}, {"sh02x", -1, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(list.findString(c.prefix, c.start), c.expected) << c.prefix << " after " << c.start;
  // An empty list gives -1 and does not throw.
  EXPECT_EQ(ListBox().findString("a"), -1);
}

TEST(ControlsListBox, CurrentEntryFollowsItsEntry) {
  ListBox list("listSelCust");
  for (const char* e : {"a", "b", "c", "d"}) list.addItem(e);
  // The current index follows its entry: removing entry 0 moves it from 2 to 1, and inserting at 0
  // moves it back to 2, so text() stays c throughout.
  list.setListIndex(2);
  EXPECT_EQ(list.text(), "c");
  list.removeItem(0);
  EXPECT_EQ(list.listIndex(), 1);
  list.addItem("z", 0);
  EXPECT_EQ(list.listIndex(), 2);
  EXPECT_EQ(list.text(), "c");
  // Removing the current entry itself leaves no current entry, so text is empty and nothing is
  // selected.
  list.removeItem(2);  // the current entry itself
  EXPECT_EQ(list.listIndex(), -1);
  EXPECT_EQ(list.text(), "");
  EXPECT_EQ(list.selCount(), 0);
  list.setListIndex(0);
  list.clear();
  EXPECT_EQ(list.listIndex(), -1);
  EXPECT_EQ(list.listCount(), 0);
  // list() with an index past the end returns an empty string instead of raising an error.
  EXPECT_EQ(list.list(0), "");
}

TEST(ControlsListBox, SingleSelectionIsTheCurrentEntry) {
  ListBox list("ListSupply");
  for (const char* e : {"a", "b", "c"}) list.addItem(e);
  // Without multiSelect, selecting an entry makes it current and deselects the one before.
  // Deselecting the current entry leaves no current entry.
  list.setSelected(0, true);
  list.setSelected(2, true);
  EXPECT_EQ(list.listIndex(), 2);
  EXPECT_FALSE(list.selected(0));
  EXPECT_TRUE(list.selected(2));
  list.setSelected(2, false);
  EXPECT_EQ(list.listIndex(), -1);
  EXPECT_EQ(list.selCount(), 0);
}

TEST(ControlsListBox, MultiSelectionKeepsOneFlagPerEntry) {
  ListBox list("ListSelProduct");
  list.multiSelect = true;
  for (const char* e : {"a", "b", "c", "d"}) list.addItem(e);
  list.setSelected(0, true);
  list.setSelected(2, true);
  // With multiSelect every entry has its own flag, and making an entry current adds it to the
  // selection. Deselecting the current entry keeps it current.
  list.setListIndex(3);  // selects without deselecting the others
  EXPECT_EQ(list.selCount(), 3);
  list.setSelected(3, false);
  EXPECT_EQ(list.listIndex(), 3);
  EXPECT_FALSE(list.selected(3));
  // After entry 0 is removed, the flag of c moves with it from 2 to 1. selected() with an index
  // past the end answers false, whereas setSelected raises 380.
  list.removeItem(0);  // the flags move with their entries
  EXPECT_TRUE(list.selected(1));
  EXPECT_EQ(list.list(1), "c");
  EXPECT_FALSE(list.selected(0));
  EXPECT_FALSE(list.selected(7));
}

TEST(ControlsListBox, BadIndicesRaiseTheControlErrors) {
  ListBox list("ListTin");
  list.addItem("a");
  list.addItem("b");
  // Index setters raise 380 and entry edits raise 5. With two entries, index 2 is already out of
  // range for setListIndex, and no failing call changes the entries.
  EXPECT_EQ(errorNumber([&] { list.setListIndex(2); }), 380);
  EXPECT_EQ(errorNumber([&] { list.setListIndex(-2); }), 380);
  EXPECT_EQ(errorNumber([&] { list.setSelected(5, true); }), 380);
  EXPECT_EQ(errorNumber([&] { list.removeItem(2); }), 5);
  EXPECT_EQ(errorNumber([&] { list.addItem("x", 3); }), 5);
  EXPECT_EQ(errorNumber([&] { list.setList(-1, "x"); }), 5);
  EXPECT_EQ(list.listCount(), 2);
}

TEST(ControlsListBox, ChangeCallbackFiresWhenEntriesChange) {
  ListBox list("lstAll");
  int changes = 0;
  list.onChange = [&] { ++changes; };
  list.addItem("a");
  list.addItem("b");
  list.setList(1, "B");
  list.removeItem(0);
  list.setItems({"x", "y"});
  list.clear();
  // Six changes: each add, replace, remove, setItems and clear fires once.
  EXPECT_EQ(changes, 6);
  list.addItem("a");
  // Current entry and selection changes do not fire onChange, so only the add below counts.
  list.setListIndex(0);
  list.setSelected(0, false);
  EXPECT_EQ(changes, 7);  // changing the current entry is not a change of entries
}

// --- Combo boxes -----------------------------------------------------------------------------

TEST(ControlsComboBox, CurrentEntryAndTextStayInStep) {
  ComboBox combo("cmbAuditer");
  for (const char* e : {"", "A01", "B02"}) combo.addItem(e);
  combo.setListIndex(2);
  EXPECT_EQ(combo.text(), "B02");
  // Typed text matching an entry, case ignored, makes that entry current but keeps the typed
  // spelling. Text matching no entry clears the index.
  combo.setText("a01");  // typed text matching an entry makes it current
  EXPECT_EQ(combo.listIndex(), 1);
  EXPECT_EQ(combo.text(), "a01");
  combo.setText("C99");  // free text
  EXPECT_EQ(combo.listIndex(), -1);
  EXPECT_EQ(combo.text(), "C99");
  combo.setListIndex(1);
  // In the default style the text stays when its entry is removed, while setting the index to -1
  // blanks it.
  combo.removeItem(1);  // a drop-down combo keeps what it shows
  EXPECT_EQ(combo.text(), "A01");
  combo.setListIndex(-1);
  EXPECT_EQ(combo.text(), "");
  combo.setText("B02");
  combo.clear();
  EXPECT_EQ(combo.text(), "");
  EXPECT_EQ(combo.listIndex(), -1);
}

TEST(ControlsComboBox, DropDownListShowsOnlyItsEntries) {
  ComboBox combo("cboOrderType");
  combo.style = ComboBox::Style::DropDownList;
  for (const char* e : {"全部", "订单", "补单"}) combo.addItem(e);
  combo.setText("订单");
  EXPECT_EQ(combo.listIndex(), 1);
  // A drop-down list takes only text equal to an entry. Other text raises 383 and leaves the
  // previous text and entry in place.
  EXPECT_EQ(errorNumber([&] { combo.setText("退单"); }), 383);
  EXPECT_EQ(combo.text(), "订单");
  // Removing the current entry blanks the text here, unlike the drop-down combo above. Setting
  // empty text is allowed and leaves no current entry.
  combo.removeItem(1);
  EXPECT_EQ(combo.text(), "");
  combo.setText("");
  EXPECT_EQ(combo.listIndex(), -1);
}

TEST(ControlsComboBox, DataComboIsAComboWithARowSource) {
  vq::DataCombo combo("cboRegion");
  combo.rowSource = "SELECT DISTINCT Region FROM Customer order by Region";
  combo.listField = "Region";
  // The entries are filled in by hand, so this test does not run the row source.
  combo.addItem("华东");
  combo.setListIndex(0);
  EXPECT_EQ(combo.text(), "华东");
  EXPECT_EQ(combo.style, ComboBox::Style::DropDownCombo);
}

// --- Date pickers, text boxes, up-down buttons -------------------------------------------------

TEST(ControlsDatePicker, ValueStaysWithinTheAllowedRange) {
  DatePicker picker("DTOrderDate", 0);
  picker.setValue({2008, 3, 1});
  // The value is kept between the earliest and latest dates. Raising the earliest date above the
  // value moves the value up, and setValue outside the range clamps it. Clearing the earliest date
  // with nullopt lets earlier dates through again.
  picker.setMinDate(Date{2008, 3, 10});  // raising the earliest date moves the value up
  EXPECT_EQ(picker.value(), (Date{2008, 3, 10}));
  picker.setValue({2008, 1, 1});
  EXPECT_EQ(picker.value(), (Date{2008, 3, 10}));
  picker.setMaxDate(Date{2008, 4, 30});
  picker.setValue({2009, 1, 1});
  EXPECT_EQ(picker.value(), (Date{2008, 4, 30}));
  picker.setMinDate(std::nullopt);
  picker.setValue({2001, 5, 6});
  EXPECT_EQ(picker.value(), (Date{2001, 5, 6}));
}

TEST(ControlsDatePicker, FormattedTextFollowsTheFormat) {
  DatePicker picker("dtpBirthDate", 0);
  picker.setValue({2008, 3, 7});
  // yyyy, MM and dd are replaced by zero-padded fields, so 7 March 2008 in MM-dd is 03-07.
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-MM-dd", "2008-03-07"}, {"yyyy", "2008"}, {"MM", "03"}, {"MM-dd", "03-07"}};
  for (const auto& [format, shown] : cases) {
    picker.format = format;
    EXPECT_EQ(picker.formattedText(), shown) << format;
  }
}

TEST(ControlsTextBox, TypingHonoursLockAndMaxLength) {
  vq::TextBox box("TxtPurchaseID");
  box.maxLength = 4;
  // The limit counts characters, not bytes: five characters are typed and the first four are kept.
  // Typing into a locked or disabled box changes nothing.
  box.typeText("上海一店二");  // counted in characters
  EXPECT_EQ(box.text, "上海一店");
  box.locked = true;
  box.typeText("X");
  EXPECT_EQ(box.text, "上海一店");
  box.locked = false;
  box.enabled = false;
  box.typeText("X");
  EXPECT_EQ(box.text, "上海一店");
}

TEST(ControlsUpDown, StepsWithinItsBounds) {
  vq::UpDown ud("udCol");
  ud.buddy = "txtCol";
  ud.max = 9;
  ud.value = 8;
  // up() stops at max 9, so 8 goes to 9 and stays there. With no minimum set here, down() stops at
  // 0.
  ud.up();
  ud.up();
  EXPECT_EQ(ud.value, 9);
  ud.value = 1;
  ud.down();
  ud.down();
  EXPECT_EQ(ud.value, 0);
}

TEST(ControlsBase, QualifiedNameShowsTheArrayIndex) {
  // A control built with an index shows it in parentheses, index 0 included. A button built
  // without one shows only its name.
  EXPECT_EQ(vq::OptionButton("OptAuditflag", 1).qualifiedName(), "OptAuditflag(1)");
  EXPECT_EQ(vq::CommandButton("cmdOk").qualifiedName(), "cmdOk");
  EXPECT_EQ(vq::OptionButton("OptAuditflag", 0).qualifiedName(), "OptAuditflag(0)");
}

}  // namespace
