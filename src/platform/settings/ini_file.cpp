#include "platform/settings/ini_file.h"

#include <ini.h>

#include <fstream>
#include <string_view>
#include <vector>

#include "platform/text/cp936.h"
#include "platform/text/ascii.h"

namespace platform {

namespace {

// inih knows comment characters and a ':' separator that the profile service does not. Inside
// section and key names they are handed to it as two-byte sequences led by 0xFF, a byte that
// neither UTF-8 nor code page 936 uses (should one turn up all the same, it is escaped too),
// and turned back before names are compared.
constexpr char kEscape = '\xFF';
constexpr std::string_view kEscapedChars = "\xFF;#:";

std::string escapeName(std::string_view name) {
  std::string out;
  for (char c : name) {
    size_t k = kEscapedChars.find(c);
    if (k == std::string_view::npos) {
      out += c;
    } else {
      out += kEscape;
      out += static_cast<char>('0' + k);
    }
  }
  return out;
}

std::string unescapeName(std::string_view name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == kEscape && i + 1 < name.size()) {
      out += kEscapedChars[static_cast<size_t>(name[++i] - '0')];
    } else {
      out += name[i];
    }
  }
  return out;
}

// The file as inih reads it. Each key line reaches inih as "name=<n>", where n indexes the raw
// value text kept here: so inih's line-length limit and inline comments never touch a value,
// and the value keeps every character after the first '='.
struct Source {
  std::vector<std::string> lines;
  std::vector<std::string> values;
  size_t next = 0;
};

std::string prepareLine(std::string_view raw, Source& source) {
  std::string_view line = raw.substr(std::min(raw.find_first_not_of(" \t"), raw.size()));
  if (line.empty() || line.front() == ';') return {};
  if (line.front() == '[') {
    size_t close = line.find(']');
    if (close == std::string_view::npos) return {};
    std::string header(1, '[');
    header += escapeName(text::trimBlanksAndTabs(line.substr(1, close - 1)));
    return header + ']';
  }
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  std::string_view name = text::trimBlanksAndTabs(line.substr(0, eq));
  if (name.empty()) return {};
  source.values.emplace_back(line.substr(eq + 1));
  return escapeName(name) + "=" + std::to_string(source.values.size() - 1);
}

char* readLine(char* buffer, int size, void* stream) {
  auto& source = *static_cast<Source*>(stream);
  if (source.next >= source.lines.size()) return nullptr;
  const std::string& line = source.lines[source.next++];
  // A name too long for inih's line buffer is one nobody asks for: the line is passed over.
  size_t n = line.size() + 2 <= static_cast<size_t>(size) ? line.size() : 0;
  line.copy(buffer, n);
  buffer[n] = '\n';
  buffer[n + 1] = '\0';
  return buffer;
}

struct Lookup {
  std::string_view section;
  std::string_view key;
  const Source* source;
  bool found = false;
  std::string value;
};

int onKey(void* user, const char* section, const char* name, const char* value) {
  auto& lookup = *static_cast<Lookup*>(user);
  if (lookup.found) return 1;
  if (!text::equalsIgnoringCase(unescapeName(section), lookup.section)) return 1;
  if (!text::equalsIgnoringCase(unescapeName(name), lookup.key)) return 1;
  lookup.found = true;
  lookup.value = lookup.source->values.at(std::stoul(value));
  return 1;
}

// The value as the profile service returns it: trimmed, and without one pair of enclosing quotes.
std::string profileValue(std::string_view raw) {
  std::string_view v = text::trimBlanksAndTabs(raw);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return std::string(v);
}

}  // namespace

std::string readIniValue(const std::string& path, const std::string& section, const std::string& key,
                         std::size_t bufferSize) {
  std::ifstream in(path, std::ios::binary);
  if (!in || bufferSize == 0) return {};
  Source source;
  std::string raw;
  while (std::getline(in, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (source.lines.empty() && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
    source.lines.push_back(prepareLine(raw, source));
  }
  if (in.bad()) return {};

  Lookup lookup{section, key, &source, false, {}};
  // Lines inih cannot make sense of are ignored, as the profile service ignores them.
  ini_parse_stream(readLine, &source, onKey, &lookup);
  if (!lookup.found) return {};
  return text::LeftBytes(profileValue(lookup.value), static_cast<int>(bufferSize - 1));
}

}  // namespace platform
