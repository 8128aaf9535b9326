// libvelquist.so is the whole component (velquist_core and its Qt windows, velquist_ui) linked
// as one shared object; its C entry points are declared in component/c_api.h. Loading it makes
// showWindow open the desktop windows, modally on the host's thread.
#include "component/c_api.h"
#include "component/cquery.h"
#include "ui/modal.h"

namespace {

const bool kDesktopWindows = (vq::cQuery::setDefaultWindowRunner(ui::runWindow), true);

}  // namespace
