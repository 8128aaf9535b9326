/*
 * Runs the dialog command through withQueryDialog, printing the dump when asked; the work itself
 * never fails.
 */
#include <ostream>

#include "cli/commands.h"
#include "cli/dialog_host.h"

namespace cli {

int runDialog(const DialogOptions& options, std::ostream& out, std::ostream& err) {
  return withQueryDialog(options, err, [&](vq::frmSearch& form, vq::RecordingDialogs&) {
    if (options.dump) dumpDialog(form, out);
    return true;
  });
}

}  // namespace cli
