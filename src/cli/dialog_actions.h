#pragma once
// Driving the query dialog from the command line: the actions --set, --pick, --fields and
// --click, applied in the order given, and the dump of the dialog's state.
#include <iosfwd>
#include <string>
#include <vector>

#include "search/frm_search.h"

namespace cli {

struct DialogAction {
  enum class Kind { Set, Pick, Fields, Click };
  Kind kind;
  std::string argument;
};

// The actions of the command line, in their order.
std::vector<DialogAction> scanActions(int argc, char** argv);

// Applies one action as a user would; a wrong control name, value or key throws
// std::invalid_argument naming it.
void applyAction(vq::frmSearch& form, const DialogAction& action);

// --- Shared by every window the command drives ------------------------------------------------

// "a,b,c" as its items; an empty text as none.
std::vector<std::string> splitList(const std::string& s);

// Gives a text box, combo box, date picker (yyyy-mm-dd), check box or option button (1/0) the
// value as a user would; a value the control cannot take throws std::invalid_argument naming
// `name`. Returns false for a control that takes no value. Option buttons of one array are
// not cleared here.
bool setPlainValue(vq::Control& control, const std::string& name, const std::string& value);

// The "control" line of a dump for a control shown under `name`, followed by its list entries
// ("entry", the current one "entry*") and, for a list mover, its chosen entries ("chosen").
void dumpControl(const vq::Control& control, const std::string& name, std::ostream& out);

// The dialog's state as tab-separated lines: caption, pages, current page, then every showing
// control page by page in tab order with its list entries (the current one marked "entry*").
void dumpDialog(const vq::frmSearch& form, std::ostream& out);

}  // namespace cli
