#pragma once
// Watching a long statement: the elapsed time and the rows fetched so far, and a way to stop it.
#include <functional>

#include "platform/db/connection.h"
#include "platform/db/error.h"

namespace db {

// Called now and then (about ten times a second) while a statement of the connection runs or
// its rows are fetched, with the number of rows fetched on the connection since the watch was
// set. Returning false interrupts the statement, which then fails with errors::kCancelled; the
// connection stays usable.
using StatementWatch = std::function<bool(long long rowsFetched)>;

// Sets the watch of the connection (an empty function ends it). False when the connection's
// backend cannot watch its statements; nothing changes then.
bool setStatementWatch(Connection& connection, StatementWatch watch);

}  // namespace db
