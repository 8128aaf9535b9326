#pragma once
// Selection tables: the keys the user picked in the query dialog (shops, warehouses, suppliers,
// goods, companies) are kept in small ## tables of the server, one per picker, instead of being
// written into the report query. The dialog creates them empty when it loads, each report run
// refills the table of every picker that holds picks and tests membership with
// " IN (SELECT <key column> FROM <table> ) ", and the dialog drops them when it closes
// (DropSelectionTables). The server removes whatever is left when the host's connection closes.
#include <string>
#include <string_view>
#include <vector>

#include "search/selection_table_setup.h"

namespace vq {

class ListBox;

// The right-hand list of a list mover (the company picker): its first line is the caption
// row, so only the lines after it are picks.
struct MoverLines {
  const std::vector<std::string>& lines;
};

// Refills a selection table with the picks of a list, just before a report query refers to
// it: "DELETE FROM " + name, then for each line from the first to the last
// "INSERT INTO " + name + columnList + " VALUES ('" + key + "') ", where the key is the first
// `keyWidth` code-page bytes of the line, trimmed, its apostrophes doubled. `columnList` is
// empty or one of " (Customer_ID)", " (Supply_No)", " (Company_ID)". A list without picks
// executes nothing (the table keeps the previous run's rows) and gives false; otherwise true.
// Database errors go to the caller: the report run shows them.
bool FillSelectionTable(const std::string& name, const std::vector<std::string>& lines, int keyWidth,
                        std::string_view columnList = {});
bool FillSelectionTable(const std::string& name, const ListBox& list, int keyWidth, std::string_view columnList = {});
bool FillSelectionTable(const std::string& name, MoverLines picked, int keyWidth, std::string_view columnList = {});

// The key of a picked list line: its first `keyWidth` code-page bytes, trimmed.
std::string SelectionKey(std::string_view line, int keyWidth);

}  // namespace vq
