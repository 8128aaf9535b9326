/*
 * Carries out the command line's dialog actions on a wizard window and prints the window's state.
 * applyWizardAction dispatches on the action kind. --set writes one control's value. --pick and
 * --fields drive a list mover through its own button handlers, by way of pick. --click routes a
 * name to a mover button, a wizard-bar or export button, or a check, option or combo box. Changes
 * end in controlChanged, so the window reacts as it would to a user. Every problem is thrown
 * through bad as std::invalid_argument.
 */
#include "cli/wizard_actions.h"

#include <ostream>
#include <stdexcept>

#include "component/database_routines.h"

namespace cli {
namespace {

[[noreturn]] void bad(const std::string& what) { throw std::invalid_argument(what); }

// Looks a control up by the name the dump shows. An unknown name throws instead of yielding null,
// so callers can hold a reference.
vq::Control& control(const vq::WizardWindow& w, const std::string& name) {
  vq::Control* c = w.findControl(name);
  if (!c) bad("no control named " + name);
  return *c;
}

// Keys are compared after trimming, so "A" and " A" count as the same key and throw. Each pair is
// checked once.
void refuseDuplicates(const std::vector<std::string>& keys, const std::string& list) {
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (vq::trimmed(keys[i]) == vq::trimmed(keys[j])) bad("'" + keys[i] + "' is named twice for " + list);
}

// Makes the mover's chosen list hold exactly the entries with these keys, in this order: what
// was chosen goes back first ("<<"), then each entry moves over with ">".
template <typename KeyOf>
void pick(vq::ctlListMove& mover, const std::vector<std::string>& keys, const std::string& list, KeyOf keyOf) {
  refuseDuplicates(keys, list);
  // With a header row, entry 0 of both lists is the header, so it is never cleared, searched or
  // moved.
  const int first = mover.hasHeader() ? 1 : 0;
  // "<<" is only clicked when something besides the header is already chosen.
  if (mover.lstSelected.listCount() > first) mover.cmdLeftAll_Click();
  for (const std::string& key : keys) {
    int found = -1;
    // The first offered entry with a matching key wins. The search restarts for every key because
    // each move changes lstAll.
    for (int i = first; i < mover.lstAll.listCount() && found < 0; ++i)
      if (keyOf(mover.lstAll.list(i)) == vq::trimmed(key)) found = i;
    if (found < 0) bad("no entry with the key '" + key + "' is offered for " + list);
    mover.lstAll.setListIndex(found);
    mover.cmdRightOne_Click();
  }
}

void clickMover(vq::ctlListMove& m, const std::string& button, const std::string& name) {
  if (button == "cmdRightOne") return m.cmdRightOne_Click();
  if (button == "cmdRightAll") return m.cmdRightAll_Click();
  if (button == "cmdLeftOne") return m.cmdLeftOne_Click();
  if (button == "cmdLeftAll") return m.cmdLeftAll_Click();
  if (button == "cmdUp") return m.cmdUp_Click();
  if (button == "cmdDown") return m.cmdDown_Click();
  bad("no control named " + name);
}

void click(vq::WizardWindow& w, const std::string& name) {
  // The buttons of a list mover: "CtlGoods1.ctlListMove1.cmdRightAll".
  if (size_t dot = name.rfind('.'); dot != std::string::npos) {
    // A prefix only counts as a button path when it names a list mover. Other dotted names, such
    // as "CtlWizard1.cmdNext", fall through to the lookup by the whole name.
    if (auto* mover = dynamic_cast<vq::ctlListMove*>(w.findControl(name.substr(0, dot))))
      return clickMover(*mover, name.substr(dot + 1), name);
  }
  vq::Control& c = control(w, name);
  vq::CtlWizard& bar = w.CtlWizard1;
  // A click on a disabled Prev or Next button does nothing and raises no error.
  if (&c == &bar.CmdPrev) return bar.CmdPrev.enabled ? bar.CmdPrev_Click() : void();
  if (&c == &bar.cmdNext) return bar.cmdNext.enabled ? bar.cmdNext_Click() : void();
  if (&c == &bar.CmdCalculate) return bar.CmdCalculate_Click();
  if (&c == &bar.cmdCancel) return bar.cmdCancel_Click();
  if (&c == &bar.CmdHelp) return bar.CmdHelp_Click();
  for (vq::CtlVsResult* panel : w.resultPanels())
    if (&c == &panel->CmdExport) return panel->CmdExport_Click();
  if (auto* box = dynamic_cast<vq::CheckBox*>(&c)) {
    // Any value other than 1 becomes 1, so a box holding a third value turns checked.
    box->value = box->value == 1 ? 0 : 1;
    return w.controlChanged(c);
  }
  if (auto* option = dynamic_cast<vq::OptionButton*>(&c)) {
    option->value = true;
    return w.controlChanged(c);
  }
  // A combo box is only reported as changed; its selection is set with --set.
  if (auto* combo = dynamic_cast<vq::ComboBox*>(&c)) return w.controlChanged(*combo);
  bad("nothing happens on a click of " + name);
}

}  // namespace

void applyWizardAction(vq::WizardWindow& w, const DialogAction& a) {
  switch (a.kind) {
    case DialogAction::Kind::Set: {
      // The argument is split at the first '=', so the value may itself contain '='.
      const size_t eq = a.argument.find('=');
      if (eq == std::string::npos) bad("--set takes NAME=VALUE, not " + a.argument);
      const std::string name = a.argument.substr(0, eq);
      vq::Control& c = control(w, name);
      // setPlainValue returns false for a control that holds no value.
      if (!setPlainValue(c, name, a.argument.substr(eq + 1))) bad(name + " takes no value");
      w.controlChanged(c);
      return;
    }
    case DialogAction::Kind::Pick: {
      const size_t eq = a.argument.find('=');
      if (eq == std::string::npos) bad("--pick takes PANEL=KEY[,KEY…], not " + a.argument);
      std::string name = a.argument.substr(0, eq);
      const std::vector<std::string> keys = splitList(a.argument.substr(eq + 1));
      // A panel answers to its own name or to its list mover's name, "NAME.ctlListMove1".
      for (vq::PickPanel* panel : w.pickPanels())
        if (name == panel->name || name == panel->name + ".ctlListMove1")
          return pick(panel->ctlListMove1, keys, panel->name, [&](const std::string& line) { return panel->keyOf(line); });
      // The error lists every pick panel's name, separated by commas.
      bad(name + " is not a pick panel of " + w.caption + " (" + [&] {
            std::string names;
            for (vq::PickPanel* p : w.pickPanels()) names += (names.empty() ? "" : ", ") + p->name;
            return names;
          }() + ")");
    }
    case DialogAction::Kind::Fields: {
      vq::CtlOutItem* chooser = w.outItem();
      if (!chooser) bad(w.caption + " has no output-column chooser for --fields");
      return pick(chooser->ctlListMove1, splitList(a.argument), chooser->name,
                  [](const std::string& line) { return vq::trimmed(line); });
    }
    case DialogAction::Kind::Click:
      return click(w, a.argument);
  }
}

void dumpWizard(const vq::WizardWindow& w, std::ostream& out) {
  out << "caption\t" << w.caption << '\n';
  for (int p = 0; p < w.SSTab1.Tabs(); ++p) out << "page\t" << p << '\t' << w.SSTab1.pages[p] << "\tvisible\n";
  out << "current\t" << w.SSTab1.current << '\n';
  // There is one pass more than there are pages. The last pass, with p = -1, prints the controls
  // placed on no page, after all the pages. Invisible controls are skipped everywhere.
  for (int page = 0; page <= w.SSTab1.Tabs(); ++page) {
    const int p = page == w.SSTab1.Tabs() ? -1 : page;
    for (const vq::WizardWindow::Placement& pl : w.placements()) {
      if (pl.page != p || !pl.control->visible) continue;
      dumpControl(*pl.control, pl.name, out);
    }
  }
}

}  // namespace cli
