/*
 * Implements the wizard bar, the result panel, the grid fill and the resizer declared in the
 * header. The bar moves the shared WizardTab only through setTab, which refuses indexes outside
 * the pages, and refreshes its step buttons after every move. Calculate jumps straight to the last
 * page and lets the view repaint before the window's handler runs. clsResize keeps the last inner
 * size and the smallest outer size between calls, so oForm has to run before the first Resize;
 * otherwise the smallest size is 0 and the first change is measured from 0.
 */
#include "wizards/wizard_controls.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vq {

void WizardTab::setTab(int i) {
  // With no pages every index is refused, so current stays as it was.
  if (i < 0 || i >= Tabs()) throw std::out_of_range("no tab " + std::to_string(i));
  current = i;
}

// --- CtlWizard ---------------------------------------------------------------------------------

CtlWizard::CtlWizard(std::string controlName) : Control(std::move(controlName)) {
  CmdPrev.caption = "<-上步(&B)";
  CmdPrev.enabled = false;
  cmdNext.caption = "->下步(&N)";
  CmdCalculate.caption = kDefaultCaption;
  cmdCancel.caption = "取消(&C)";
  CmdHelp.caption = "帮助(&H)";
  CmdHelp.visible = false;
}

void CtlWizard::setCaption(const std::string& text) {
  caption_ = text;
  CmdCalculate.caption = text;
}

void CtlWizard::setHideHelp(bool hide) {
  hideHelp_ = hide;
  width_ = hide ? 5000 : 6000;
  CmdHelp.visible = !hide;
}

void CtlWizard::SetControl() {
  if (!CtlSSTab) return;
  const int i = CtlSSTab->current;
  if (i == 0) {
    CmdPrev.enabled = false;
    cmdNext.enabled = true;
  } else if (CtlSSTab->Tabs() == i + 1) {
    CmdPrev.enabled = true;
    cmdNext.enabled = false;
  } else {
    CmdPrev.enabled = true;
    cmdNext.enabled = true;
  }
}

void CtlWizard::step(int by) {
  // A step past either end is ignored; the event is raised all the same.
  try {
    // On page 0, Prev calls setTab(-1). That throws, current stays 0, and SetControl still runs,
    // so the buttons stay consistent with the page.
    if (CtlSSTab) CtlSSTab->setTab(CtlSSTab->current + by);
  } catch (const std::out_of_range&) {
  }
  SetControl();
}

void CtlWizard::CmdPrev_Click() {
  step(-1);
  if (CmdPrevClick) CmdPrevClick();
}

void CtlWizard::cmdNext_Click() {
  step(1);
  if (CmdNextClick) CmdNextClick();
}

void CtlWizard::CmdCalculate_Click() {
  // Sets current directly, bypassing setTab. With no pages current is left alone.
  if (CtlSSTab && CtlSSTab->Tabs() > 0) CtlSSTab->current = CtlSSTab->Tabs() - 1;
  SetControl();
  if (doEvents) doEvents();
  if (CmdCalculateClick) CmdCalculateClick();
}

void CtlWizard::cmdCancel_Click() {
  if (CmdCancelClick) CmdCancelClick();
  // The cancel event is raised before this check, so the window sees every click. When busy
  // answers true, the bar neither drops its tab nor unloads.
  if (busy && busy()) return;
  // Clearing the pointer turns later SetControl and step calls into no-ops.
  CtlSSTab = nullptr;
  if (unloadWindow) unloadWindow();
}

void CtlWizard::CmdHelp_Click() {
  if (CmdHelpClick) CmdHelpClick();
}

// --- CtlVsResult --------------------------------------------------------------------------------

CtlVsResult::CtlVsResult(std::string controlName) : Control(std::move(controlName)) {
  CmdExport.caption = "导出(&E)...";
  CmdExport.enabled = false;
  PB.visible = false;
}

void CtlVsResult::setMAX(int steps) {
  PB.max = steps;
  PB.value = 0;
  if (onProgress) onProgress();
}

void CtlVsResult::Process() {
  // Value is capped at max: extra Process calls leave the bar full but still repaint.
  if (PB.value < PB.max) ++PB.value;
  if (onProgress) onProgress();
}

void CtlVsResult::CmdExport_Click() {
  if (!CmdExport.enabled || !CmdExport.visible) return;
  if (ExportClick) ExportClick();
}

void FillResultGrid(PreviewGrid& grid, MemoryRecordset* data, MemoryRecordset* captions) {
  if (!data || !data->isOpen()) return;
  // No captions gives 0 caption rows and one fixed row for the field names. Three caption rows
  // give three fixed rows.
  const int rows = captions ? static_cast<int>(captions->recordCount()) : 0;
  grid.setFixedRows(std::max(rows, 1));
  // Rewound before binding so the grid gets every row from the start, and again after, so the next
  // reader finds it at the first row.
  data->moveFirst();
  grid.bind(*data);
  data->moveFirst();
  if (captions) {
    const auto& caption = captions->rows();
    for (int r = 0; r < rows; ++r)
      for (int j = 0; j < grid.columnCount() && j < static_cast<int>(caption[r].size()); ++j)
        grid.setHeaderText(r, j, caption[r][j].toText());
  }
  grid.setMergeHeaderCells(true);
  for (int c = 0; c < grid.columnCount(); ++c) grid.setMergeColumn(c, true);
  if (data->recordCount() > 0)
    for (int c = 0; c < grid.columnCount(); ++c) grid.setAutoSize(c);
}

// --- clsResize ------------------------------------------------------------------------------------

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void ApplyResizeRule(ResizeControl& c, int dH, int dW) {
  // Lowercased, so "Fix" and "TOP" match their rules.
  const std::string tag = lower(c.tag);
  if (c.kind == ResizeControl::Kind::Line) {
    // Lines only move their right end, for any tag but "fix".
    if (tag != "fix") c.x2 += dW;
    return;
  }
  if (c.kind == ResizeControl::Kind::ProgressBar) {
    // Progress bars ignore their tag: they always move down and stretch.
    c.top += dH;
    c.width += dW;
    return;
  }
  if (tag == "fix") return;
  if (tag == "all") {
    c.top += dH;
    c.left += dW;
  } else if (tag == "top") {
    c.top += dH;
  } else if (tag == "left") {
    c.left += dW;
  } else if (tag == "height") {
    c.height += dH;
  } else if (tag == "width") {
    c.width += dW;
  } else {
    // Any other tag, the empty one included, stretches both ways.
    c.height += dH;
    c.width += dW;
  }
}

void clsResize::oForm(ResizeWindow& w, int screenWidth, int screenHeight) {
  oldHeight_ = w.innerHeight;
  oldWidth_ = w.innerWidth;
  minHeight_ = w.outerHeight;
  minWidth_ = w.outerWidth;
  // Centred by the inner size, not the outer one.
  w.left = (screenWidth - w.innerWidth) / 2;
  w.top = (screenHeight - w.innerHeight) / 2;
}

void clsResize::Resize(ResizeWindow& w, std::vector<ResizeControl>& controls) {
  if (w.minimised) return;
  // With a smallest outer height of 5000, an outer height of 4600 and an inner height of 4400, the
  // inner height becomes 4800 and the outer 5000. The change below is then measured from the
  // restored size.
  if (w.outerHeight < minHeight_) {
    w.innerHeight += minHeight_ - w.outerHeight;
    w.outerHeight = minHeight_;
  }
  if (w.outerWidth < minWidth_) {
    w.innerWidth += minWidth_ - w.outerWidth;
    w.outerWidth = minWidth_;
  }
  const int dH = w.innerHeight - oldHeight_;
  const int dW = w.innerWidth - oldWidth_;
  for (ResizeControl& c : controls) ApplyResizeRule(c, dH, dW);
  // Stored after applying, so the next call moves controls only by the change since this one. For
  // example, 4000 then 4300 gives dH = 300.
  oldHeight_ = w.innerHeight;
  oldWidth_ = w.innerWidth;
}

}  // namespace vq
