/*
 * Converts any exception into the component's one error type, re-raises it with the calling
 * routine appended to its source, and shows it in the error box. asComponentError is the
 * conversion that both RaiseWithSource and ShowErrorBox use, and ShowErrorBox counts every box it
 * shows in a process-wide counter.
 */
#include "component/errors.h"

#include <atomic>

#include "component/dialogs.h"
#include "platform/db/error.h"

namespace vq {

ComponentError asComponentError(std::exception_ptr error) {
  try {
    // ComponentError is caught before std::exception, its base class, so a re-raised error keeps
    // its number and chained source instead of becoming error 5.
    std::rethrow_exception(error);
  } catch (const ComponentError& e) {
    return e;
  } catch (const db::DatabaseError& e) {
    return ComponentError(e.number(), e.what(), kDatabaseSource);
  } catch (const std::exception& e) {
    return ComponentError(5, e.what(), kComponentSource);  // 5: invalid procedure call or argument
  } catch (...) {
    return ComponentError(5, "unknown error", kComponentSource);
  }
}

void RaiseWithSource(const std::string& routine, int statement) {
  ComponentError e = asComponentError(std::current_exception());
  // Example: source "Velquist", routine "Load" and statement 12 give "Velquist --> Load[12]". The
  // statement also becomes the new error's statement().
  throw ComponentError(e.number(), e.description(),
                       e.source() + " --> " + routine + "[" + std::to_string(statement) + "]", statement);
}

std::string errorBoxText(const ComponentError& e, const std::string& text, int statement) {
  return text + "\r\n\r\n" + "错误源:" + e.source() + "\r\n" + "错误行号:" + std::to_string(statement) + "\r\n" +
         "错误编号:" + std::to_string(e.number()) + "\r\n" + "错误描述:" + e.description();
}

namespace {
std::atomic<long> shownErrorBoxes{0};
}  // namespace

long errorBoxesShown() { return shownErrorBoxes.load(); }

bool ShowErrorBox(std::exception_ptr pending, const std::string& text, const std::string& title, int statement) {
  if (!pending) return false;
  ComponentError e = asComponentError(pending);
  ++shownErrorBoxes;
  dialogs().message(errorBoxText(e, text, statement), title, MessageIcon::Critical, MessageButtons::Ok);
  return true;
}

}  // namespace vq
