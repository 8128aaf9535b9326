// The slowest report of the finance and master-data families on the scale-20 database: payments
// received (type 27), every field chosen, as an unrestricted user runs it — timed from "确定"
// to the last row fetched, against a hand-written native query for the same rows.
#include "bench/finance_report_bench.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/compare.h"
#include "component/cquery.h"
#include "component/query_state.h"
#include "platform/db/sqlite/extensions.h"
#include "query/report_run.h"
#include "search/frm_search.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

const char* kCaptions[] = {"单号",     "手工单号", "付款日期", "制单",     "审核",         "区域",
                           "组别",     "经营方式", "付款单位编号", "付款单位名称", "币种", "付款方式",
                           "付款金额", "资金类型", "开户银行", "帐号",     "开户名",       "说明"};
constexpr int kAmountColumn = 12;

// The same rows in SQLite's own dialect: payments with their shop, one row per distinct set of
// shown values, the amount summed.
constexpr const char* kNativeSql =
    "SELECT IFNULL(p.PayMent_No,''), IFNULL(p.Manual_ID,''), substr(p.Received_Date,1,10), IFNULL(p.Operator,''), "
    "IFNULL(p.PostUser,''), IFNULL(c.Region,''), IFNULL(c.[Group],''), IFNULL(c.Mathod,''), c.Customer_ID, "
    "c.Customer_Na, IFNULL(p.Currency,''), IFNULL(p.Payment,''), SUM(IFNULL(p.Amount,0)), IFNULL(p.FundType,''), "
    "IFNULL(p.Bank,''), IFNULL(p.Accounts,''), IFNULL(p.AccountsName,''), IFNULL(p.Remarks,'') "
    "FROM PayMent p LEFT JOIN Customer c ON p.Customer_ID=c.Customer_ID WHERE p.Payment LIKE '%' "
    "GROUP BY p.PayMent_No, p.Manual_ID, p.Received_Date, p.Operator, p.PostUser, c.Region, c.[Group], c.Mathod, "
    "c.Customer_ID, c.Customer_Na, p.Currency, p.Payment, p.FundType, p.Bank, p.Accounts, p.AccountsName, "
    "IFNULL(p.Remarks,'') "
    "ORDER BY p.PayMent_No, p.Manual_ID, p.Received_Date, p.Operator, p.PostUser, c.Region, c.[Group], c.Mathod, "
    "c.Customer_ID, c.Customer_Na, p.Currency, p.Payment, p.FundType, p.Bank, p.Accounts, p.AccountsName, "
    "IFNULL(p.Remarks,'')";

// Fetches every row of the report, reading every field as text, as an output would.
class FetchingOutput : public vq::ReportOutput {
 public:
  void preview(const vq::ReportRequest& r) override { fetch(r); }
  void excel(const vq::ReportRequest& r) override { fetch(r); }
  void print(const vq::ReportRequest& r) override { fetch(r); }
  Outcome outcome;

 private:
  void fetch(const vq::ReportRequest& r) {
    auto rs = vq::state().conn().open(r.query);
    int n = rs->fieldCount();
    std::string sink;
    for (; !rs->eof(); rs->moveNext()) {
      ++outcome.rows;
      for (int i = 0; i < n; ++i) sink = rs->field(i).toText();
      outcome.quantity += rs->field(kAmountColumn).toReal();
    }
  }
};

Outcome runComponent(const std::string& path) {
  vq::resetState();
  vq::cQuery host;
  host.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(path)));
  host.RptType(27);
  host.showWindow(1, "admin");
  vq::frmSearch form;
  form.Form_Load();
  form.ListSelOutPutFileds.clear();
  for (const char* c : kCaptions) form.ListSelOutPutFileds.addItem(c);
  FetchingOutput output;
  form.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
  auto t0 = Clock::now();
  form.cmdOk_Click();
  output.outcome.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  form.Form_Unload();
  return output.outcome;
}

Outcome runNative(const std::string& path) {
  auto t0 = Clock::now();
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  db::sqlite::registerExtensions(db);  // the schema's collation
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, kNativeSql, -1, &stmt, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "baseline query failed: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
  Outcome o;
  int n = sqlite3_column_count(stmt);
  std::string sink;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    ++o.rows;
    for (int i = 0; i < n; ++i) {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      sink.assign(p ? p : "");
    }
    o.quantity += sqlite3_column_double(stmt, kAmountColumn);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  o.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  return o;
}

}  // namespace

void benchFinanceReport(const std::string& path, int repeat) {
  compare("payments report (type 27)", repeat, 1.2, [&] { return runComponent(path); },
          [&] { return runNative(path); });
}

}  // namespace bench
