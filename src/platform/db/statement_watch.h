#pragma once
// Watching a long statement: the elapsed time and the rows fetched so far, and a way to stop it.
#include <functional>

#include "platform/db/connection.h"
#include "platform/db/error.h"

namespace db {

// Called now and then (about ten times a second), on the thread that runs the statement, while
// a statement the component runs on the connection waits for the server or its rows are
// fetched, with the number of rows fetched on the connection since the watch was set. The
// backend's own reads of its schema and catalogue are never watched. Returning false
// interrupts the statement, which then fails with errors::kCancelled; the connection stays
// usable.
using StatementWatch = std::function<bool(long long rowsFetched)>;

// Sets the watch of the connection (an empty function ends it). False when the connection's
// backend cannot watch its statements; nothing changes then.
bool setStatementWatch(Connection& connection, StatementWatch watch);

// What a backend that can watch its statements offers (the embedded and the ODBC backend).
class WatchableConnection {
 public:
  virtual ~WatchableConnection() = default;
  virtual void setStatementWatch(StatementWatch watch) = 0;
};

}  // namespace db
