#pragma once
// Selection tables as the query dialog makes them when it loads: a fresh ## name per visible
// picker page, stored in QueryState, and the empty table of that page's key column. The report
// run refills them (query/selection_tables.h); the dialog drops them when it closes.
#include <functional>
#include <string>
#include <string_view>

namespace vq {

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

}  // namespace vq
