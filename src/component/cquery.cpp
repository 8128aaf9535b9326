/*
 * Implements the host-facing cQuery on top of this thread's QueryState. Each setter writes
 * straight into that per-thread state, and showWindow computes the rights flags from it before
 * handing the report type's window kind to a runner. The count of live objects is one atomic
 * shared by the whole process. The window runner and the last window kind are kept per thread,
 * with one process-wide fallback runner.
 */
#include "component/cquery.h"

#include <atomic>

#include "component/data_rights.h"
#include "component/query_state.h"
#include "component/window_outcome.h"

namespace vq {
namespace {

// Shared by all threads, unlike the runner and last window below, so liveObjects counts every
// object in the process.
std::atomic<long> live{0};
thread_local cQuery::WindowRunner runner;
cQuery::WindowRunner fallbackRunner;
thread_local WindowKind last = WindowKind::Search;

}  // namespace

cQuery::cQuery() {
  ++live;
  state().JudgeMathod = true;
}

cQuery::~cQuery() {
  QueryState& s = state();
  s.HasGoodsFields = false;
  s.Conn.reset();
  s.Conn2.reset();
  --live;
}

void cQuery::RptType(std::int32_t value) {
  QueryState& s = state();
  s.ReportType = static_cast<std::int16_t>(value);
  // An unknown report type, or one without a title, still stores the number but keeps the previous
  // title and goods-fields mark.
  if (const ReportTypeInfo* info = findReportType(value); info && info->title) {
    s.ReportTitle = info->title;
    s.HasGoodsFields = info->goodsFields;
  }
}

void cQuery::SetConn(std::shared_ptr<db::Connection> mcon) {
  QueryState& s = state();
  s.Conn = mcon;
  s.Conn2 = mcon;
  auto rs = s.conn().open("SELECT CONVERT(varchar(10),GETDATE(),120)");
  // Style 120 cut to varchar(10) yields yyyy-mm-dd; a closed or empty result leaves ServerDate at
  // its previous value.
  if (rs->isOpen() && !rs->eof()) s.ServerDate = rs->field(0).toText();
}

void cQuery::IsLeague(bool value) { state().IsLeague = value; }
bool cQuery::JudgeMathod() const { return state().JudgeMathod; }
void cQuery::JudgeMathod(bool value) { state().JudgeMathod = value; }
void cQuery::Para(const std::string& value) { state().Para = value; }

void cQuery::showWindow(std::int16_t lpEdition, const std::string& UserNo) {
  QueryState& s = state();
  s.Edition = lpEdition;
  s.UserNo = UserNo;
  // Until a report is produced, closing the window is a cancel.
  recordWindowOutcome(WindowOutcome::Cancelled);
  try {
    ComputeRightsFlags();
    // last is set before any runner is called, so lastWindow reports the window even when no
    // runner is installed or the runner throws.
    last = windowFor(s.ReportType);
    if (runner) runner(last);
    else if (fallbackRunner) fallbackRunner(last);
  } catch (...) {
    // The outcome becomes Failed before the exception goes on to the host.
    recordWindowOutcome(WindowOutcome::Failed);
    throw;
  }
}

long cQuery::liveObjects() { return live.load(); }
void cQuery::setWindowRunner(WindowRunner r) { runner = std::move(r); }
void cQuery::setDefaultWindowRunner(WindowRunner r) { fallbackRunner = std::move(r); }
WindowKind cQuery::lastWindow() { return last; }

}  // namespace vq
