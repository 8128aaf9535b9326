// The packing-list wizard's statistics on the scale-20 demo database (both extractions, both
// results with their caption rows, the grids filled and the zero sizes blanked, the work tables
// dropped) against its own extraction and result statements run alone on the same database,
// with the same two selection tables made by plain statements and every result row read.
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/compare.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "platform/db/connection.h"
#include "wizards/frm_pack_search.h"

namespace {

using Clock = std::chrono::steady_clock;

double quantityOf(const vq::PreviewGrid& g) {
  double total = 0;
  const int qty = g.fieldIndex("数量");
  for (std::size_t r = 0; r < g.dataRowCount(); ++r) total += g.column(qty).number(r);
  return total;
}

struct Statements {
  std::vector<std::string> all;  // the window's, in the order it ran them
  std::string warehouseTable, goodsTable, sourceTable, destinationTable;
};

bench::Outcome runWizard(const std::string& path, Statements* keep) {
  vq::resetState();
  auto conn = std::shared_ptr<db::Connection>(db::openSqlite(path));
  vq::state().Conn = vq::state().Conn2 = conn;
  vq::state().UserNo = "admin";
  vq::frmPackSearch w;
  w.Form_Load();
  // Every column the result can show, sizes and quantity included.
  vq::ctlListMove& m = w.CtlOutItem1.ctlListMove1;
  m.cmdLeftAll_Click();
  for (const char* caption : {"包装单号", "仓库编号", "包装日期", "货号", "颜色编号", "尺码", "数量"}) {
    m.lstAll.setListIndex(m.lstAll.findString(caption));
    m.cmdRightOne_Click();
  }
  const auto t0 = Clock::now();
  w.CtlWizard1.CmdCalculate_Click();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  if (!w.lastRunSucceeded) throw std::runtime_error("the packing-list statistics failed");
  if (keep) *keep = {w.statements(), w.warehouseTable, w.goodsTable, w.sourceTable, w.destinationTable};
  bench::Outcome o;
  o.rows = static_cast<long long>(w.CtlVsResult1.FGrid().dataRowCount() + w.CtlVsResult2.FGrid().dataRowCount());
  o.quantity = quantityOf(w.CtlVsResult1.FGrid()) + quantityOf(w.CtlVsResult2.FGrid());
  o.ms = ms;
  w.Form_Unload();
  return o;
}

bench::Outcome runStatementsAlone(const std::string& path, const Statements& s) {
  auto conn = db::openSqlite(path);
  conn->setCommandTimeout(3600);
  const auto t0 = Clock::now();
  conn->execute("SELECT Warehouse_No, Warehouse_Na INTO [" + s.warehouseTable + "] FROM Warehouse");
  conn->execute("SELECT Goods_No INTO [" + s.goodsTable + "] FROM Goods");
  bench::Outcome o;
  std::string sink;
  for (std::size_t i = 0; i < s.all.size(); ++i) {
    if (i < 2) {
      conn->execute(s.all[i]);
      continue;
    }
    auto rs = conn->open(s.all[i], db::CursorType::Static);
    const int n = rs->fieldCount();
    const int qty = rs->fieldIndex("数量");
    for (; !rs->eof(); rs->moveNext()) {
      ++o.rows;
      for (int c = 0; c < n; ++c) sink = rs->field(c).toText();
      o.quantity += rs->field(qty).toReal();
    }
  }
  for (const std::string* t : {&s.warehouseTable, &s.goodsTable, &s.sourceTable, &s.destinationTable})
    conn->execute("DROP TABLE " + *t);
  o.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  return o;
}

}  // namespace

void benchWizard(const std::string& path, int repeat) {
  vq::RecordingDialogs quiet;
  vq::setDialogs(&quiet);
  Statements statements;
  runWizard(path, &statements);
  std::printf("packing-list statistics on %s: %zu statements\n", path.c_str(), statements.all.size());
  bench::compare("packing-list statistics", repeat, 1.2, [&] { return runWizard(path, nullptr); },
                 [&] { return runStatementsAlone(path, statements); });
  vq::setDialogs(nullptr);
  vq::resetState();
}
