#include "component/c_api.h"

#include <dlfcn.h>
#include <strings.h>

#include <exception>
#include <string>

#include "component/cquery.h"
#include "component/errors.h"
#include "component/registration.h"

struct vq_cquery {
  vq::cQuery object;
};

namespace {

thread_local std::string lastError;

// Runs a call, turning any failure into a code and this thread's last error text.
template <typename F>
VQRESULT guarded(F&& f) {
  try {
    lastError.clear();
    f();
    return VQ_S_OK;
  } catch (...) {
    vq::ComponentError e = vq::asComponentError(std::current_exception());
    lastError = e.description();
    return VQ_E_FAIL;
  }
}

std::string libraryPath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) && info.dli_fname) return info.dli_fname;
  return {};
}

}  // namespace

extern "C" {

VQRESULT DllRegisterServer(void) { return guarded([] { vq::registerComponent(libraryPath()); }); }

VQRESULT DllUnregisterServer(void) { return guarded([] { vq::unregisterComponent(); }); }

VQRESULT DllGetClassObject(const char* clsid, vq_cquery** object) {
  if (!object) return VQ_E_INVALIDARG;
  *object = nullptr;
  if (!clsid || strcasecmp(clsid, VQ_CLSID_CQUERY) != 0) {
    lastError = std::string("no class with the id ") + (clsid ? clsid : "(null)");
    return VQ_CLASS_E_CLASSNOTAVAILABLE;
  }
  return vq_cquery_create(object);
}

VQRESULT DllCanUnloadNow(void) { return vq::cQuery::liveObjects() == 0 ? VQ_S_OK : VQ_S_FALSE; }

VQRESULT vq_cquery_create(vq_cquery** object) {
  if (!object) return VQ_E_INVALIDARG;
  return guarded([&] { *object = new vq_cquery(); });
}

void vq_cquery_release(vq_cquery* object) { delete object; }

VQRESULT vq_cquery_set_conn_file(vq_cquery* object, const char* file) {
  if (!object || !file) return VQ_E_INVALIDARG;
  return guarded([&] { object->object.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(file))); });
}

VQRESULT vq_cquery_set_rpt_type(vq_cquery* object, int32_t value) {
  if (!object) return VQ_E_INVALIDARG;
  return guarded([&] { object->object.RptType(value); });
}

VQRESULT vq_cquery_show_window(vq_cquery* object, int16_t edition, const char* user) {
  if (!object) return VQ_E_INVALIDARG;
  return guarded([&] { object->object.showWindow(edition < 0 ? 1 : edition, user ? user : ""); });
}

VQRESULT vq_cquery_set_is_league(vq_cquery* object, int value) {
  if (!object) return VQ_E_INVALIDARG;
  return guarded([&] { object->object.IsLeague(value != 0); });
}

VQRESULT vq_cquery_get_judge_mathod(vq_cquery* object, int* value) {
  if (!object || !value) return VQ_E_INVALIDARG;
  return guarded([&] { *value = object->object.JudgeMathod() ? 1 : 0; });
}

VQRESULT vq_cquery_set_judge_mathod(vq_cquery* object, int value) {
  if (!object) return VQ_E_INVALIDARG;
  return guarded([&] { object->object.JudgeMathod(value != 0); });
}

VQRESULT vq_cquery_set_para(vq_cquery* object, const char* value) {
  if (!object) return VQ_E_INVALIDARG;
  return guarded([&] { object->object.Para(value ? value : ""); });
}

VQRESULT vq_cquery_connect_events(vq_cquery* object, void (*ok)(void*), void (*cancel)(void*), void* context) {
  if (!object) return VQ_E_INVALIDARG;
  return guarded([&] {
    object->object.onOktoPrt(ok ? vq::cQuery::EventHandler([ok, context] { ok(context); }) : nullptr);
    object->object.onCancelPrt(cancel ? vq::cQuery::EventHandler([cancel, context] { cancel(context); }) : nullptr);
  });
}

const char* vq_last_error(void) { return lastError.c_str(); }

}  // extern "C"
