#pragma once
// The component's configuration readers: two keys of the settings file Zelt.Ini, the company
// name in the registry file, per-user module rights in the host table RightAdd and
// installation options through the host procedure p_SetAndGet_Options.
#include <string>

namespace vq {

// The settings directory, which stands in for the Windows directory: $VELQUIST_WINDIR when set
// and not empty, otherwise $HOME/.config/velquist; never with a '/' at the end.
std::string GetWindowsDir();

// The value of `key` in `section` of the INI file `file`, at most 254 bytes as the profile
// service copies it into a 255-byte buffer; empty when the file, section or key is missing.
// Never fails.
std::string ReadIni(const std::string& key, const std::string& section, const std::string& file);

// A switch of the settings file: on when the key is missing, empty or blank, or exactly "1";
// off for any other value.
bool ReadIniFlag(const std::string& key, const std::string& section, const std::string& file);

// The settings file of the component: GetWindowsDir() + "/Zelt.Ini".
std::string settingsFile();

// [Reports] AutoFit: spread spare page width over the printed columns.
bool settingAutoFit();
// [Reports] FootPages: page numbers in the printed footer.
bool settingFootPages();

// A value of the registry file GetWindowsDir() + "/registry.reg", read as from the system
// registry: the key is `rootKey` (HKEY_LOCAL_MACHINE, or short HKLM) + "\" + `subKey`. A
// string or expandable string comes back as stored (never expanded), cut at its first zero
// character; a dword as its decimal text. Empty when the file, key or value is missing, when
// the file is malformed, and when the datum does not fit the 1024-byte buffer of the read (more
// than 1023 bytes of code page 936 before the terminating zero). Never fails.
std::string ReadRegistryValue(const std::string& rootKey, const std::string& subKey, const std::string& valueName);

// The company name put in front of report titles: HKEY_LOCAL_MACHINE\Software\Zelt, "Company".
std::string registryCompanyName();

// The current user holds the module right: his RightAdd row for the module has AddNew, Modify,
// DeleteRec or ReadRec set (Post and AddIn do not count). The user number is used as the host
// passed it, untrimmed. No row, a column that cannot be read and every database error (no
// connection, no RightAdd table) mean the right is not held; never fails.
bool HasModuleRight(const std::string& moduleId);

// An installation option, through p_SetAndGet_Options (@IsSet 0, @Name, @Data returned).
// Database errors, such as a missing procedure, go to the caller.
std::string GetOption(const std::string& name);

// An option's text read as a number: its leading digits (after blanks and an optional sign);
// text that does not start with a number counts 0.
long optionNumber(const std::string& text);

// May the user export to Excel: when ModuleGroup lists the module "AllowToExcel", only with that
// module right; otherwise everyone may. Database errors go to the caller.
bool AllowToExcelRule();

}  // namespace vq
