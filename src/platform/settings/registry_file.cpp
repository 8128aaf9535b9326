/*
 * Keeps a registry in memory as a vector of keys, each holding its values in order, and moves it
 * to and from the text file. load() reads line by line with LineReader, turns each "[path]" into a
 * normal path and stores every value through set(), so loaded and programmatic values pass the
 * same checks and a repeated value keeps the last datum. get(), set() and removeKey() normalise
 * the path they are given first, so short and long root spellings reach the same key. save()
 * writes the text to a temporary file and renames it over the target.
 */
#include "platform/settings/registry_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include "platform/text/ascii.h"

namespace platform {

namespace {

struct RootName {
  std::string_view shortName;
  std::string_view longName;
};
// Only the first path segment is matched, and only against the short names; a long root is kept
// exactly as written.
constexpr RootName kRoots[] = {
    {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKCU", "HKEY_CURRENT_USER"},   {"HKCR", "HKEY_CLASSES_ROOT"},
    {"HKU", "HKEY_USERS"},          {"HKCC", "HKEY_CURRENT_CONFIG"},
};

// A key path as it is stored and compared: trimmed, without '\' at the end, its root spelled out.
std::string normalPath(std::string_view path) {
  path = text::trimBlanksAndTabs(path);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  // With no '\' the whole path is the root: "hkcu\Software\" becomes "HKEY_CURRENT_USER\Software"
  // once the trailing '\' is dropped.
  std::string_view root = path.substr(0, path.find('\\'));
  for (const RootName& r : kRoots)
    if (text::equalsIgnoringCase(root, r.shortName)) return std::string(r.longName) + std::string(path.substr(root.size()));
  return std::string(path);
}

// `path` is `ancestor` or lies below it (both normal paths).
bool isAtOrBelow(std::string_view path, std::string_view ancestor) {
  if (!text::startsWithIgnoringCase(path, ancestor)) return false;
  // The '\' check keeps "HKEY_LOCAL_MACHINE\Soft" from counting as an ancestor of
  // "HKEY_LOCAL_MACHINE\Software".
  return path.size() == ancestor.size() || path[ancestor.size()] == '\\';
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// One line of the file being read; each parse step fails naming the file and line.
class LineReader {
 public:
  // Holds a view of the line and a reference to the file name, so both must outlive the reader.
  LineReader(std::string_view line, const std::string& file, int number) : line_(line), file_(file), number_(number) {}

  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error(file_ + ":" + std::to_string(number_) + ": " + why);
  }
  bool atEnd() const { return pos_ >= line_.size(); }
  char peek() const { return atEnd() ? '\0' : line_[pos_]; }
  void skipBlanks() {
    while (!atEnd() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
  }
  bool take(std::string_view word) {
    if (!text::startsWithIgnoringCase(line_.substr(pos_), word)) return false;
    pos_ += word.size();
    return true;
  }

  // A string in double quotes, where \" and \\ are escapes and any other backslash is itself.
  std::string quoted() {
    if (!take("\"")) fail("expected a string in double quotes");
    std::string out;
    while (!atEnd()) {
      char c = line_[pos_++];
      if (c == '"') return out;
      if (c == '\\' && (peek() == '"' || peek() == '\\')) c = line_[pos_++];
      out += c;
    }
    fail("string without its closing quote");
  }

  std::uint32_t dword() {
    // Near the line end substr gives fewer than 8 characters, which the size check rejects; any
    // text after the digits is rejected by the caller's atEnd check.
    std::string_view digits = line_.substr(pos_, 8);
    if (digits.size() != 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos)
      fail("a dword needs exactly 8 hexadecimal digits");
    pos_ += 8;
    return static_cast<std::uint32_t>(std::stoul(std::string(digits), nullptr, 16));
  }

 private:
  std::string_view line_;
  size_t pos_ = 0;
  const std::string& file_;
  int number_;
};

// The inverse of LineReader::quoted: the text read back from the saved file is the text given
// here.
std::string quotedText(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

RegistryFile::Key* RegistryFile::findKey(const std::string& path) {
  for (Key& k : keys_)
    if (text::equalsIgnoringCase(k.path, path)) return &k;
  return nullptr;
}

const RegistryFile::Key* RegistryFile::findKey(const std::string& path) const {
  return const_cast<RegistryFile*>(this)->findKey(path);
}

RegistryFile::Key& RegistryFile::addKey(const std::string& path) {
  if (Key* k = findKey(path)) return *k;
  // Appending keeps keys in first-seen order, which is the order save() writes.
  keys_.push_back(Key{path, {}});
  return keys_.back();
}

RegistryFile RegistryFile::load(const std::string& path) {
  RegistryFile registry;
  std::error_code ec;
  // An error while checking for the file also leaves the registry empty instead of failing.
  if (!std::filesystem::exists(path, ec)) return registry;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot read the registry file");

  std::string currentKey;  // the path of the last [key] line; empty before the first
  std::string raw;
  for (int number = 1; std::getline(in, raw); ++number) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string_view line = raw;
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.remove_prefix(3);
    line = text::trimBlanksAndTabs(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    LineReader reader(line, path, number);

    if (line.front() == '[') {
      // The line is already trimmed, so ']' must be its last character; "[  ]" normalises to an
      // empty path and fails.
      if (line.back() != ']') reader.fail("a key line must end with ']'");
      currentKey = normalPath(line.substr(1, line.size() - 2));
      if (currentKey.empty()) reader.fail("empty key path");
      // Adding the key here lets a key with no values survive a load and save.
      registry.addKey(currentKey);
      continue;
    }

    if (currentKey.empty()) reader.fail("value before the first [key] line");
    // "@" and an empty quoted name both give the empty name of the default value.
    std::string name = reader.take("@") ? std::string() : reader.quoted();
    reader.skipBlanks();
    if (!reader.take("=")) reader.fail("expected '=' after the value name");
    reader.skipBlanks();
    Value value;
    // take() ignores case, so "DWORD:" works too; any other prefix falls through to quoted(),
    // which fails without an opening quote.
    if (reader.take("dword:")) {
      value.type = Type::Dword;
      value.number = reader.dword();
    } else {
      if (reader.take("expand:")) value.type = Type::ExpandString;
      value.text = reader.quoted();
    }
    reader.skipBlanks();
    if (!reader.atEnd()) reader.fail("unexpected text after the value");
    registry.set(currentKey, name, value);
  }
  if (in.bad()) throw std::runtime_error(path + ": cannot read the registry file");
  return registry;
}

std::optional<RegistryFile::Value> RegistryFile::get(const std::string& key, const std::string& name) const {
  // Normalising the query lets "HKLM\X" find a key stored as "HKEY_LOCAL_MACHINE\X".
  const Key* k = findKey(normalPath(key));
  if (!k) return std::nullopt;
  for (const NamedValue& v : k->values)
    if (text::equalsIgnoringCase(v.name, name)) return v.value;
  return std::nullopt;
}

void RegistryFile::set(const std::string& key, const std::string& name, const Value& value) {
  std::string path = normalPath(key);
  if (path.empty()) throw std::invalid_argument("registry key path is empty");
  if (hasLineBreak(path) || hasLineBreak(name) || hasLineBreak(value.text))
    throw std::invalid_argument("registry key, value name and text cannot hold a line break");
  Key& k = addKey(path);
  for (NamedValue& v : k.values) {
    if (text::equalsIgnoringCase(v.name, name)) {
      v.value = value;
      return;
    }
  }
  k.values.push_back(NamedValue{name, value});
}

bool RegistryFile::removeKey(const std::string& key) {
  std::string path = normalPath(key);
  if (path.empty()) return false;
  // Removes the key and all its descendants in one pass; the count tells whether anything matched.
  auto removed = std::erase_if(keys_, [&](const Key& k) { return isAtOrBelow(k.path, path); });
  return removed > 0;
}

void RegistryFile::save(const std::string& path) const {
  std::string text;
  for (const Key& k : keys_) {
    // A blank line separates keys, none precedes the first.
    if (!text.empty()) text += '\n';
    text += "[" + k.path + "]\n";
    for (const NamedValue& v : k.values) {
      text += v.name.empty() ? std::string("@") : quotedText(v.name);
      text += '=';
      switch (v.value.type) {
        case Type::String: text += quotedText(v.value.text); break;
        case Type::ExpandString: text += "expand:" + quotedText(v.value.text); break;
        case Type::Dword: {
          char hex[9];
          // Always 8 lower-case digits, as dword() requires on reading: 10 gives "0000000a".
          std::snprintf(hex, sizeof hex, "%08x", v.value.number);
          text += "dword:";
          text += hex;
          break;
        }
      }
      text += '\n';
    }
  }

  namespace fs = std::filesystem;
  fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  if (ec) throw std::runtime_error(path + ": cannot create the folder: " + ec.message());
  // The process id in the name keeps two processes from writing the same temporary file; being in
  // the target's folder lets the rename replace the target in one step.
  std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) throw std::runtime_error(path + ": cannot write the registry file");
  bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 &&
                 ::fsync(::fileno(f)) == 0;
  // fclose runs even after a failed write so the handle is released; the flush and fsync before it
  // put the data on disk before the rename.
  written = std::fclose(f) == 0 && written;
  if (written) fs::rename(temporary, target, ec);
  if (!written || ec) {
    // On any failure the temporary file is removed and the target is left as it was.
    fs::remove(temporary, ec);
    throw std::runtime_error(path + ": cannot write the registry file");
  }
}

}  // namespace platform
