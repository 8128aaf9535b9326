/*
 * Turns picked list lines into rows of a server selection table. The list-box and mover overloads
 * only reduce their input to a vector of lines for the vector overload. That overload clears the
 * table, then inserts one SelectionKey per line, in list order, on the shared query state's
 * connection.
 */
#include "query/selection_tables.h"

#include "component/controls.h"
#include "component/database_routines.h"
#include "component/query_state.h"
#include "component/utilities.h"

namespace vq {

std::string SelectionKey(std::string_view line, int keyWidth) { return trimmed(LeftBytes(line, keyWidth)); }

bool FillSelectionTable(const std::string& name, const std::vector<std::string>& lines, int keyWidth,
                        std::string_view columnList) {
  if (lines.empty()) return false;
  db::Connection& conn = state().conn();
  conn.execute("DELETE FROM " + name);
  for (const std::string& line : lines)
    conn.execute("INSERT INTO " + name + std::string(columnList) + " VALUES ('" + quoted(SelectionKey(line, keyWidth)) +
                 "') ");
  return true;
}

bool FillSelectionTable(const std::string& name, const ListBox& list, int keyWidth, std::string_view columnList) {
  return FillSelectionTable(name, list.items(), keyWidth, columnList);
}

bool FillSelectionTable(const std::string& name, MoverLines picked, int keyWidth, std::string_view columnList) {
  // A lone caption row counts as no picks, so false returns before any DELETE runs.
  if (picked.lines.size() < 2) return false;
  std::vector<std::string> picks(picked.lines.begin() + 1, picked.lines.end());
  return FillSelectionTable(name, picks, keyWidth, columnList);
}

}  // namespace vq
