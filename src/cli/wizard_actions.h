#pragma once
// Driving a wizard window (packing lists, token coils) from the command line: the dialog
// actions --set, --pick, --fields and --click on the window's controls, and its dump.
#include <iosfwd>
#include <memory>

#include "component/report_types.h"
#include "cli/dialog_actions.h"
#include "wizards/wizard_window.h"

namespace cli {

// Applies one action as a user would. Controls are named as the dump shows them
// ("CtlGoods1.CmbGoodsFilter(2)", "chkPackDate", "CtlWizard1.cmdNext"); --pick takes a pick
// panel's name and its keys; --fields the captions of CtlOutItem1, in order (none: empty).
// A wrong name, value or key throws std::invalid_argument naming it.
void applyWizardAction(vq::WizardWindow& window, const DialogAction& action);

// The window's state in the form of `velquist dialog --dump`: caption, pages, current page,
// then every control page by page in tab order (the wizard bar last).
void dumpWizard(const vq::WizardWindow& window, std::ostream& out);

// The wizard window of a window kind; nothing for the query dialog.
std::unique_ptr<vq::WizardWindow> newWizardWindow(vq::WindowKind kind);

// A result grid as tab-separated lines: its column names, then each data row as the grid shows
// it (blanked zero sizes empty).
void writeResultTsv(const vq::PreviewGrid& grid, std::ostream& out);

}  // namespace cli
