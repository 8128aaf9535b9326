#include "bench/report_confirm.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "component/cquery.h"
#include "component/query_state.h"
#include "platform/db/sqlite/extensions.h"
#include "query/report_run.h"
#include "search/frm_search.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

class FetchingOutput : public vq::ReportOutput {
 public:
  explicit FetchingOutput(const char* quantityCaption) : quantityCaption_(quantityCaption) {}
  void preview(const vq::ReportRequest& r) override { fetch(r); }
  void excel(const vq::ReportRequest& r) override { fetch(r); }
  void print(const vq::ReportRequest& r) override { fetch(r); }
  Outcome outcome;

 private:
  void fetch(const vq::ReportRequest& r) {
    auto rs = vq::state().conn().open(r.query);
    int n = rs->fieldCount();
    int q = rs->fieldIndex(quantityCaption_);
    std::string sink;
    for (; !rs->eof(); rs->moveNext()) {
      ++outcome.rows;
      for (int i = 0; i < n; ++i) sink = rs->field(i).toText();
      if (q >= 0) outcome.quantity += rs->field(q).toReal();
    }
  }
  const char* quantityCaption_;
};

}  // namespace

Outcome confirmReport(const std::string& path, int type, const std::vector<const char*>& captions, int sizes,
                      const char* quantityCaption) {
  vq::resetState();
  vq::cQuery host;
  host.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(path)));
  host.RptType(type);
  host.showWindow(1, "admin");
  vq::frmSearch form;
  form.Form_Load();
  form.ListSelOutPutFileds.clear();
  for (const char* c : captions) form.ListSelOutPutFileds.addItem(c);
  if (sizes >= 0) form.chkSizeFields.value = sizes;
  FetchingOutput output(quantityCaption);
  form.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
  auto t0 = Clock::now();
  form.cmdOk_Click();
  output.outcome.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  form.Form_Unload();
  return output.outcome;
}

Outcome readNative(const std::string& path, const std::string& sql, int quantityColumn, bool collation) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (collation) db::sqlite::registerExtensions(db);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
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
    o.quantity += sqlite3_column_double(stmt, quantityColumn);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return o;
}

}  // namespace bench
