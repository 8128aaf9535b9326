#pragma once
// Loading the order-report query dialog on a large master database, against running the dialog's
// pick-list statements alone.
#include <string>
#include <vector>

namespace bench {

struct DialogLoad {
  double ms = 0;         // from before SetConn to after Form_Load
  long long rows = 0;    // entries of the pick lists the statements fill
  long long bytes = 0;   // their text, in bytes
};

// Loads the order-report dialog as a host would (resetState, cQuery on a new connection, report
// type 1, showWindow for "admin", frmSearch::Form_Load), then unloads it outside the timed part.
DialogLoad loadOrderDialog(const std::string& path);

// The statements behind the dialog's pick lists, as the dialog builds them for report type 1 and
// user "admin": the filter combos, the shop list, the goods list and the saved field selection.
std::vector<std::string> orderDialogListStatements(const std::string& path);

// Runs the statements on a new connection, reading every field of every row into a string.
DialogLoad runStatements(const std::string& path, const std::vector<std::string>& statements);

// Loads the dialog once through a connection that records every statement, and prints each with
// its rows and time, slowest first, and the time spent outside statements.
void traceOrderDialog(const std::string& path);

}  // namespace bench
