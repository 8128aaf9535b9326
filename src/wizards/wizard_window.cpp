/*
 * Implements the shared wizard window. The constructor ties the bar to the tab control and to the
 * run state, so a cancel click during a run only sets the cancel flag. Controls are recorded in
 * placements with qualified names. Value changes are routed to the matching pick panel's reload
 * and to the option groups. A statistics run disables the navigation, raises the time-out, and
 * watches long statements. However it ends, it restores the connection and drops its work tables.
 */
#include "wizards/wizard_window.h"

#include <chrono>
#include <memory>

#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "output/grid_utilities.h"
#include "platform/db/statement_watch.h"
#include "query/selection_tables.h"
#include "search/ctl_list_move.h"
#include "wizards/memory_recordset.h"

namespace vq {

WizardWindow::WizardWindow() {
  CtlWizard1.CtlSSTab = &SSTab1;
  // Answers true only during a run, after asking it to stop. The bar then skips unloading.
  CtlWizard1.busy = [this] {
    if (!running_) return false;
    requestCancel();
    return true;
  };
  CtlWizard1.unloadWindow = [this] {
    // Form_Unload is virtual, so a derived window's own unload runs before the view hears of the
    // close.
    Form_Unload();
    if (onClose) onClose();
  };
  CtlWizard1.doEvents = [this] {
    if (doEvents) doEvents();
  };
}

void WizardWindow::Form_Unload() {
  requestCancel();
  loaded = false;
}

void WizardWindow::place(Control& c, int page, const std::string& prefix) {
  // A panel prefix gives names such as "CtlCustomer1." followed by the control's own qualified
  // name.
  placements_.push_back({&c, page, prefix.empty() ? c.qualifiedName() : prefix + "." + c.qualifiedName()});
}

Control* WizardWindow::findControl(const std::string& name) const {
  // The first placement with the name wins; an unknown name gives nullptr.
  for (const Placement& p : placements_)
    if (p.name == name) return p.control;
  return nullptr;
}

void WizardWindow::controlChanged(Control& c) {
  for (PickPanel* panel : pickPanels()) {
    // Each panel is tested by type and compared by address, so only that panel's own filter boxes
    // trigger its reload.
    if (auto* customer = dynamic_cast<CtlCustomer*>(panel)) {
      if (&c == &customer->CmbRegion || &c == &customer->CmbGroup || &c == &customer->CmbMathod) customer->filterChanged();
    } else if (auto* warehouse = dynamic_cast<CtlWarehouse*>(panel)) {
      if (&c == &warehouse->CmbRegion) warehouse->filterChanged();
    } else if (auto* goods = dynamic_cast<CtlGoods*>(panel)) {
      for (ComboBox& box : goods->CmbGoodsFilter)
        if (&c == &box) goods->filterChanged();
      if (&c == &goods->TxtGoods_No) goods->TxtGoods_No_Change();
    }
  }
  // Only an option turned on is propagated; turning one off changes no other option.
  if (auto* option = dynamic_cast<OptionButton*>(&c); option && option->value) chooseOption(*option);
}

void WizardWindow::placePanel(PickPanel& panel, int page) {
  for (Control* c : panel.controls()) place(*c, page, panel.name);
  place(panel.ctlListMove1, page, panel.name);
}

void WizardWindow::chooseOption(OptionButton& option) {
  // An option found in several groups clears the others in each. An option in no group changes
  // nothing.
  for (const auto& group : optionGroups())
    for (OptionButton* o : group)
      if (o == &option)
        for (OptionButton* other : group) other->value = other == &option;
}

void WizardWindow::checkCancel() {
  if (doEvents) doEvents();
  if (cancel_) throw RunCancelled{};
}

void WizardWindow::beginRun() {
  running_ = true;
  cancel_ = false;
  // While the run goes on only its cancel button is live: nothing else may reach the database.
  SSTab1.enabled = false;
  // The cancel button is not in the list, so it stays live.
  for (CommandButton* b : {&CtlWizard1.CmdPrev, &CtlWizard1.cmdNext, &CtlWizard1.CmdCalculate}) b->enabled = false;
  db::Connection& conn = state().conn();
  oldTimeout_ = conn.commandTimeout();
  conn.setCommandTimeout(3000);
  // A long statement stays cancellable: the screen keeps working while it runs, and "取消"
  // interrupts it where the backend can watch its statements.
  db::setStatementWatch(conn, [this](long long) {
    if (doEvents) doEvents();
    // Once cancel is set, the watch answers false on its next call.
    return !cancel_;
  });
}

void WizardWindow::finishRun() {
  db::Connection& conn = state().conn();
  db::setStatementWatch(conn, {});
  conn.setCommandTimeout(oldTimeout_);
  running_ = false;
  SSTab1.enabled = true;
  CtlWizard1.CmdCalculate.enabled = true;
  CtlWizard1.SetControl();
}

void WizardWindow::runStatistics(const std::vector<std::string>& tables, const std::function<void()>& work,
                                 const std::function<void()>& discardResults,
                                 const std::function<void(std::exception_ptr)>& failed) {
  CtlVsResult& progress = *resultPanels().front();
  lastRunSucceeded = false;
  // Seven steps, the last taken by the Process after the work.
  progress.setMAX(7);
  progress.setVisiblePB(true);
  beginRun();
  try {
    work();
    finishRun();
    // Dropped after finishRun removes the watch, so a set cancel flag cannot stop the drops.
    dropTables(tables);
    if (doEvents) doEvents();
    for (CtlVsResult* panel : resultPanels()) VFG_ZeroToNull(panel->FGrid(), true);
    progress.Process();
    progress.setVisiblePB(false);
    busy(false);
    lastRunSucceeded = true;
  } catch (...) {
    // Any exception in a run whose cancel was requested counts as a cancel, not only RunCancelled.
    const bool cancelled = cancelRequested();
    const std::exception_ptr error = std::current_exception();
    finishRun();
    progress.setVisiblePB(false);
    dropTables(tables);
    busy(false);
    // The failure handler runs after cleanup, with the tables dropped and the buttons back.
    if (!cancelled) return failed(error);
    // A cancelled run shows nothing half-made.
    discardResults();
    for (CtlVsResult* panel : resultPanels()) {
      panel->setHaveData(false);
      MemoryRecordset none;
      panel->FGrid().bind(none);
    }
    dialogs().message("统计已取消!", "提示!", MessageIcon::Information, MessageButtons::Ok);
  }
}

std::vector<std::string> WizardWindow::newTableNames(int count) {
  std::vector<std::string> names;
  auto taken = [&](const std::string& name) {
    for (const std::string& n : names)
      if (n == name) return true;
    return false;
  };
  while (static_cast<int>(names.size()) < count) {
    const std::string drawn = NewSelectionTableName(true);
    std::string name = drawn;
    // Only names drawn in this call are compared. If X is taken, it becomes X_1, then X_2.
    for (int k = 1; taken(name); ++k) name = drawn + "_" + std::to_string(k);
    names.push_back(std::move(name));
  }
  return names;
}

void WizardWindow::dropTables(const std::vector<std::string>& tables) {
  for (const std::string& t : tables) {
    try {
      // One failed drop does not stop the rest.
      DropTable(t);
    } catch (...) {
    }
  }
}

Date MonthEarlier(const Date& d) {
  // January goes to December of the year before.
  Date out{d.month == 1 ? d.year - 1 : d.year, d.month == 1 ? 12 : d.month - 1, d.day};
  while (!out.valid() && out.day > 28) --out.day;
  return out;
}

}  // namespace vq
