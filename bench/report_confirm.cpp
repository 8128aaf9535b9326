/*
 * Times the component's query dialog from its confirm button to the end of an output, against a
 * native SQLite statement on its own connection. confirmWith loads the dialog with a chosen field
 * list and confirms it. The output, an AnyOutput subclass, either reads every field or writes the
 * rows as TSV, and counts rows and sums the quantity column into its Outcome. writeNative and
 * readNative do the same reading or writing directly on sqlite3, so the two Outcomes can be set
 * side by side.
 */
#include "bench/report_confirm.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "cli/tsv.h"
#include "component/cquery.h"
#include "component/query_state.h"
#include "platform/db/sqlite/extensions.h"
#include "query/report_run.h"
#include "search/frm_search.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// An output that does the same with the report whichever output the run asks for.
class AnyOutput : public vq::ReportOutput {
 public:
  // All three output kinds end in take, so the same work is timed whichever output the report run
  // picks.
  void preview(const vq::ReportRequest& r) override { take(r); }
  void excel(const vq::ReportRequest& r) override { take(r); }
  void print(const vq::ReportRequest& r) override { take(r); }

 private:
  virtual void take(const vq::ReportRequest& r) = 0;
};

class FetchingOutput : public AnyOutput {
 public:
  explicit FetchingOutput(const char* quantityCaption) : quantityCaption_(quantityCaption) {}
  Outcome outcome;

 private:
  void take(const vq::ReportRequest& r) override {
    auto rs = vq::state().conn().open(r.query);
    int n = rs->fieldCount();
    int q = rs->fieldIndex(quantityCaption_);
    std::string sink;
    for (; !rs->eof(); rs->moveNext()) {
      ++outcome.rows;
      // Texts are read where they lie, as the outputs read them; other kinds in their text form.
      for (int i = 0; i < n; ++i) {
        const db::Value& v = rs->field(i);
        if (v.kind() == db::Value::Kind::Text || v.kind() == db::Value::Kind::DateTime) sink.assign(v.textView());
        else sink.assign(v.toText());
      }
      // When q is negative the quantity sum is skipped and only rows are counted.
      if (q >= 0) outcome.quantity += rs->field(q).toReal();
    }
  }
  const char* quantityCaption_;
};

// The rows of a recordset as they pass, for the quantity of what an output wrote.
class CountingRecordset : public db::Recordset {
 public:
  // The constructor counts the row the recordset already stands on, and each moveNext counts the
  // next. Every row a reader walks over is counted once, eof excluded; moveFirst moves without
  // counting.
  CountingRecordset(db::Recordset& rs, int quantityColumn, Outcome& outcome)
      : rs_(rs), quantity_(quantityColumn), outcome_(outcome) {
    note();
  }
  bool isOpen() const override { return rs_.isOpen(); }
  bool eof() const override { return rs_.eof(); }
  void moveNext() override {
    rs_.moveNext();
    note();
  }
  void moveFirst() override { rs_.moveFirst(); }
  long long recordCount() override { return rs_.recordCount(); }
  int fieldCount() const override { return rs_.fieldCount(); }
  const std::string& fieldName(int index) const override { return rs_.fieldName(index); }
  const db::Value& field(int index) const override { return rs_.field(index); }
  void close() override { rs_.close(); }

 private:
  void note() {
    if (rs_.eof()) return;
    ++outcome_.rows;
    if (quantity_ >= 0) outcome_.quantity += rs_.field(quantity_).toReal();
  }
  db::Recordset& rs_;
  int quantity_;
  Outcome& outcome_;
};

// The report written as the velquist command writes it with --output tsv.
class WritingOutput : public AnyOutput {
 public:
  WritingOutput(const char* quantityCaption, const std::string& tsvPath)
      : quantityCaption_(quantityCaption), tsvPath_(tsvPath) {}
  Outcome outcome;

 private:
  void take(const vq::ReportRequest& r) override {
    // A failure to open or write shows only in the stream state after the flush, and ends the
    // process with status 1.
    std::ofstream out(tsvPath_, std::ios::binary | std::ios::trunc);
    auto rs = vq::state().conn().open(r.query);
    CountingRecordset counted(*rs, rs->fieldIndex(quantityCaption_), outcome);
    cli::writeTsv(counted, out);
    out.flush();
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", tsvPath_.c_str());
      std::exit(1);
    }
  }
  const char* quantityCaption_;
  std::string tsvPath_;
};

// The query dialog of `type` loaded with exactly `captions` chosen and "确定" pressed with
// `output`: the time from the confirm to the output's end.
double confirmWith(const std::string& path, int type, const std::vector<const char*>& captions, int sizes,
                   vq::ReportOutput& output) {
  // Each call starts from reset state with a new connection to `path`, so one run leaves nothing
  // behind for the next.
  vq::resetState();
  vq::cQuery host;
  host.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(path)));
  host.RptType(type);
  host.showWindow(1, "admin");
  vq::frmSearch form;
  form.Form_Load();
  // The loaded field list is cleared and refilled so exactly `captions` are chosen, in their
  // order.
  form.ListSelOutPutFileds.clear();
  for (const char* c : captions) form.ListSelOutPutFileds.addItem(c);
  // A negative `sizes` leaves the size checkbox as Form_Load set it.
  if (sizes >= 0) form.chkSizeFields.value = sizes;
  form.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
  // Only cmdOk_Click is timed; the loading before it and Form_Unload after it fall outside the
  // measure.
  auto t0 = Clock::now();
  form.cmdOk_Click();
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  form.Form_Unload();
  return ms;
}

// The baseline statement prepared on its own read-only connection (with the backend's collation
// and functions when `collation`); the bench ends when it does not prepare.
sqlite3_stmt* prepareNative(const std::string& path, const std::string& sql, bool collation, sqlite3*& db) {
  // The connection is read-only. With `collation` the backend's extensions are registered first,
  // because sqlite3_prepare_v2 resolves functions and collations when it prepares.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (collation) db::sqlite::registerExtensions(db);
  sqlite3_stmt* stmt = nullptr;
  // A statement that does not prepare prints SQLite's message and ends the process with status 1.
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "baseline query failed: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
  return stmt;
}

}  // namespace

// `ms` is the time confirmWith measured, while rows and quantity come from CountingRecordset as
// the TSV is written.
Outcome confirmReportWritten(const std::string& path, int type, const std::vector<const char*>& captions, int sizes,
                             const char* quantityCaption, const std::string& tsvPath) {
  WritingOutput output(quantityCaption, tsvPath);
  output.outcome.ms = confirmWith(path, type, captions, sizes, output);
  return output.outcome;
}

Outcome writeNative(const std::string& path, const std::string& sql, int quantityColumn, const std::string& tsvPath,
                    bool collation) {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = prepareNative(path, sql, collation, db);
  std::ofstream out(tsvPath, std::ios::binary | std::ios::trunc);
  Outcome o;
  const int n = sqlite3_column_count(stmt);
  std::string line;
  // The header line is the column names joined by tabs; each row is joined the same way.
  for (int i = 0; i < n; ++i) line.append(i ? "\t" : "").append(sqlite3_column_name(stmt, i));
  out << line << '\n';
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    ++o.rows;
    line.clear();
    for (int i = 0; i < n; ++i) {
      if (i) line += '\t';
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      // A NULL is written as the four letters NULL. Other values are written as text, with the
      // length taken from sqlite3_column_bytes after sqlite3_column_text, so it is the length of
      // that text form.
      line.append(p ? p : "NULL", p ? static_cast<size_t>(sqlite3_column_bytes(stmt, i)) : 4);
    }
    out << line << '\n';
    // sqlite3_column_double gives 0.0 for NULL, so a NULL quantity adds nothing.
    o.quantity += sqlite3_column_double(stmt, quantityColumn);
  }
  out.flush();
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return o;
}

Outcome confirmReport(const std::string& path, int type, const std::vector<const char*>& captions, int sizes,
                      const char* quantityCaption) {
  FetchingOutput output(quantityCaption);
  output.outcome.ms = confirmWith(path, type, captions, sizes, output);
  return output.outcome;
}

// The same reading as writeNative without a file: every column is fetched as text into one reused
// string, NULL as an empty string, and `ms` is not filled.
Outcome readNative(const std::string& path, const std::string& sql, int quantityColumn, bool collation) {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = prepareNative(path, sql, collation, db);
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
