#pragma once
// What the two wizard windows share: the tab control with the wizard bar under it, the list of
// their controls by page (for the view, the dump and the command line), the hooks a view sets,
// and a statistics run that can be cancelled.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "component/controls.h"
#include "wizards/filter_panels.h"
#include "wizards/wizard_controls.h"

namespace vq {

// The user cancelled the statistics run.
struct RunCancelled {};

class WizardWindow {
 public:
  WizardWindow();
  virtual ~WizardWindow() = default;
  WizardWindow(const WizardWindow&) = delete;
  WizardWindow& operator=(const WizardWindow&) = delete;

  std::string caption;
  WizardTab SSTab1{"SSTab1"};
  CtlWizard CtlWizard1{"CtlWizard1"};
  bool loaded = false;

  virtual void Form_Load() = 0;
  // Closing the window: a running statistics run is cancelled first.
  virtual void Form_Unload();
  // A click on a tab.
  void SSTab1_Click() { CtlWizard1.SetControl(); }

  // Every control with its page (-1: the window's own bar) and its qualified name
  // ("CtlGoods1.CmbGoodsFilter(2)"), in tab order.
  struct Placement {
    Control* control;
    int page;
    std::string name;
  };
  const std::vector<Placement>& placements() const { return placements_; }
  Control* findControl(const std::string& name) const;

  // After a view or the command line changed a control's value as a user does: the window's
  // own reaction (a filter box reloads its list, a date range stays in order, the goods search).
  virtual void controlChanged(Control& c);
  // Option buttons that exclude each other.
  virtual std::vector<std::vector<OptionButton*>> optionGroups() { return {}; }
  // Chooses one option of its group.
  void chooseOption(OptionButton& option);
  virtual std::vector<PickPanel*> pickPanels() = 0;
  virtual CtlOutItem* outItem() { return nullptr; }
  virtual std::vector<CtlVsResult*> resultPanels() = 0;
  // The last statistics run ended with its results shown (not refused, failed or cancelled).
  bool lastRunSucceeded = false;

  // --- Hooks a view sets ---------------------------------------------------------------------
  std::function<void()> onClose;           // the window closes
  std::function<void(bool busy)> onBusy;   // hourglass pointer on and off
  std::function<void()> doEvents;          // pending screen work runs (repaints, clicks)
  std::function<void(Control&)> setFocus;  // a control gets the focus

  // --- The statistics run ----------------------------------------------------------------------
  bool running() const { return running_; }
  // Asks a running statistics run to stop after the step under way: the work tables are
  // dropped and the window stays open.
  void requestCancel() {
    if (running_) cancel_ = true;
  }
  bool cancelRequested() const { return cancel_; }

 protected:
  void place(Control& c, int page, const std::string& prefix = "");
  // A pick panel's controls and its list mover, named after the panel.
  void placePanel(PickPanel& panel, int page);
  void busy(bool on) {
    if (onBusy) onBusy(on);
  }
  // Between steps: pending screen work, then a stop when the user cancelled.
  void checkCancel();
  // One statistics run with the progress bar of the first result panel: `work` does the steps
  // (checkCancel() between them); however the run ends the work tables are dropped and the
  // time-out is put back. A finished run blanks the zero sums of every result grid; a cancelled
  // one calls `discardResults`, empties the grids and says "统计已取消!"; a failed one calls
  // `failed` with the error.
  void runStatistics(const std::vector<std::string>& tables, const std::function<void()>& work,
                     const std::function<void()>& discardResults,
                     const std::function<void(std::exception_ptr)>& failed);
  // Sets up a run on the connection: command time-out 3000 seconds; finishRun() restores it.
  void beginRun();
  void finishRun();
  // Four (or three) fresh ## names, all different.
  static std::vector<std::string> newTableNames(int count);
  // Drops each table, ignoring failures.
  static void dropTables(const std::vector<std::string>& tables);

 private:
  std::vector<Placement> placements_;
  bool running_ = false;
  bool cancel_ = false;
  int oldTimeout_ = 0;
};

// The date a month before (the day kept, or the month's last day when it has fewer).
Date MonthEarlier(const Date& d);

}  // namespace vq
