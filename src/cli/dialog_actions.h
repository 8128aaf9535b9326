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

// The dialog's state as tab-separated lines: caption, pages, current page, then every showing
// control page by page in tab order with its list entries (the current one marked "entry*").
void dumpDialog(const vq::frmSearch& form, std::ostream& out);

}  // namespace cli
