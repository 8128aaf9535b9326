/*
 * Writes and removes the component's class registration in the registration file. Each call loads
 * the whole file, changes the ProgID and class-id keys, and saves it back.
 */
#include "component/registration.h"

#include "component/c_api.h"
#include "component/settings.h"
#include "platform/settings/registry_file.h"

namespace vq {
namespace {

const std::string kProgIdKey = std::string("HKEY_CLASSES_ROOT\\") + VQ_PROGID_CQUERY;
const std::string kClassKey = std::string("HKEY_CLASSES_ROOT\\CLSID\\") + VQ_CLSID_CQUERY;

platform::RegistryFile::Value text(const std::string& s) {
  platform::RegistryFile::Value v;
  v.type = platform::RegistryFile::Type::String;
  v.text = s;
  return v;
}

}  // namespace

std::string registrationFile() { return GetWindowsDir() + "/registration.reg"; }

void registerComponent(const std::string& libraryPath) {
  auto file = platform::RegistryFile::load(registrationFile());
  file.set(kProgIdKey, "", text("cQuery"));
  file.set(kProgIdKey + "\\CLSID", "", text(VQ_CLSID_CQUERY));
  file.set(kClassKey, "", text(VQ_PROGID_CQUERY));
  file.set(kClassKey + "\\ProgID", "", text(VQ_PROGID_CQUERY));
  // InprocServer32 holds the library path as its default value, with ThreadingModel set beside it
  // under the same key.
  file.set(kClassKey + "\\InprocServer32", "", text(libraryPath));
  file.set(kClassKey + "\\InprocServer32", "ThreadingModel", text("Apartment"));
  file.save(registrationFile());
}

bool unregisterComponent() {
  auto file = platform::RegistryFile::load(registrationFile());
  bool removed = file.removeKey(kProgIdKey);
  // The removal is the left operand so it always runs, even when the first key was already
  // removed. With the operands swapped, short-circuiting would leave the class key behind.
  removed = file.removeKey(kClassKey) || removed;
  if (removed) file.save(registrationFile());
  return removed;
}

}  // namespace vq
