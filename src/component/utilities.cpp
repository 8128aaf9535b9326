#include "component/utilities.h"

#include <vector>

#include "component/database_routines.h"
#include "platform/text/cp936.h"
#include "platform/text/ascii.h"

namespace vq {

namespace {

// Byte offset of the first occurrence of `word` at or after `from`, without regard to case;
// npos when there is none. Folding ASCII bytes only is safe on UTF-8: the bytes of a multi-byte
// character are never ASCII.
size_t findNoCase(std::string_view text, std::string_view word, size_t from) {
  if (word.empty() || word.size() > text.size()) return std::string_view::npos;
  for (size_t p = from; p + word.size() <= text.size(); ++p) {
    size_t i = 0;
    while (i < word.size() && text::lowerAscii(text[p + i]) == text::lowerAscii(word[i])) ++i;
    if (i == word.size()) return p;
  }
  return std::string_view::npos;
}

bool isWordBreak(char c) { return c == ' ' || c == '\r' || c == '\n'; }

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string_view trimBlanks(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

}  // namespace

// --- Text in code-page bytes -------------------------------------------------------------------

std::string PadRightBytes(std::string_view value, double width, std::string_view fill) {
  return text::PadRightBytes(value, width, fill);
}

std::string PadRightBytes(const db::Value& value, double width, std::string_view fill) {
  return text::PadRightBytes(value.isNull() ? std::string() : value.toText(), width, fill);
}

std::string LeftBytes(std::string_view value, int n) { return text::LeftBytes(value, n); }

std::string MidBytes(std::string_view value, int start, int length) { return text::MidBytes(value, start, length); }

int DisplayWidth(std::string_view value) { return text::DisplayWidth(value); }

// --- Values ------------------------------------------------------------------------------------

bool IsSizeColumnName(std::string_view name) {
  if (name.size() < 2 || (name[0] != 's' && name[0] != 'S')) return false;
  for (char c : name.substr(1))
    if (c < '0' || c > '9') return false;
  return true;
}

std::string NullTo(const db::Value& value, std::string_view fallback) {
  return value.isNull() ? std::string(fallback) : value.toText();
}

std::string NullTo(const std::optional<std::string>& value, std::string_view fallback) {
  return value ? *value : std::string(fallback);
}

void CloseRecordset(std::unique_ptr<db::Recordset>& recordset) {
  std::unique_ptr<db::Recordset> owned = std::move(recordset);
  recordset.reset();
  if (owned && owned->isOpen()) owned->close();
}

// --- Lists and combos ----------------------------------------------------------------------------

void FillComboFromSql(const std::string& query, ListControl& list, db::Connection& connection) {
  std::unique_ptr<db::Recordset> rs = connection.open(query);
  // Rows are read before the control is touched, so that a failing query leaves it as it was
  // and a view refreshes once, not once per row.
  std::vector<std::string> entries{std::string()};
  for (; !rs->eof(); rs->moveNext()) entries.push_back(trimmed(rs->field(0).toText()));
  CloseRecordset(rs);
  list.setItems(std::move(entries));
}

int ListIndexOf(const ListControl& list, std::string_view value) {
  std::string_view wanted = trimBlanks(value);
  for (int i = 0; i < list.listCount(); ++i)
    if (text::equalsIgnoringCase(trimBlanks(list.list(i)), wanted)) return i;
  return -1;
}

void SyncDateRange(DatePicker& start, DatePicker& end, int mode) {
  if (mode == 1) {
    if (end.value() < start.value()) end.setValue(start.value());
  } else if (mode == 2) {
    if (start.value() > end.value()) start.setValue(end.value());
  }
}

// --- Taking report queries apart -----------------------------------------------------------------

int FindWord(std::string_view text, std::string_view word, int start) {
  const size_t wordLength = trimBlanks(word).size();
  size_t from = start < 0 ? 0 : static_cast<size_t>(start);
  for (size_t p = findNoCase(text, word, from); p != std::string_view::npos; p = findNoCase(text, word, from)) {
    const size_t after = p + wordLength;
    // The character before must be a blank, CR or LF, so a byte offset of 2 or more is also a
    // character position of 2 or more.
    const bool counts = p >= 2 && isWordBreak(text[p - 1]) && after + 1 < text.size() && isWordBreak(text[after]);
    if (counts) return static_cast<int>(p);
    // Two characters further on, whatever their byte length.
    from = p;
    for (int n = 0; n < 2 && from < text.size(); ++n) text::decodeUtf8(text, from);
  }
  return -1;
}

std::string FindQualifiedName(std::string_view text, std::string_view word) {
  constexpr int kLookBack = 49;  // characters
  for (size_t p = findNoCase(text, word, 0); p != std::string_view::npos; p = findNoCase(text, word, p + 1)) {
    if (p > 0 && (text[p - 1] == '[' || text[p - 1] == ' ')) continue;
    size_t at = p;
    for (int n = 0; n < kLookBack && at > 0; ++n) {
      do --at;
      while (at > 0 && isContinuationByte(text[at]));
      if (text[at] == '[') return std::string(text.substr(at, p + word.size() - at));
    }
  }
  return {};
}

// --- Packing-list criteria -------------------------------------------------------------------------

std::string SelectionClause(int kind, const std::string& table, int mode, const std::string& alias) {
  std::string condition;
  switch (kind) {
    case 1: condition = "Goods_no IN (SELECT Goods_no FROM " + table + "))"; break;
    case 2: condition = "Customer_id IN (SELECT Customer_id FROM " + table + "))"; break;
    case 3: condition = "Warehouse_No IN (SELECT Warehouse_No FROM " + table + "))"; break;
    case 4: condition = "BuisnessManID IN (SELECT BuisnessManID FROM " + table + "))"; break;
    case 5: condition = "Posted = 1)"; break;
    case 6: condition = "Flag = 0)"; break;
    case 7: condition = "Supply_No IN (SELECT Supply_No FROM " + table + "))"; break;
    default: return {};
  }
  std::string opening;
  if (mode == 1)
    opening = " WHERE (";
  else if (mode == 2)
    opening = " AND (";
  else
    return {};
  if (!alias.empty()) opening += alias + ".";
  return opening + condition;
}

}  // namespace vq
