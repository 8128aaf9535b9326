/*
 * Times loading the order-report query dialog against replaying the statements behind its pick
 * lists on a bare connection. Every load goes through open, which resets the shared query state
 * and then times SetConn, RptType, showWindow for the administrator and frmSearch::Form_Load; each
 * caller unloads the form after the timed part. orderDialogListStatements reads the statement
 * texts off a loaded dialog, so runStatements replays what the dialog built, and listEntries
 * counts what those statements put into the lists. traceOrderDialog runs the same load through a
 * connection wrapper that logs each statement with its rows and time.
 */
#include "bench/dialog_load.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "component/cquery.h"
#include "component/data_rights.h"
#include "component/database_routines.h"
#include "component/query_state.h"
#include "platform/db/connection.h"
#include "search/frm_search.h"
#include "search/pickers.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The order report, opened by the administrator, who holds every right.
constexpr int kReportType = 1;
constexpr const char* kUser = "admin";

// The combos the load may fill from a statement of its own; each keeps the statement as its row source.
std::vector<const vq::DataCombo*> filterCombos(const vq::frmSearch& f) {
  // Both listEntries and orderDialogListStatements take their combos from here and skip those with
  // an empty row source, so the counted lists and the replayed statements stay in step.
  std::vector<const vq::DataCombo*> combos = {
      &f.cboRegion,  &f.cboGroup,   &f.cbomathod,   &f.CboProvince, &f.CboCity,     &f.CboFictitiousPerson,
      &f.CboSort,    &f.cmbArea11,  &f.cmbGroup11,  &f.cmbMathod11, &f.cmbArea12,   &f.cmbGroup12,
      &f.cmbMathod12, &f.CboWHregion, &f.DbowhArea, &f.cmbAuditer,  &f.cboSaleMan};
  for (const auto& c : f.cmbProduct) combos.push_back(&c);
  return combos;
}

struct OpenDialog {
  std::unique_ptr<vq::cQuery> host;
  std::unique_ptr<vq::frmSearch> form;
  double ms = 0;  // from before SetConn to after Form_Load
};

// Opens the dialog as a host does, on the connection `connect` opens. The caller unloads it.
void open(OpenDialog& d, const std::function<std::shared_ptr<db::Connection>()>& connect) {
  // Called before the clock starts, so resetting the shared state is left out of the timed part.
  vq::resetState();
  d.host = std::make_unique<vq::cQuery>();
  // The clock starts before connect() runs, so opening the database is timed, as runStatements
  // also times its own open.
  auto t0 = Clock::now();
  d.host->SetConn(connect());
  d.host->RptType(kReportType);
  d.host->showWindow(1, kUser);
  d.form = std::make_unique<vq::frmSearch>();
  d.form->Form_Load();
  d.ms = msSince(t0);
}

void open(OpenDialog& d, const std::string& path) {
  open(d, [&] { return std::shared_ptr<db::Connection>(db::openSqlite(path)); });
}

// Entries the pick-list statements put into the loaded dialog, and their bytes.
DialogLoad listEntries(const vq::frmSearch& f) {
  DialogLoad out;
  // Counts entries from index `skip` on, adding each entry's text length: a list holding a blank,
  // "North" and "South" with skip 1 adds 2 rows and 10 bytes.
  auto add = [&](const vq::ListControl& list, int skip) {
    for (int i = skip; i < list.listCount(); ++i) {
      ++out.rows;
      out.bytes += static_cast<long long>(list.list(i).size());
    }
  };
  // These two filter lists start with a blank entry that no statement supplies.
  add(f.CmbRegion, 1);  // after the blank entry the filter offers first
  add(f.CmbGroup, 1);
  for (const vq::DataCombo* c : filterCombos(f))
    if (!c->rowSource.empty()) add(*c, 0);
  for (const vq::ListBox* l : {&f.ListCust, &f.ListShopTin, &f.ListShopTout, &f.ListWareHouse, &f.ListWareHouse2,
                               &f.ListSupply, &f.ListProduct, &f.ListSelOutPutFileds})
    add(*l, 0);
  return out;
}

// --- A connection that records the statements it runs ----------------------------------------

struct Traced {
  std::string sql;
  long long rows = 0;
  double ms = 0;  // opening plus stepping through the rows
};

class TracingRecordset : public db::Recordset {
 public:
  // Forwards every call to the wrapped recordset; only moveNext is timed and counted, into the
  // Traced entry the connection made for this statement.
  TracingRecordset(std::unique_ptr<db::Recordset> inner, Traced& trace) : inner_(std::move(inner)), trace_(trace) {}
  bool isOpen() const override { return inner_->isOpen(); }
  bool eof() const override { return inner_->eof(); }
  // The row count is the number of moveNext calls, so it matches the statement's rows only when
  // the caller reads to the end once.
  void moveNext() override {
    auto t0 = Clock::now();
    inner_->moveNext();
    trace_.ms += msSince(t0);
    ++trace_.rows;
  }
  void moveFirst() override { inner_->moveFirst(); }
  long long recordCount() override { return inner_->recordCount(); }
  int fieldCount() const override { return inner_->fieldCount(); }
  const std::string& fieldName(int index) const override { return inner_->fieldName(index); }
  const db::Value& field(int index) const override { return inner_->field(index); }
  void close() override { inner_->close(); }

 private:
  std::unique_ptr<db::Recordset> inner_;
  Traced& trace_;
};

class TracingConnection : public db::Connection {
 public:
  // Each execute, open or procedure call appends a fresh log entry, so a statement run twice
  // appears twice; nativeText, timeouts and close pass through unrecorded.
  TracingConnection(std::unique_ptr<db::Connection> inner, std::vector<std::unique_ptr<Traced>>& log)
      : inner_(std::move(inner)), log_(log) {}
  void execute(const std::string& sql) override {
    Traced& t = record(sql);
    auto t0 = Clock::now();
    inner_->execute(sql);
    t.ms += msSince(t0);
  }
  std::unique_ptr<db::Recordset> open(const std::string& sql, db::CursorType cursor) override {
    Traced& t = record(sql);
    auto t0 = Clock::now();
    auto rs = inner_->open(sql, cursor);
    t.ms += msSince(t0);
    // The returned recordset keeps a reference to the same entry, so time spent stepping its rows
    // is added after open returns.
    return std::make_unique<TracingRecordset>(std::move(rs), t);
  }
  void callProcedure(const std::string& name, std::vector<db::Parameter>& parameters) override {
    // Procedure calls are logged as "EXEC " followed by the name, without their parameters.
    Traced& t = record("EXEC " + name);
    auto t0 = Clock::now();
    inner_->callProcedure(name, parameters);
    t.ms += msSince(t0);
  }
  std::string nativeText(const std::string& sql) override { return inner_->nativeText(sql); }
  int commandTimeout() const override { return inner_->commandTimeout(); }
  void setCommandTimeout(int seconds) override { inner_->setCommandTimeout(seconds); }
  bool isOpen() const override { return inner_->isOpen(); }
  void close() override { inner_->close(); }

 private:
  Traced& record(const std::string& sql) {
    // Entries are held by unique_ptr so their addresses stay fixed when the vector grows, keeping
    // the references held by live recordsets valid.
    log_.push_back(std::make_unique<Traced>());
    log_.back()->sql = sql;
    return *log_.back();
  }
  std::unique_ptr<db::Connection> inner_;
  std::vector<std::unique_ptr<Traced>>& log_;
};

}  // namespace

DialogLoad loadOrderDialog(const std::string& path) {
  OpenDialog d;
  open(d, path);
  // Entries are counted after d.ms is fixed and the form is unloaded after that, so neither is in
  // the reported time.
  DialogLoad out = listEntries(*d.form);
  out.ms = d.ms;
  d.form->Form_Unload();
  return out;
}

std::vector<std::string> orderDialogListStatements(const std::string& path) {
  // The statements are read off a loaded dialog, so they are the very texts it ran: the row
  // sources of its combos, and the list queries built from the combos' texts and the rights
  // flags that showWindow computed for the user.
  OpenDialog d;
  open(d, path);
  const vq::frmSearch& f = *d.form;
  // Two fixed customer-filter statements come first, then the combos' row sources in filterCombos
  // order.
  std::vector<std::string> out = {
      // The customer filter frame's combos (FillPickers gives them no row source).
      "SELECT DISTINCT Region FROM Customer ORDER BY Region",
      "SELECT DISTINCT [Group] FROM Customer ORDER BY [Group]",
  };
  for (const vq::DataCombo* c : filterCombos(f))
    if (!c->rowSource.empty()) out.push_back(c->rowSource);
  // The shop list is replayed only when the customer page is shown in "ONE" mode, with the filter
  // combos' current texts.
  if (f.pageVisible(0) && f.customerPageMode == "ONE")
    out.push_back(vq::ShopListQuery(f.cboRegion.text(), f.cboGroup.text(), f.cbomathod.text(), f.CboProvince.text(),
                                    f.CboCity.text(), f.CboFictitiousPerson.text(), f.CboSort.text()));
  // The two warehouse lists are built from the trimmed texts of their region and area combos.
  if (f.pageVisible(1)) out.push_back(vq::WarehouseListQuery(vq::trimmed(f.CboWHregion.text())));
  if (f.pageVisible(2)) out.push_back(vq::WarehouseListQuery(vq::trimmed(f.DbowhArea.text())));
  if (f.pageVisible(3)) out.push_back(vq::SupplierListQuery());
  if (f.pageVisible(5)) out.push_back(vq::GoodsListQuery(vq::GoodsFilters{}));
  // The output page's saved field selection.
  out.push_back("SELECT Fld_Name,Fld_Size FROM TmpQuery WHERE Lst_No=" + std::to_string(kReportType) + " ORDER BY Ord_Lst ");
  d.form->Form_Unload();
  return out;
}

DialogLoad runStatements(const std::string& path, const std::vector<std::string>& statements) {
  // The time includes opening the connection, matching the dialog load, which times its own
  // connect.
  auto t0 = Clock::now();
  std::unique_ptr<db::Connection> conn = db::openSqlite(path);
  DialogLoad out;
  std::string sink;
  for (const std::string& sql : statements) {
    auto rs = conn->open(sql);
    const int n = rs->fieldCount();
    // A statement that leaves no open recordset adds nothing; every field of each row is turned
    // into text and its length added to bytes.
    for (; rs->isOpen() && !rs->eof(); rs->moveNext()) {
      ++out.rows;
      for (int i = 0; i < n; ++i) {
        sink = rs->field(i).toText();
        out.bytes += static_cast<long long>(sink.size());
      }
    }
  }
  out.ms = msSince(t0);
  return out;
}

void traceOrderDialog(const std::string& path) {
  std::vector<std::unique_ptr<Traced>> log;
  OpenDialog d;
  open(d, [&] { return std::make_shared<TracingConnection>(db::openSqlite(path), log); });
  const double total = d.ms;
  d.form->Form_Unload();

  // Time outside statements is the load time less the logged times: 900 ms in total with 700 ms in
  // statements prints 200 ms outside, which includes opening the connection.
  double inStatements = 0;
  for (const auto& t : log) inStatements += t->ms;
  std::vector<const Traced*> slowest;
  for (const auto& t : log) slowest.push_back(t.get());
  // Descending by time; the stable sort keeps run order among equal times.
  std::stable_sort(slowest.begin(), slowest.end(), [](const Traced* a, const Traced* b) { return a->ms > b->ms; });
  std::printf("dialog load traced: %.1f ms, %zu statements taking %.1f ms, %.1f ms outside them\n", total, log.size(),
              inStatements, total - inStatements);
  // Prints at most the 15 slowest, each statement cut to its first 150 characters.
  for (std::size_t i = 0; i < slowest.size() && i < 15; ++i)
    std::printf("  %8.2f ms %7lld rows  %.150s\n", slowest[i]->ms, slowest[i]->rows, slowest[i]->sql.c_str());
}

}  // namespace bench
