/*
 * Holds each thread's QueryState, and the members that build the output title or hand out the
 * connection.
 */
#include "component/query_state.h"

#include "component/errors.h"

namespace vq {

namespace {
// Because it is thread_local, each thread has its own copy, so state() and resetState() never
// touch another thread's values.
thread_local QueryState current;
}

QueryState& state() { return current; }

void resetState() { current = QueryState(); }

std::string QueryState::outputTitle() const {
  std::string title;
  if (TitleWithCompany) title += CompanyName;
  title += ReportTitle;
  if (IsLeague) title += "(加盟店)";
  return title;
}

db::Connection& QueryState::conn() const {
  if (!Conn) throw ComponentError(91, "no database connection: SetConn must come first", kComponentSource);
  return *Conn;
}

db::Connection& QueryState::conn2() const {
  if (!Conn2) throw ComponentError(91, "no database connection: SetConn must come first", kComponentSource);
  return *Conn2;
}

}  // namespace vq
