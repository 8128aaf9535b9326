#include "cli/tsv.h"

#include <ostream>
#include <string_view>

namespace cli {
namespace {

void escaped(std::string& out, std::string_view s) {
  // Runs without a character to escape go in whole.
  size_t from = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c != '\\' && c != '\t' && c != '\r' && c != '\n') continue;
    out.append(s.data() + from, i - from);
    out += c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\r' ? "\\r" : "\\n";
    from = i + 1;
  }
  out.append(s.data() + from, s.size() - from);
}

// One field appended to the line: text straight from the value, other kinds in their text form.
void appendField(std::string& line, const db::Value& value) {
  if (value.isNull()) {
    line += "NULL";
  } else if (value.kind() == db::Value::Kind::Text || value.kind() == db::Value::Kind::DateTime) {
    escaped(line, value.textView());
  } else {
    escaped(line, value.toText());
  }
}

}  // namespace

std::string tsvField(const db::Value& value) {
  std::string out;
  appendField(out, value);
  return out;
}

long long writeTsv(db::Recordset& rs, std::ostream& out) {
  std::string line;
  for (int i = 0; i < rs.fieldCount(); ++i) {
    if (i) line += '\t';
    escaped(line, rs.fieldName(i));
  }
  out << line << '\n';
  long long rows = 0;
  for (; !rs.eof(); rs.moveNext(), ++rows) {
    line.clear();
    for (int i = 0; i < rs.fieldCount(); ++i) {
      if (i) line += '\t';
      appendField(line, rs.field(i));
    }
    out << line << '\n';
    // A failed write (a full disk) ends the rows; the caller reports the failure.
    if (!out) break;
  }
  return rows;
}

}  // namespace cli
