/*
 * Fixture and helpers for query-dialog tests. SetUp resets the shared state and installs a
 * counting name source. openDialog connects a fresh host to a SQLite file and loads a new form.
 * TearDown destroys the form before the host and then restores both globals.
 */
#include "support/query_dialog.h"

#include "component/query_state.h"
#include "platform/db/connection.h"
#include "query/selection_tables.h"

namespace testing_support {

void countSelectionNames() {
  // The counter is shared by every copy of the lambda, so names advance once per call: 0.001, then
  // 0.002.
  auto next = std::make_shared<int>(0);
  vq::SetSelectionNameSource({[next] { return ++*next / 1000.0; }, [] { return std::string("101234"); }});
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  // The search resumes after the inserted text, so a `to` containing `from` is not replaced again:
  // "a" becomes "aa" in "a" and stops there.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

void QueryDialogTest::SetUp() {
  vq::resetState();
  countSelectionNames();
}

void QueryDialogTest::TearDown() {
  form_.reset();
  host_.reset();
  vq::SetSelectionNameSource({});
  vq::resetState();
}

vq::frmSearch& QueryDialogTest::openDialog(int type, int edition, const char* user, const std::string& database,
                                           bool league) {
  form_.reset();
  host_ = std::make_unique<vq::cQuery>();
  host_->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(database)));
  host_->RptType(type);
  host_->IsLeague(league);
  host_->showWindow(static_cast<std::int16_t>(edition), user);
  form_ = std::make_unique<vq::frmSearch>();
  form_->Form_Load();
  return *form_;
}

}  // namespace testing_support
