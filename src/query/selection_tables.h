#pragma once
// Selection tables: the keys the user picked in the query dialog (shops, warehouses, suppliers,
// goods, companies) are kept in small ## tables of the server, one per picker, instead of being
// written into the report query. The dialog creates them empty when it loads, each report run
// refills the table of every picker that holds picks and tests membership with
// " IN (SELECT <key column> FROM <table> ) ", and the dialog drops them when it closes
// (DropSelectionTables). The server removes whatever is left when the host's connection closes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vq {

class ListBox;
class frmSearch;

// What a new table name is made from; tests replace it to get known names.
struct SelectionNameSource {
  // A random draw r with 0 <= r < 1.
  std::function<double()> draw;
  // The local time of day as "HHMMSS".
  std::function<std::string()> timeOfDay;
};

// Replaces this thread's name source; an empty function stands for the system's own draw or
// clock. SetSelectionNameSource({}) restores both.
void SetSelectionNameSource(SelectionNameSource source);

// A fresh table name: "##" (when `global`), "Z", the minutes and seconds of the local time as
// four digits, and round(r * 1000) for a random draw r, halves going to the even neighbour
// (0 to 1000, no leading zeros). 8 to 10 characters with the "##". Every caller passes true.
std::string NewSelectionTableName(bool global);
// The same from a given "HHMMSS" time and draw (the part the system clock and generator feed).
std::string SelectionTableName(bool global, std::string_view hhmmss, double draw);

// The five kinds of selection table, by the number the routines pass around.
enum SelectionKind : int {
  kSelectCustomer = 1,  // Customer_ID
  kSelectWarehouse = 2, // Warehouse_No
  kSelectSupplier = 3,  // Supply_No
  kSelectGoods = 4,     // Goods_No
  kSelectCompany = 5,   // Company_ID
};

// Creates the empty table `name` with the one key column of its kind, copied with its type
// from the master table ("SELECT TOP 0 Customer_ID INTO [name] FROM Customer" …); a table of
// that name in the current database is dropped first. Every failure is passed over without a
// message, so a name that is already taken leaves the existing table in place. Other kinds
// do nothing.
void CreateSelectionTable(int kind, const std::string& name);

// At dialog load, after the type layout has set the page visibility and the customer page
// mode: for each picker page that is visible, a fresh name is stored in QueryState and its
// table created, in this order: SelCustTable (page 0), SelCustTable2 (page 0 in mode "TWO"),
// SelWareTable (page 1), or SelWareTable then SelWareTable2 (page 1 hidden, page 2 visible),
// SelSupplyTable (page 3), SelGoodsTable (page 5), SelCompanyTable (page 4). Names of hidden
// pages keep whatever the previous dialog left in them.
void PrepareSelectionTables(const frmSearch& dialog);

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
