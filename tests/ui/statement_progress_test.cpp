// The wait of a long statement: the watch of the embedded backend (rows fetched, "取消"), the
// report run after a cancel, and the progress window.
#include "ui/statement_progress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>

#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "platform/db/error.h"
#include "platform/db/odbc/odbc_connection.h"
#include "platform/db/statement_watch.h"
#include "query/report_run.h"
#include "search/frm_search.h"
#include "server/serve_process.h"
#include "support/database.h"
#include "support/screenshots.h"
#include "ui/qt_dialogs.h"

namespace {

using testing_support::errorNumber;

using vq::state;

// 3,000 numbers: a cross join of three copies runs for minutes, of two gives 9 million rows.
const std::string& numbersDatabase() {
  static const std::string path = testing_support::makeDatabase(
      "numbers", "CREATE TABLE n(i INTEGER); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 3000) "
                 "INSERT INTO n SELECT i FROM c;");
  return path;
}

TEST(StatementWatch, CancelsWhileRowsAreFetchedAndTheConnectionGoesOn) {
  auto conn = db::openSqlite(numbersDatabase());
  long long seen = 0, fetched = 0;
  ASSERT_TRUE(db::setStatementWatch(*conn, [&](long long rows) {
    seen = rows;
    return rows < 5000;
  }));
  EXPECT_EQ(errorNumber([&] {
              for (auto rs = conn->open("SELECT a.i FROM n a, n b"); !rs->eof(); rs->moveNext()) ++fetched;
            }),
            db::errors::kCancelled);
  EXPECT_GE(seen, 5000);         // the watch counted the rows as they came
  EXPECT_GE(fetched, seen - 1);  // and stopped the statement soon after
  EXPECT_LT(fetched, 9000000);
  // The watch ended, the same connection runs the next statement to its end.
  db::setStatementWatch(*conn, {});
  EXPECT_EQ(testing_support::query(*conn, "SELECT COUNT(*) AS c FROM n a, n b WHERE a.i < 10"), "c\n27000\n");
}

TEST(StatementWatch, CancelsAStatementBeforeItsFirstRow) {
  auto conn = db::openSqlite(numbersDatabase());
  int calls = 0;
  db::setStatementWatch(*conn, [&](long long) { return ++calls < 3; });
  EXPECT_EQ(errorNumber([&] { conn->open("SELECT COUNT(*) FROM n a, n b, n c"); }), db::errors::kCancelled);
  EXPECT_EQ(calls, 3);
}

// An output that reads every row of the report, as the preview does.
class FetchingOutput : public vq::ReportOutput {
 public:
  void preview(const vq::ReportRequest& r) override { fetch(r); }
  void excel(const vq::ReportRequest& r) override { fetch(r); }
  void print(const vq::ReportRequest& r) override { fetch(r); }
  long long rows = 0;
  bool finished = false;

 private:
  void fetch(const vq::ReportRequest& r) {
    for (auto rs = state().conn().open(r.query); !rs->eof(); rs->moveNext()) ++rows;
    finished = true;
  }
};

// "确定" with "取消" pressed at once, then "确定" again, on the order report over `connection`.
void cancelAReportRunAndRunItAgain(std::shared_ptr<db::Connection> connection) {
  vq::RecordingDialogs dialogs;
  vq::setDialogs(&dialogs);
  vq::resetState();
  {
    vq::cQuery host;
    host.SetConn(connection);
    host.RptType(1);
    host.showWindow(1, "admin");
    vq::frmSearch form;
    form.Form_Load();
    form.ListSelOutPutFileds.setItems({"店铺编号", "货号", "数量"});
    form.chkSizeFields.value = 1;
    const std::vector<std::string> chosen = form.ListSelOutPutFileds.items();
    state().conn().setCommandTimeout(45);
    FetchingOutput output;
    form.onConfirm = [&](vq::frmSearch& f) {
      db::setStatementWatch(state().conn(), [](long long) { return false; });  // "取消" at once
      vq::ConfirmReport(f, output);
      db::setStatementWatch(state().conn(), {});
    };
    form.cmdOk_Click();
    EXPECT_FALSE(output.finished);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown()[0].text;  // no error box
    EXPECT_EQ(state().conn().commandTimeout(), 45);                   // the time-out is back
    EXPECT_EQ(form.ListSelOutPutFileds.items(), chosen);
    EXPECT_EQ(form.chkSizeFields.value, 1);
    // The next "确定" runs to its end.
    form.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
    form.cmdOk_Click();
    EXPECT_TRUE(output.finished);
    EXPECT_GT(output.rows, 0);
    form.Form_Unload();
  }
  vq::setDialogs(nullptr);
  vq::resetState();
}

TEST(StatementWatch, ACancelledReportRunLeavesTheDialogAsItWas) {
  cancelAReportRunAndRunItAgain(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
}

// The production driver stack: unixODBC and FreeTDS talking to velquist serve.
TEST(StatementWatch, ACancelledReportRunOverOdbcLeavesTheDialogAsItWas) {
  testing_support::ServeProcess server(testing_support::demoDatabase());
  cancelAReportRunAndRunItAgain(std::shared_ptr<db::Connection>(db::openOdbc(
      {"Driver=FreeTDS;Server=127.0.0.1;Port=" + std::to_string(server.port()) + ";Database=" + server.database() +
           ";UID=" + testing_support::kServeUser + ";TDS_Version=7.4;ClientCharset=UTF-8",
       testing_support::kServePassword})));
}

// The window over a watched statement: once it is up, a picture of it, then "取消" as the user
// presses it; the statement fails as cancelled.
void pressCancelInTheWindow(db::Connection& conn, const std::string& longStatement, const char* picture) {
  ui::ensureApplication();
  ui::ProgressWatch watch(conn, nullptr);
  bool pictured = false;
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    ui::StatementProgress* w = watch.window();
    if (!w || !w->isVisible() || pictured) return;
    w->showProgress(65, 1234567);
    pictured = w->grab().save(QString::fromStdString((testing_support::screenshotFolder() / picture).string()));
    w->cancelButton()->click();
  });
  poll.start();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(errorNumber([&] { conn.open(longStatement); }), db::errors::kCancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(pictured);
  ASSERT_NE(watch.window(), nullptr);
  EXPECT_TRUE(watch.window()->cancelRequested());
}

TEST(StatementProgressWindow, ShowsTimeAndRowsAndItsCancelStopsTheStatement) {
  auto conn = db::openSqlite(numbersDatabase());
  pressCancelInTheWindow(*conn, "SELECT COUNT(*) FROM n a, n b, n c", "statement_progress.png");
}

TEST(StatementProgressWindow, ItsCancelStopsAStatementOverOdbc) {
  auto conn = db::openOdbc({"Driver=SQLite3;Database=" + numbersDatabase(), ""});
  pressCancelInTheWindow(*conn, "SELECT COUNT(*) FROM n a, n b, n c", "statement_progress_odbc.png");
}

TEST(StatementProgressWindow, ElapsedTimeReadsInMinutesAndHours) {
  EXPECT_EQ(ui::StatementProgress::elapsedText(0).toStdString(), "00:00");
  EXPECT_EQ(ui::StatementProgress::elapsedText(65.9).toStdString(), "01:05");
  EXPECT_EQ(ui::StatementProgress::elapsedText(3725).toStdString(), "1:02:05");
}

}  // namespace
