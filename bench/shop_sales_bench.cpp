// The retail sales report (店铺核销单) as the head office runs it: the dialog loaded, the sale
// lines' usual fields chosen, then "确定" — timed from the confirm to the last row fetched,
// against a hand-written native query for the same rows.
#include "bench/shop_sales_bench.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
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

const char* kCaptions[] = {"单号", "核销日期", "客户编号", "客户名称", "营业员编号", "营业员姓名", "销售方式",
                           "货号",  "品名",     "颜色编号", "颜色说明", "数量",       "零售价",     "零售金额"};

// Fetches every row, reading every field as text, as an output would.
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
    int q = rs->fieldIndex("数量");
    std::string sink;
    for (; !rs->eof(); rs->moveNext()) {
      ++outcome.rows;
      for (int i = 0; i < n; ++i) sink = rs->field(i).toText();
      outcome.quantity += rs->field(q).toReal();
    }
  }
};

Outcome runComponent(const std::string& path) {
  vq::resetState();
  vq::cQuery host;
  host.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(path)));
  host.RptType(21);
  host.showWindow(1, "admin");
  vq::frmSearch form;
  form.Form_Load();
  form.ListSelOutPutFileds.clear();
  for (const char* c : kCaptions) form.ListSelOutPutFileds.addItem(c);
  form.chkSizeFields.value = 0;
  FetchingOutput output;
  form.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
  auto t0 = Clock::now();
  form.cmdOk_Click();
  output.outcome.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  form.Form_Unload();
  return output.outcome;
}

// The same rows as SQLite would be asked for them by hand: the sale lines with their shop, sales
// clerk, goods and colour, grouped by what the chosen fields group by.
const char* kNative =
    "SELECT ifnull(h.CheckID,''), ifnull(substr(h.CheckDate,1,10),''), ifnull(c.Customer_ID,''), "
    "ifnull(c.Customer_na,''), ifnull(g.BusiManID,''), ifnull(b.Name,''), ifnull(g.Status,''), "
    "ifnull(gd.Goods_No,''), ifnull(gd.Goods_Name,''), ifnull(dc.ColorID,''), ifnull(dc.Color,''), "
    "SUM(ifnull(d.S1,0)+ifnull(d.S2,0)+ifnull(d.S3,0)+ifnull(d.S4,0)+ifnull(d.S5,0)+ifnull(d.S6,0)+ifnull(d.S7,0)"
    "+ifnull(d.S8,0)+ifnull(d.S9,0)+ifnull(d.S10,0)) AS q, ifnull(g.UnitPrice,0), "
    "SUM((ifnull(d.S1,0)+ifnull(d.S2,0)+ifnull(d.S3,0)+ifnull(d.S4,0)+ifnull(d.S5,0)+ifnull(d.S6,0)+ifnull(d.S7,0)"
    "+ifnull(d.S8,0)+ifnull(d.S9,0)+ifnull(d.S10,0))*ifnull(g.UnitPrice,0)) "
    "FROM [Check] h JOIN CheckGoods g ON g.CheckID=h.CheckID JOIN CheckDetail d ON d.CheckGoodsID=g.CheckGoodsID "
    "LEFT JOIN Goods gd ON gd.Goods_No=g.Goods_No LEFT JOIN DictColor dc ON dc.ColorID=d.ColorID "
    "LEFT JOIN Customer c ON c.Customer_ID=h.Customer_ID LEFT JOIN BuisnessMan b ON b.BuisnessManID=g.BusiManID "
    "GROUP BY h.CheckID, h.CheckDate, c.Customer_ID, c.Customer_na, g.BusiManID, b.Name, g.Status, gd.Goods_No, "
    "gd.Goods_Name, dc.ColorID, dc.Color, ifnull(g.UnitPrice,0) "
    "ORDER BY h.CheckID, h.CheckDate, c.Customer_ID, c.Customer_na, g.BusiManID, b.Name, g.Status, gd.Goods_No, "
    "gd.Goods_Name, dc.ColorID, dc.Color, ifnull(g.UnitPrice,0)";

Outcome runNative(const std::string& path) {
  auto t0 = Clock::now();
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  db::sqlite::registerExtensions(db);  // the schema's collation
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, kNative, -1, &stmt, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "baseline query failed: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return {};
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
    o.quantity += sqlite3_column_double(stmt, 11);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  o.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  return o;
}

}  // namespace

void benchShopSales(const std::string& path, int repeat) {
  compare("retail sales report (确定)", repeat, 1.2, [&] { return runComponent(path); }, [&] { return runNative(path); });
}

}  // namespace bench
