/*
 * Exposes cQuery to C hosts through an opaque handle that wraps the object and the id of its
 * creating thread. Each member call first runs precheck, which tests for a null object, a null
 * argument and the wrong thread. It then runs its work inside guarded, which turns any exception
 * into VQ_E_FAIL and records a message in a thread-local string that vq_last_error returns. Calls
 * refused before the work set the same string with their own code. The class factory and
 * registration entry points reuse these helpers.
 */
#include "component/c_api.h"

#include <dlfcn.h>
#include <strings.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "component/cquery.h"
#include "component/errors.h"
#include "component/registration.h"
#include "component/window_outcome.h"
#include "platform/db/odbc/odbc_login.h"

// The handle that hosts hold: the component object plus the creating thread, recorded at
// construction for precheck.
struct vq_cquery {
  vq::cQuery object;
  // The component's state is per thread: every call must come from the creating thread.
  std::thread::id thread = std::this_thread::get_id();
};

namespace {

// There is one string per thread, so hosts on different threads never see each other's messages.
// The pointer vq_last_error returns stays usable until this thread's next call changes the string.
thread_local std::string lastError;

// Runs a call, turning any failure into a code and this thread's last error text, which names
// the call.
template <typename F>
VQRESULT guarded(const char* call, F&& f) {
  try {
    // The string is cleared first, so a successful call leaves an empty message.
    lastError.clear();
    f();
    return VQ_S_OK;
  } catch (...) {
    // Whatever was thrown, non-standard exceptions included, is mapped to a component error to
    // obtain its description.
    vq::ComponentError e = vq::asComponentError(std::current_exception());
    lastError = std::string(call) + ": " + e.description();
    return VQ_E_FAIL;
  }
}

// A call refused before it ran: the code, with the reason as this thread's last error.
VQRESULT refuse(VQRESULT code, const char* call, const std::string& reason) {
  lastError = std::string(call) + ": " + reason;
  return code;
}

// The checks every member call makes first: an object, the pointers it needs, the right thread.
// VQ_S_OK when the call may go on.
VQRESULT precheck(const vq_cquery* object, const char* call, const char* nullArgument = nullptr) {
  // The order matters. A null object is reported before a null argument, and both before the
  // thread check, which reads the object.
  if (!object) return refuse(VQ_E_INVALIDARG, call, "the object is null");
  if (nullArgument) return refuse(VQ_E_INVALIDARG, call, std::string(nullArgument) + " is null");
  if (object->thread != std::this_thread::get_id())
    return refuse(VQ_RPC_E_WRONG_THREAD, call, "called on another thread than the one that created the object");
  return VQ_S_OK;
}

std::string libraryPath() {
  Dl_info info{};
  // dladdr on a function of this library yields the path of the shared object it was loaded from.
  // On failure the path is empty.
  if (dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) && info.dli_fname) return info.dli_fname;
  return {};
}

}  // namespace

extern "C" {

VQRESULT DllRegisterServer(void) { return guarded("DllRegisterServer", [] { vq::registerComponent(libraryPath()); }); }

VQRESULT DllUnregisterServer(void) { return guarded("DllUnregisterServer", [] { vq::unregisterComponent(); }); }

VQRESULT DllGetClassObject(const char* clsid, vq_cquery** object) {
  if (!object) return refuse(VQ_E_INVALIDARG, "DllGetClassObject", "the object pointer is null");
  *object = nullptr;
  // *object was nulled just above, so a refusal here leaves it null. The class id is compared
  // ignoring case, so lower-case hex digits match.
  if (!clsid || strcasecmp(clsid, VQ_CLSID_CQUERY) != 0)
    return refuse(VQ_CLASS_E_CLASSNOTAVAILABLE, "DllGetClassObject",
                  std::string("no class with the id ") + (clsid ? clsid : "(null)"));
  return vq_cquery_create(object);
}

VQRESULT DllCanUnloadNow(void) { return vq::cQuery::liveObjects() == 0 ? VQ_S_OK : VQ_S_FALSE; }

VQRESULT vq_cquery_create(vq_cquery** object) {
  if (!object) return refuse(VQ_E_INVALIDARG, "vq_cquery_create", "the object pointer is null");
  // The allocation runs inside guarded, so a throwing constructor gives VQ_E_FAIL and leaves
  // *object unassigned.
  return guarded("vq_cquery_create", [&] { *object = new vq_cquery(); });
}

// Deleting a null handle does nothing. The handle must not be used after this call.
void vq_cquery_release(vq_cquery* object) { delete object; }

VQRESULT vq_cquery_set_conn_file(vq_cquery* object, const char* file) {
  if (VQRESULT r = precheck(object, "vq_cquery_set_conn_file", file ? nullptr : "the database file"); r != VQ_S_OK)
    return r;
  return guarded("vq_cquery_set_conn_file", [&] { object->object.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(file))); });
}

VQRESULT vq_cquery_set_conn_odbc(vq_cquery* object, const char* connection_string, const char* password) {
  if (VQRESULT r = precheck(object, "vq_cquery_set_conn_odbc", connection_string ? nullptr : "the connection string");
      r != VQ_S_OK)
    return r;
  return guarded("vq_cquery_set_conn_odbc", [&] {
    db::OdbcLogin login{connection_string, password ? password : ""};
    // The environment variable is read only when neither the argument nor the connection string
    // supplies a password. An empty password argument counts as none.
    if (login.password.empty() && !db::connectionStringHasPassword(login.connectionString))
      if (const char* fromEnvironment = std::getenv(db::kPasswordVariable)) login.password = fromEnvironment;
    object->object.SetConn(std::shared_ptr<db::Connection>(db::openOdbc(login)));
  });
}

VQRESULT vq_cquery_set_rpt_type(vq_cquery* object, int32_t value) {
  if (VQRESULT r = precheck(object, "vq_cquery_set_rpt_type"); r != VQ_S_OK) return r;
  return guarded("vq_cquery_set_rpt_type", [&] { object->object.RptType(value); });
}

VQRESULT vq_cquery_show_window(vq_cquery* object, int16_t edition, const char* user) {
  if (VQRESULT r = precheck(object, "vq_cquery_show_window"); r != VQ_S_OK) return r;
  // A negative edition becomes 1, and a null user an empty string, before showWindow is called.
  return guarded("vq_cquery_show_window", [&] { object->object.showWindow(edition < 0 ? 1 : edition, user ? user : ""); });
}

VQRESULT vq_cquery_set_is_league(vq_cquery* object, int value) {
  if (VQRESULT r = precheck(object, "vq_cquery_set_is_league"); r != VQ_S_OK) return r;
  return guarded("vq_cquery_set_is_league", [&] { object->object.IsLeague(value != 0); });
}

VQRESULT vq_cquery_get_judge_mathod(vq_cquery* object, int* value) {
  if (VQRESULT r = precheck(object, "vq_cquery_get_judge_mathod", value ? nullptr : "the value pointer"); r != VQ_S_OK)
    return r;
  // The bool is reported as exactly 0 or 1.
  return guarded("vq_cquery_get_judge_mathod", [&] { *value = object->object.JudgeMathod() ? 1 : 0; });
}

VQRESULT vq_cquery_set_judge_mathod(vq_cquery* object, int value) {
  if (VQRESULT r = precheck(object, "vq_cquery_set_judge_mathod"); r != VQ_S_OK) return r;
  return guarded("vq_cquery_set_judge_mathod", [&] { object->object.JudgeMathod(value != 0); });
}

VQRESULT vq_cquery_set_para(vq_cquery* object, const char* value) {
  if (VQRESULT r = precheck(object, "vq_cquery_set_para"); r != VQ_S_OK) return r;
  return guarded("vq_cquery_set_para", [&] { object->object.Para(value ? value : ""); });
}

VQRESULT vq_cquery_connect_events(vq_cquery* object, void (*ok)(void*), void (*cancel)(void*), void* context) {
  if (VQRESULT r = precheck(object, "vq_cquery_connect_events"); r != VQ_S_OK) return r;
  return guarded("vq_cquery_connect_events", [&] {
    // A null callback installs an empty handler, which disconnects the event. A non-null callback
    // is wrapped with the host's context pointer captured by value.
    object->object.onOktoPrt(ok ? vq::cQuery::EventHandler([ok, context] { ok(context); }) : nullptr);
    object->object.onCancelPrt(cancel ? vq::cQuery::EventHandler([cancel, context] { cancel(context); }) : nullptr);
  });
}

const char* vq_last_error(void) { return lastError.c_str(); }

// Takes no object, so no precheck or thread check applies.
int32_t vq_last_outcome(void) { return static_cast<int32_t>(vq::lastWindowOutcome()); }

}  // extern "C"
