/*
 * Turns the command-line actions into the same handler calls that a user's typing and clicking
 * would cause on frmSearch, and prints the dialog's state. scanActions recovers the order of
 * --set, --pick, --fields and --click from argv itself, since CLI11 gathers them all into one
 * sink. applyAction dispatches each action to setValue, pick, pickCompanies or click. These look
 * controls up by name and throw std::invalid_argument through bad() on a wrong name, value or key.
 * dumpDialog walks the form's placements page by page, and dumpControl prints each showing control
 * together with its list entries.
 */
#include "cli/dialog_actions.h"

#include <cstring>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "component/database_routines.h"
#include "component/utilities.h"
#include "search/ctl_list_move.h"

namespace cli {
namespace {

using vq::frmSearch;

// Every input error becomes std::invalid_argument; withQueryDialog catches that type, prints it
// and exits with 1.
[[noreturn]] void bad(const std::string& what) { throw std::invalid_argument(what); }

// The byte width of the code at the start of an entry of an offered list.
int keyWidth(const frmSearch& f, const vq::ListBox& offered) {
  // Entries are compared by their first this many bytes; 0 means the whole entry, and any list not
  // named here uses 12 bytes.
  if (&offered == &f.ListSupply) return 15;
  if (&offered == &f.ListProduct) return 17;
  if (&offered == &f.ListOutPutFields) return 0;  // the whole caption
  return 12;
}

std::string keyOf(const std::string& entry, int width) {
  // LeftBytes cuts by bytes, and trimming lets a padded code equal a key typed without padding:
  // with width 12, an entry starting "SH0001" followed by spaces matches the key "SH0001".
  return vq::trimmed(width > 0 ? vq::LeftBytes(entry, width) : entry);
}

// A key named twice is a mistake in the command line, not a wish for two entries.
void refuseDuplicates(const std::vector<std::string>& keys, const std::string& list) {
  // Keys are compared after trimming, so "A" and " A" count as the same key; an empty key list
  // passes.
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (vq::trimmed(keys[i]) == vq::trimmed(keys[j])) bad("'" + keys[i] + "' is named twice for " + list);
}

// Makes `chosen` hold exactly the entries with these keys, in the given order: whatever a saved
// field set or an earlier pick put there goes back first (the picker's "all back" button), then
// the entries move over one by one.
void pick(frmSearch& f, vq::ListBox& offered, vq::ListBox& chosen, const std::vector<std::string>& keys, const std::string& list) {
  refuseDuplicates(keys, list);
  const frmSearch::Picker* picker = nullptr;
  // If several pickers match, the last one is used. Without any matching picker no button is
  // pressed, and the loop below only selects entries in the offered list.
  for (const frmSearch::Picker& p : f.pickers())
    if (p.right == &chosen && p.left == &offered) picker = &p;
  // Button 3 sends every chosen entry back; it is pressed only when the chosen list is not already
  // empty.
  constexpr int kAllBack = 3;
  if (picker && chosen.listCount() > 0) f.pickerClick(*picker->buttons, kAllBack);
  const int width = keyWidth(f, offered);
  for (const std::string& key : keys) {
    int found = -1;
    // The first entry whose trimmed key matches is used; a key with no match aborts the whole
    // pick, but entries already moved stay chosen.
    for (int i = 0; i < offered.listCount() && found < 0; ++i)
      if (keyOf(offered.list(i), width) == vq::trimmed(key)) found = i;
    if (found < 0) bad("no entry with the key '" + key + "' is offered for " + list);
    // Only the found entry stays selected, so button 0 moves exactly that one. Moving the entries
    // one at a time makes the chosen order follow the order of the keys.
    for (int i = 0; i < offered.listCount(); ++i) offered.setSelected(i, i == found);
    offered.setListIndex(found);
    constexpr int kSelectedOver = 0;
    if (picker) f.pickerClick(*picker->buttons, kSelectedOver);
  }
}

void pickCompanies(frmSearch& f, const std::vector<std::string>& keys) {
  refuseDuplicates(keys, "ctlCompany");
  vq::ctlListMove& mover = *f.ctlCompany;
  // With a header row, the chosen list counts it, so that list is emptied only when it holds more
  // than the header. The search below also starts after the header and compares the first 20
  // bytes.
  if (mover.lstSelected.listCount() > (mover.hasHeader() ? 1 : 0)) mover.cmdLeftAll_Click();
  for (const std::string& key : keys) {
    int found = -1;
    for (int i = mover.hasHeader() ? 1 : 0; i < mover.lstAll.listCount() && found < 0; ++i)
      if (keyOf(mover.lstAll.list(i), 20) == vq::trimmed(key)) found = i;
    if (found < 0) bad("no entry with the key '" + key + "' is offered for ctlCompany");
    // cmdRightOne_Click moves the current entry, which is why the list index is set here rather
    // than a selection.
    mover.lstAll.setListIndex(found);
    mover.cmdRightOne_Click();
  }
}

// Unlike setPlainValue, this also runs the form's handlers that typing or clicking would trigger,
// so dependent controls update.
void setValue(frmSearch& f, vq::Control* c, const std::string& name, const std::string& value) {
  if (auto* t = dynamic_cast<vq::TextBox*>(c)) {
    t->text = value;
    // Typed, then focus leaves the box.
    if (t == &f.TxtPurchaseID) f.TxtPurchaseID_LostFocus();
    if (t == &f.txtFind) f.txtFind_KeyUp();
    for (vq::TextBox* n : {&f.txtCol, &f.txtTop, &f.txtBottom, &f.txtLeft, &f.txtRight})
      if (t == n) f.numberBoxChanged(*t);
    return;
  }
  if (auto* d = dynamic_cast<vq::DataCombo*>(c)) {
    // Focus in, new text, focus out: the form's lost-focus handling sees the value exactly as it
    // would after typing.
    f.comboGotFocus(*d);
    d->setText(value);
    f.comboLostFocus(*d);
    return;
  }
  // Combo boxes and date pickers get their value without any form handler being called.
  if (dynamic_cast<vq::ComboBox*>(c) || dynamic_cast<vq::DatePicker*>(c)) {
    setPlainValue(*c, name, value);
    return;
  }
  if (auto* box = dynamic_cast<vq::CheckBox*>(c)) {
    if (value != "0" && value != "1") bad("a check box takes 1 or 0: " + name);
    box->value = value == "1" ? 1 : 0;
    f.checkBoxClicked(*box);
    return;
  }
  if (auto* opt = dynamic_cast<vq::OptionButton*>(c)) {
    if (value != "0" && value != "1") bad("an option button takes 1 or 0: " + name);
    // Choosing one option of an array clears the others.
    if (value == "1")
      for (const frmSearch::Placement& pl : f.placements())
        if (auto* other = dynamic_cast<vq::OptionButton*>(pl.control); other && other->name == opt->name) other->value = false;
    opt->value = value == "1";
    return;
  }
  bad(name + " takes no value");
}

void click(frmSearch& f, vq::Control* c, const std::string& name) {
  if (c == &f.cmdNext) return f.cmdNext_Click();
  if (c == &f.cmdPre) return f.cmdPre_Click();
  if (c == &f.cmdOk) return f.cmdOk_Click();
  if (c == &f.cmdCancel) return f.cmdCancel_Click();
  if (c == &f.cmdUp) return f.cmdUp_Click();
  if (c == &f.cmdDown) return f.cmdDown_Click();
  if (c == &f.cmddefault) return f.cmddefault_Click();
  if (c == &f.cmbAuditer) return f.cmbAuditer_Click();
  // Each picker has four buttons; a click on any of them goes to pickerClick with its index.
  for (const frmSearch::Picker& p : f.pickers())
    for (int i = 0; i < 4; ++i)
      if (c == &(*p.buttons)[i]) return f.pickerClick(*p.buttons, i);
  if (auto* box = dynamic_cast<vq::CheckBox*>(c)) {
    // Toggles the value: 1 becomes 0, and any other value becomes 1.
    box->value = box->value == 1 ? 0 : 1;
    return f.checkBoxClicked(*box);
  }
  if (auto* d = dynamic_cast<vq::DataCombo*>(c)) return f.comboClick(*d);
  bad("nothing happens on a click of " + name);
}

vq::Control* control(const frmSearch& f, const std::string& name) {
  // findControl gives null for an unknown name, which is reported here rather than dereferenced.
  vq::Control* c = f.findControl(name);
  if (!c) bad("no control named " + name);
  return c;
}

}  // namespace

// std::getline keeps empty items in the middle but drops a trailing empty one: "a,,b" gives "a",
// "", "b", while "a," gives only "a".
std::vector<std::string> splitList(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(item);
  return out;
}

// The value is set with no form event; callers that need the handlers, such as setValue, call them
// themselves.
bool setPlainValue(vq::Control& control, const std::string& name, const std::string& value) {
  vq::Control* c = &control;
  if (auto* t = dynamic_cast<vq::TextBox*>(c)) {
    t->text = value;
    return true;
  }
  if (auto* cb = dynamic_cast<vq::ComboBox*>(c)) {
    try {
      // Any exception from setText, whatever its type, is reported as a value missing from the
      // combo box's entries.
      cb->setText(value);
    } catch (...) {
      bad("'" + value + "' is not an entry of " + name);
    }
    return true;
  }
  if (auto* p = dynamic_cast<vq::DatePicker*>(c)) {
    auto date = vq::Date::fromText(value);
    if (!date) bad("'" + value + "' is not a date yyyy-mm-dd for " + name);
    p->setValue(*date);
    return true;
  }
  if (auto* box = dynamic_cast<vq::CheckBox*>(c)) {
    if (value != "0" && value != "1") bad("a check box takes 1 or 0: " + name);
    box->value = value == "1" ? 1 : 0;
    return true;
  }
  if (auto* opt = dynamic_cast<vq::OptionButton*>(c)) {
    if (value != "0" && value != "1") bad("an option button takes 1 or 0: " + name);
    opt->value = value == "1";
    return true;
  }
  return false;
}

// Accepts both "--set VALUE" and "--set=VALUE". A flag that is the last argument, with nothing
// after it, is skipped; scanning starts after the program name.
std::vector<DialogAction> scanActions(int argc, char** argv) {
  std::vector<DialogAction> actions;
  struct Flag {
    const char* name;
    DialogAction::Kind kind;
  };
  static constexpr Flag kFlags[] = {{"--set", DialogAction::Kind::Set},
                                    {"--pick", DialogAction::Kind::Pick},
                                    {"--fields", DialogAction::Kind::Fields},
                                    {"--click", DialogAction::Kind::Click}};
  for (int i = 1; i < argc; ++i) {
    for (const Flag& flag : kFlags) {
      size_t n = std::strlen(flag.name);
      if (!std::strcmp(argv[i], flag.name) && i + 1 < argc) {
        actions.push_back({flag.kind, argv[++i]});
        break;
      }
      // The check for '=' keeps a longer option such as "--settings" from matching "--set".
      if (!std::strncmp(argv[i], flag.name, n) && argv[i][n] == '=') {
        actions.push_back({flag.kind, argv[i] + n + 1});
        break;
      }
    }
  }
  return actions;
}

void applyAction(frmSearch& f, const DialogAction& a) {
  switch (a.kind) {
    case DialogAction::Kind::Set: {
      // The split is at the first '=', so the value may itself hold '=': "A=b=c" gives the name
      // "A" and the value "b=c".
      size_t eq = a.argument.find('=');
      if (eq == std::string::npos) bad("--set takes NAME=VALUE, not " + a.argument);
      std::string name = a.argument.substr(0, eq);
      setValue(f, control(f, name), name, a.argument.substr(eq + 1));
      return;
    }
    case DialogAction::Kind::Pick: {
      size_t eq = a.argument.find('=');
      if (eq == std::string::npos) bad("--pick takes LIST=KEY[,KEY…], not " + a.argument);
      std::string name = a.argument.substr(0, eq);
      std::vector<std::string> keys = splitList(a.argument.substr(eq + 1));
      // ctlCompany is a list mover rather than a picker, so it has its own path.
      if (name == "ctlCompany") return pickCompanies(f, keys);
      vq::Control* c = control(f, name);
      // The named control must be the chosen (right) list of a picker; that picker's left list is
      // the one searched for keys.
      for (const frmSearch::Picker& p : f.pickers())
        if (p.right == c) return pick(f, *p.left, *p.right, keys, name);
      bad(name + " is not a chosen list of a picker");
    }
    case DialogAction::Kind::Fields:
      // The output field lists use key width 0, so each key is matched against the whole caption.
      return pick(f, f.ListOutPutFields, f.ListSelOutPutFileds, splitList(a.argument), "ListSelOutPutFileds");
    case DialogAction::Kind::Click:
      return click(f, control(f, a.argument), a.argument);
  }
}

namespace {

// For a list box this is the current entry's text, or empty when there is none; a control of any
// other kind gives an empty value.
std::string valueOf(const vq::Control& c) {
  if (auto* t = dynamic_cast<const vq::TextBox*>(&c)) return t->text;
  if (auto* cb = dynamic_cast<const vq::ComboBox*>(&c)) return cb->text();
  if (auto* l = dynamic_cast<const vq::ListBox*>(&c)) return l->listIndex() >= 0 ? l->list(l->listIndex()) : "";
  if (auto* d = dynamic_cast<const vq::DatePicker*>(&c)) return d->value().text();
  if (auto* b = dynamic_cast<const vq::CheckBox*>(&c)) return b->value == 1 ? "1" : "0";
  if (auto* o = dynamic_cast<const vq::OptionButton*>(&c)) return o->value ? "1" : "0";
  return "";
}

// The current entry's prefix gets a "*", giving "entry*" for the current entry.
void entries(const vq::ListControl& list, std::ostream& out, const char* prefix = "entry") {
  for (int i = 0; i < list.listCount(); ++i)
    out << prefix << (i == list.listIndex() ? "*" : "") << '\t' << list.list(i) << '\n';
}

}  // namespace

void dumpControl(const vq::Control& c, const std::string& name, std::ostream& out) {
  out << "control\t" << name << '\t' << c.caption << '\t' << (c.enabled ? "enabled" : "disabled") << '\t' << valueOf(c)
      << '\n';
  if (auto* list = dynamic_cast<const vq::ListControl*>(&c)) entries(*list, out);
  if (auto* mover = dynamic_cast<const vq::ctlListMove*>(&c)) {
    entries(mover->lstAll, out);
    entries(mover->lstSelected, out, "chosen");
  }
}

void dumpDialog(const frmSearch& f, std::ostream& out) {
  out << "caption\t" << f.caption << '\n';
  for (int p = 0; p < f.TabSel.count(); ++p)
    out << "page\t" << p << '\t' << f.TabSel.pages[p].caption << '\t' << (f.TabSel.pages[p].visible ? "visible" : "hidden") << '\n';
  out << "current\t" << f.TabSel.current << '\n';
  // The loop runs one extra time and maps that pass to page -1: with 3 pages the order is 0, 1, 2,
  // then -1.
  for (int page = 0; page <= f.TabSel.count(); ++page) {
    const int p = page == f.TabSel.count() ? -1 : page;  // the window's own buttons last
    for (const frmSearch::Placement& pl : f.placements()) {
      // Controls that the form is not currently showing are left out of the dump.
      if (pl.page != p || !f.showing(*pl.control)) continue;
      dumpControl(*pl.control, pl.control->qualifiedName(), out);
    }
  }
}

}  // namespace cli
