/*
 * Reads the component's configuration from files in the settings directory and from the host
 * database. The INI and registry readers absorb every failure and return empty text, and
 * HasModuleRight turns any failure into no right. GetOption and AllowToExcelRule let database
 * errors through, including error 91 from state().conn() when no connection is set.
 */
#include "component/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "component/database_routines.h"
#include "component/query_state.h"
#include "platform/db/connection.h"
#include "platform/settings/ini_file.h"
#include "platform/settings/registry_file.h"
#include "platform/text/cp936.h"

namespace vq {

namespace {

// The buffers the readers fill, in bytes: the profile string and the registry datum.
constexpr std::size_t kIniBuffer = 255;
// The 1024 bytes include the datum's terminating zero, so at most 1023 bytes of text fit.
constexpr int kRegistryBuffer = 1024;

std::string homeDirectory() {
  // HOME wins when it is set and not empty. The password entry of the real user comes next, and
  // the current directory is the last resort.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return ".";
}

}  // namespace

std::string GetWindowsDir() {
  std::string dir;
  if (const char* configured = std::getenv("VELQUIST_WINDIR"); configured && *configured) {
    dir = configured;
  } else {
    dir = homeDirectory() + "/.config/velquist";
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

std::string ReadIni(const std::string& key, const std::string& section, const std::string& file) {
  return platform::readIniValue(file, section, key, kIniBuffer);
}

bool ReadIniFlag(const std::string& key, const std::string& section, const std::string& file) {
  std::string value = ReadIni(key, section, file);
  // Only the emptiness test uses the trimmed value; the comparison with "1" does not. So "" and "
  // " are on and "1" is on, but " 1" and "0" are off.
  return trimmed(value).empty() || value == "1";
}

std::string settingsFile() { return GetWindowsDir() + "/Zelt.Ini"; }

bool settingAutoFit() { return ReadIniFlag("AutoFit", "Reports", settingsFile()); }

bool settingFootPages() { return ReadIniFlag("FootPages", "Reports", settingsFile()); }

std::string ReadRegistryValue(const std::string& rootKey, const std::string& subKey, const std::string& valueName) {
  std::optional<platform::RegistryFile::Value> value;
  try {
    std::string key = rootKey;
    if (!subKey.empty()) key += "\\" + subKey;
    value = platform::RegistryFile::load(GetWindowsDir() + "/registry.reg").get(key, valueName);
  } catch (...) {
    // An unreadable or malformed registry file reads as one without the value.
    return {};
  }
  if (!value) return {};
  if (value->type == platform::RegistryFile::Type::Dword) return std::to_string(value->number);
  // A datum that does not fit the buffer, with its terminating zero, fails the read as a whole.
  if (text::DisplayWidth(value->text) + 1 > kRegistryBuffer) return {};
  // When there is no zero character, find gives npos and substr keeps the whole text.
  return value->text.substr(0, value->text.find('\0'));
}

std::string registryCompanyName() { return ReadRegistryValue("HKEY_LOCAL_MACHINE", "Software\\Zelt", "Company"); }

bool HasModuleRight(const std::string& moduleId) {
  bool flags[4] = {};
  try {
    auto rs = state().conn().open("SELECT * FROM RightAdd WHERE UserNo='" + quoted(state().UserNo) +
                                  "' AND ModuleID='" + quoted(moduleId) + "'");
    if (rs->isOpen() && !rs->eof()) {
      const char* names[] = {"AddNew", "Modify", "DeleteRec", "ReadRec"};
      for (int i = 0; i < 4; ++i) {
        try {
          flags[i] = rs->field(names[i]).toBool();
        } catch (...) {
          // A column that cannot be read leaves its flag off.
        }
      }
    }
  } catch (...) {
    // Any failure of the lookup means the right is not held.
  }
  // All four flags start off, so a missing row or a failing query falls through to false.
  return flags[0] || flags[1] || flags[2] || flags[3];
}

std::string GetOption(const std::string& name) {
  db::Command command(state().conn(), "p_SetAndGet_Options");
  command.set("@IsSet", db::Value::integer(0));
  command.set("@Name", db::Value::text(name));
  command.set("@Data", db::Value::text(""), db::ParameterDirection::InputOutput);
  command.execute();
  return command.get("@Data").toText();
}

long optionNumber(const std::string& text) { return static_cast<long>(db::Value::text(text).toInt()); }

bool AllowToExcelRule() {
  auto rs = state().conn().open("SELECT * FROM ModuleGroup WHERE ModuleID='AllowToExcel'");
  // The recordset is closed before HasModuleRight opens its own query on the same connection.
  bool listed = rs->isOpen() && !rs->eof();
  rs->close();
  return listed ? HasModuleRight("AllowToExcel") : true;
}

}  // namespace vq
