#pragma once
// The registry file: a UTF-8 text file that maps registry key paths to typed values, standing
// in for the system registry of the Windows hosts.
//
//   ; comments start with ';' or '#'
//   [HKEY_LOCAL_MACHINE\Software\Zelt]
//   "Company"="上海时尚服饰有限公司"
//   "Home"=expand:"%HOME%\zelt"
//   "Retries"=dword:0000000a
//   @="default value of the key"
//
// Format, line by line (leading and trailing blanks and tabs of a line are ignored, and so are
// a UTF-8 byte-order mark and a CR before the line end):
// - An empty line, or a line whose first character is ';' or '#', is a comment.
// - "[path]" starts a key: the path of names separated by '\', beginning with a root key.
//   The roots may be written short: HKLM, HKCU, HKCR, HKU, HKCC stand for HKEY_LOCAL_MACHINE,
//   HKEY_CURRENT_USER, HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG. Blanks around the
//   path and '\' at its end are dropped. A key written twice is one key.
// - Under a key, each line is one value: a name, '=', a datum (blanks allowed around '=').
//   The name is a quoted string, or @ for the key's default value (an empty quoted name means
//   the default value too).
// - A datum is one of
//     "text"              a string (REG_SZ);
//     expand:"text"       an expandable string (REG_EXPAND_SZ), kept as written: references
//                         such as %HOME% are never expanded;
//     dword:hhhhhhhh      a 32-bit number (REG_DWORD) as exactly 8 hexadecimal digits.
//   The words expand and dword may be written in any case. Nothing may follow the datum.
// - In a quoted string, \" stands for " and \\ for \; a backslash before any other character
//   is an ordinary character, so "%HOME%\zelt" means what it shows.
// - A value given twice under a key keeps the last datum.
// - Key paths and value names are compared without regard to the case of the letters A-Z.
// - Any other line, a value line before the first key, an unterminated string or a dword
//   that is not 8 hexadecimal digits makes the whole file malformed.
//
// save() writes the same format: keys in the order they were first seen or set, values in
// their order, strings with " and \ escaped, dwords as 8 lower-case hex digits, comments of
// a loaded file not kept.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class RegistryFile {
 public:
  enum class Type { String, ExpandString, Dword };
  struct Value {
    Type type = Type::String;
    std::string text;         // String and ExpandString
    std::uint32_t number = 0; // Dword
  };

  // Reads the file. A missing file gives an empty registry; a file that cannot be read, or a
  // malformed line, fails with std::runtime_error naming the file and the line number.
  static RegistryFile load(const std::string& path);

  // The value `name` of the key (an empty name: the key's default value); nothing when the key
  // or the value is absent.
  std::optional<Value> get(const std::string& key, const std::string& name) const;

  // Creates or replaces the value, creating the key when needed. Paths, names and texts that
  // the file format cannot hold (a line break anywhere, an empty key path) fail with
  // std::invalid_argument.
  void set(const std::string& key, const std::string& name, const Value& value);

  // Removes the key and every key below it; false when there was none of them.
  bool removeKey(const std::string& key);

  // Writes the file atomically: a temporary file in the same folder renamed over the target.
  // The folder is created when missing. Failures raise std::runtime_error naming the file.
  void save(const std::string& path) const;

 private:
  struct NamedValue {
    std::string name;  // empty for the default value
    Value value;
  };
  struct Key {
    std::string path;  // as first written, with its root spelled out
    std::vector<NamedValue> values;
  };

  Key* findKey(const std::string& path);
  const Key* findKey(const std::string& path) const;
  Key& addKey(const std::string& path);

  std::vector<Key> keys_;
};

}  // namespace platform
