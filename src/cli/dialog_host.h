#pragma once
// Opening the query dialog from the command line the way a host's showWindow does: messages
// and questions on standard error, the dialog loaded, the actions applied, then the caller's
// work, and the dialog unloaded.
#include <functional>
#include <iosfwd>

#include "cli/commands.h"

namespace cli {

// Returns the exit code: 1 when the type has its own window, an action is wrong or `work`
// says so (returns false), else 0.
int withQueryDialog(const DialogOptions& options, std::ostream& err,
                    const std::function<bool(vq::frmSearch&, vq::RecordingDialogs&)>& work);

}  // namespace cli
