#pragma once
// The common frame of the wizard windows: their tab control, the wizard bar `CtlWizard` under
// it (step back and forth, jump to the results and run the statistics, close) and the result
// panel `CtlVsResult` (a result grid, an export button and a thin progress bar). Plain models:
// a view mirrors them and forwards the clicks.
#include <functional>
#include <string>
#include <vector>

#include "component/controls.h"
#include "output/preview_grid.h"
#include "wizards/memory_recordset.h"

namespace vq {

// A tab control with a page per step of a wizard.
struct WizardTab : Control {
  using Control::Control;
  std::vector<std::string> pages;  // page captions, with their "&" access keys
  int current = 0;
  int Tabs() const { return static_cast<int>(pages.size()); }
  // Shows page i; an index outside the pages is refused (std::out_of_range) and nothing changes.
  void setTab(int i);
};

struct ProgressBar : Control {
  using Control::Control;
  int max = 100;
  int value = 0;
};

// The wizard bar, 4995 x 480 twips at design.
class CtlWizard : public Control {
 public:
  static constexpr const char* kDefaultCaption = "统计(&S)";
  static constexpr int kDesignWidth = 4995;
  static constexpr int kDesignHeight = 480;

  explicit CtlWizard(std::string controlName = "CtlWizard1");

  CommandButton CmdPrev{"CmdPrev"}, cmdNext{"cmdNext"}, CmdCalculate{"CmdCalculate"}, cmdCancel{"cmdCancel"},
      CmdHelp{"CmdHelp"};

  // The tab control the bar drives (the window sets it at load); not owned.
  WizardTab* CtlSSTab = nullptr;

  // Caption of CmdCalculate ("统计(&S)" unless the window's design says otherwise).
  const std::string& Caption() const { return caption_; }
  void setCaption(const std::string& text);
  // True keeps the help button out of view: the bar is 5000 twips wide and the help button
  // stands at 5145. False widens the bar to 6000 twips so that it shows.
  bool HideHelp() const { return hideHelp_; }
  void setHideHelp(bool hide);
  int width() const { return width_; }
  CommandButton& CmdCalc() { return CmdCalculate; }

  // Enables the step buttons for the current tab: first tab, back off and on; last tab, back on
  // and on off; otherwise both on.
  void SetControl();

  void CmdPrev_Click();
  void cmdNext_Click();
  void CmdCalculate_Click();
  void cmdCancel_Click();
  void CmdHelp_Click();

  // Raised after the bar has done its part of the click.
  std::function<void()> CmdPrevClick, CmdNextClick, CmdCalculateClick, CmdCancelClick, CmdHelpClick;
  // After CmdCancelClick: the window the bar sits on unloads.
  std::function<void()> unloadWindow;
  // The view runs the screen work that is pending (repaints) before the statistics start.
  std::function<void()> doEvents;
  // While the window's statistics run, the cancel button only asks the run to stop: the
  // window stays open and keeps its tab control.
  std::function<bool()> busy;

 private:
  void step(int by);
  std::string caption_ = kDefaultCaption;
  bool hideHelp_ = true;
  int width_ = 5000;
};

// The result panel, 6990 x 4155 twips at design.
class CtlVsResult : public Control {
 public:
  explicit CtlVsResult(std::string controlName);

  CommandButton CmdExport{"CmdExport"};
  PreviewGrid FlexGrid;
  ProgressBar PB{"PB"};

  PreviewGrid& FGrid() { return FlexGrid; }
  const PreviewGrid& FGrid() const { return FlexGrid; }
  // Sets the progress bar's maximum and starts it over.
  void setMAX(int steps);
  // One step done.
  void Process();
  bool VisiblePB() const { return PB.visible; }
  void setVisiblePB(bool visible) { PB.visible = visible; }
  // The export button is on only while there is a result with rows.
  void setHaveData(bool have) { CmdExport.enabled = have; }

  // The export button was clicked; nothing reaches the window while the button is off.
  void CmdExport_Click();
  std::function<void()> ExportClick;
  // The grid's click, double-click and mouse move, passed on to the window when it listens.
  // Button and Shift as the mouse events carry them (1 left, 2 right, 4 middle; 1 Shift,
  // 2 Ctrl, 4 Alt); X and Y in twips from the grid's top-left corner.
  void FGrid_Click() {
    if (Click) Click();
  }
  void FGrid_DblClick() {
    if (DblClick) DblClick();
  }
  void FGrid_MouseMove(short button, short shift, float x, float y) {
    if (MouseMove) MouseMove(button, shift, x, y);
  }
  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void(short Button, short Shift, float X, float Y)> MouseMove;
  // The view repaints the progress bar after every step.
  std::function<void()> onProgress;
};

// Binds a result grid to a result and its caption rows, one fixed header row per caption row
// (at least one: the field names), equal header cells merged; columns fitted when there are rows.
void FillResultGrid(PreviewGrid& grid, MemoryRecordset* data, MemoryRecordset* captions);
// The same with the field names as the only header row.
inline void FillResultGridPlain(PreviewGrid& grid, MemoryRecordset& data) { FillResultGrid(grid, &data, nullptr); }

// The proportional resizer of the wizard windows: each control of a window grows, moves or
// stays by the one-word rule in its tag when the window changes size. Pure geometry, in twips.
struct ResizeControl {
  enum class Kind { Line, ProgressBar, Other };
  std::string name;
  std::string tag;
  Kind kind = Kind::Other;
  int left = 0, top = 0, width = 0, height = 0;
  int x2 = 0;  // a line's right end
  friend bool operator==(const ResizeControl&, const ResizeControl&) = default;
};

struct ResizeWindow {
  bool minimised = false;
  int innerWidth = 0, innerHeight = 0;  // client area
  int outerWidth = 0, outerHeight = 0;  // with the frame
  int left = 0, top = 0;
};

class clsResize {
 public:
  // Attaches the window: remembers its inner size and its outer size as the smallest it may
  // get, and centres it on a screen of the given size.
  void oForm(ResizeWindow& window, int screenWidth, int screenHeight);
  // Applies the tag rules for the size change since the last call. A minimised window is left
  // alone; a window smaller than at attach is first set back to that size (its inner size
  // growing by the same amount).
  void Resize(ResizeWindow& window, std::vector<ResizeControl>& controls);
  void SetOldSize(int height, int width) {
    oldHeight_ = height;
    oldWidth_ = width;
  }
  int oldHeight() const { return oldHeight_; }
  int oldWidth() const { return oldWidth_; }

 private:
  int oldHeight_ = 0, oldWidth_ = 0;
  int minHeight_ = 0, minWidth_ = 0;
};

// One tag rule applied to one control for a change of dH (height) and dW (width).
void ApplyResizeRule(ResizeControl& control, int dH, int dW);

}  // namespace vq
