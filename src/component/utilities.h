#pragma once
// Small routines used across the component: text measured and cut in code-page bytes (pick-list
// lines are laid out in fixed byte widths for the double-byte code page), list and combo
// routines, the date-range keeper of paired date pickers, the clause builder of the
// packing-list window and the two text searches that take report queries apart.
// None of them shows a message.
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "component/controls.h"
#include "platform/db/connection.h"

namespace vq {

// --- Text in code-page bytes -------------------------------------------------------------------
// A Chinese character counts 2 bytes, any other character 1. Where a cut falls inside a
// double-byte character, that character is left out, so a cut never yields half a character.

// The text trimmed of blanks at both ends, followed by the first character of `fill` repeated
// until the byte width equals `width` (rounded to a whole number); a text already as wide or
// wider comes back trimmed and unpadded. A NULL value counts as empty text.
std::string PadRightBytes(std::string_view text, double width, std::string_view fill = " ");
std::string PadRightBytes(const db::Value& value, double width, std::string_view fill = " ");
// The first n bytes of the text.
std::string LeftBytes(std::string_view text, int n);
// The bytes from byte `start` (1 = first), `length` bytes, or to the end when `length` is 0.
std::string MidBytes(std::string_view text, int start, int length);
// The byte width of the text.
int DisplayWidth(std::string_view text);

// --- Values ------------------------------------------------------------------------------------

// True for the names of the size quantity columns: "s" or "S" followed by one or more digits
// (S1, s12).
bool IsSizeColumnName(std::string_view name);

// The value, or `fallback` when it is absent (database NULL). Numbers come back as text in
// their plain form; the numeric forms read the value as a number (text from its leading digits).
std::string NullTo(const db::Value& value, std::string_view fallback);
std::string NullTo(const std::optional<std::string>& value, std::string_view fallback);
template <class T>
  requires std::is_arithmetic_v<T>
T NullTo(const db::Value& value, T fallback) {
  if (value.isNull()) return fallback;
  if constexpr (std::same_as<T, bool>)
    return value.toBool();
  else if constexpr (std::is_floating_point_v<T>)
    return static_cast<T>(value.toReal());
  else
    return static_cast<T>(value.toInt());
}

// Closes the recordset when there is one and it is open, then drops the reference (also when
// closing fails). Nothing happens for an empty reference.
void CloseRecordset(std::unique_ptr<db::Recordset>& recordset);

// --- Lists and combos ----------------------------------------------------------------------------

// Runs the query on the connection, then refills the list or combo: an empty first entry, then
// the first column of every row, trimmed (NULL as empty text), in row order. Database errors
// go to the caller; the control is left as it was when the query fails.
void FillComboFromSql(const std::string& query, ListControl& list, db::Connection& connection);

// The 0-based index of the first entry whose text, trimmed and without regard to case, equals
// the trimmed text; -1 when there is none.
int ListIndexOf(const ListControl& list, std::string_view text);

// Keeps a pair of date pickers in order. Mode 1 (the start date changed): an end date earlier
// than the start date becomes the start date. Mode 2 (the end date changed): a start date later
// than the end date becomes the end date. Other modes do nothing.
void SyncDateRange(DatePicker& start, DatePicker& end, int mode);

// --- Taking report queries apart -----------------------------------------------------------------
// Positions are 0-based byte offsets into the (UTF-8) text, so that text.substr(0, p) is what
// comes before the word; -1 means "not found". Words are compared without regard to case
// (ASCII letters).

// The position of the first whole-word occurrence of `word` at or after `start`. An occurrence
// counts when the character before it and the character after the trimmed word are each a
// blank, CR or LF, when it does not begin in the first two characters of the text and when the
// character after it is not the last character of the text. After an occurrence that does not
// count, the search goes on two characters further on.
int FindWord(std::string_view text, std::string_view word, int start = 0);

// The bracketed table name that ends in `word` (for example "goods]" in "... JOIN [OrderGoods]
// ON ..." gives "[OrderGoods]"). Occurrences preceded by "[" or a blank are passed over (they
// are the bare name itself); for any other, the text from the nearest "[" at most 49 characters
// before it to the end of the word is the answer. When no "[" is that near, the search goes on
// after the occurrence. Empty text when nothing is found.
std::string FindQualifiedName(std::string_view text, std::string_view word);

// --- Packing-list criteria -------------------------------------------------------------------------

// One condition of the packing-list window. Mode 1 opens it with " WHERE (", mode 2 with
// " AND ("; a non-empty alias and "." go before the column. Kinds: 1 goods, 2 customers,
// 3 warehouses, 4 salesmen, 7 suppliers (membership in the selection table `table`);
// 5 "Posted = 1" and 6 "Flag = 0" (the table is not used). Any other kind or mode gives empty
// text.
std::string SelectionClause(int kind, const std::string& table, int mode, const std::string& alias = "");

}  // namespace vq
