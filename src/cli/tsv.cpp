#include "cli/tsv.h"

#include <ostream>

namespace cli {
namespace {

void escaped(std::string& out, const std::string& s) {
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
}

}  // namespace

std::string tsvField(const db::Value& value) {
  if (value.isNull()) return "NULL";
  std::string out;
  escaped(out, value.toText());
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
      line += tsvField(rs.field(i));
    }
    out << line << '\n';
    // A failed write (a full disk) ends the rows; the caller reports the failure.
    if (!out) break;
  }
  return rows;
}

}  // namespace cli
