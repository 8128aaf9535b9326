// The embedded backend: a SQLite file that answers the component's T-SQL as the host's SQL
// Server would. Statements go through the translator; the catalogue procedures the component
// calls (p_DropTable, SP_COLUMNS, p_SetAndGet_Options, GetSizeCount) are answered here.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "platform/db/backend_details.h"
#include "platform/db/connection.h"
#include "platform/db/closed_recordset.h"
#include "platform/db/error.h"
#include "platform/db/sqlite/extensions.h"
#include "platform/db/sqlite/translator.h"
#include "platform/db/statement_watch.h"
#include "platform/text/ascii.h"

namespace db {
namespace {

using sqlite::ColumnInfo;
using sqlite::SqlType;
using sqlite::TableInfo;
using sqlite::Translation;

// A prepared statement that is finalized however its scope ends.
class Statement {
 public:
  // Prepares only the first statement in sql. On failure the message and extended code are read at
  // once and thrown, so no half-made object needs finalizing.
  Statement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) {
      std::string msg = sqlite3_errmsg(db);
      int code = sqlite3_extended_errcode(db);
      throw DatabaseError(code, msg);
    }
  }
  // After release() stmt_ is null, and finalizing a null statement does nothing in SQLite, so a
  // released statement is never finalized twice.
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }
  // Passes ownership to a recordset, which then finalizes the statement itself.
  sqlite3_stmt* release() {
    sqlite3_stmt* s = stmt_;
    stmt_ = nullptr;
    return s;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection;

// Column types of the host schema, cached until the schema changes.
class SchemaCache : public sqlite::SchemaLookup {
 public:
  explicit SchemaCache(sqlite3* db) : db_(db) {}

  // Called before each translation. The main and temp schema versions are combined into one
  // number, and any change from the last value empties the cache so tables are read again.
  // version_ starts at -1, so the first call clears.
  void refreshIfChanged() {
    long long version = cookie("main") * 1000003 + cookie("temp");
    if (version != version_) {
      tables_.clear();
      version_ = version;
    }
  }

  // Looked up by lower-cased ASCII name. A table that does not exist is cached as a null entry, so
  // it is not queried again until the schema changes.
  const TableInfo* table(std::string_view name) override {
    std::string key = text::lowerAscii(name);
    auto it = tables_.find(key);
    if (it != tables_.end()) return it->second.get();
    auto info = load(std::string(name));
    const TableInfo* result = info.get();
    tables_.emplace(key, std::move(info));
    return result;
  }

 private:
  long long cookie(const char* schema) {
    std::string sql = std::string("PRAGMA ") + schema + ".schema_version";
    sqlite3_stmt* s = nullptr;
    long long v = 0;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
  }

  // Reads each column's declared type, fixed length and scale, and whether it is collated TSQL_CI;
  // a name with no columns, such as a table that does not exist, gives null. It steps directly,
  // outside step(), so no time-out or watch applies.
  std::unique_ptr<TableInfo> load(const std::string& name) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1)", -1, &s, nullptr) != SQLITE_OK) return nullptr;
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    auto info = std::make_unique<TableInfo>();
    info->name = name;
    while (sqlite3_step(s) == SQLITE_ROW) {
      ColumnInfo c;
      c.name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      auto decl = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      c.type = sqlite::typeFromDeclared(decl ? decl : "");
      c.byteLength = sqlite::fixedLengthFromDeclared(decl ? decl : "");
      c.scale = sqlite::scaleFromDeclared(decl ? decl : "");
      const char* collation = nullptr;
      // table_info does not report collation, so it is asked column by column.
      if (sqlite3_table_column_metadata(db_, nullptr, name.c_str(), c.name.c_str(), nullptr, &collation, nullptr,
                                        nullptr, nullptr) == SQLITE_OK &&
          collation && text::equalsIgnoringCase(collation, "TSQL_CI"))
        c.collated = true;
      info->columns.push_back(std::move(c));
    }
    sqlite3_finalize(s);
    if (info->columns.empty()) return nullptr;
    return info;
  }

  sqlite3* db_;
  long long version_ = -1;
  // Keyed by lower-cased name; a null value marks a table known to be absent.
  std::map<std::string, std::unique_ptr<TableInfo>> tables_;
};

class SqliteRecordset;

// Owns the SQLite handle, the schema cache and a set of open recordsets that close() detaches. The
// progress handler is registered with this object as its argument.
class SqliteConnection final : public Connection, public StatementControl, public WatchableConnection {
 public:
  explicit SqliteConnection(const std::string& path);
  ~SqliteConnection() override { close(); }

  // Opens a forward-only recordset and drops it at once. A statement with result columns is
  // therefore stepped only to its first row before it is finalized.
  void execute(const std::string& sql) override { open(sql, CursorType::ForwardOnly); }
  long long rowsAffected() const override { return db_ ? sqlite3_changes64(db_) : -1; }
  // An interrupt from here or from cancel() sets neither cancelled_ nor timedOut_, so raise
  // reports it as a plain "Operation cancelled".
  void interrupt() override {
    if (sqlite3* db = db_) sqlite3_interrupt(db);
  }
  std::unique_ptr<Recordset> open(const std::string& sql, CursorType cursor) override;
  void callProcedure(const std::string& name, std::vector<Parameter>& parameters) override;
  std::string nativeText(const std::string& sql) override;
  int commandTimeout() const override { return timeout_; }
  // A negative time-out is stored as 0, which step treats as no time-out.
  void setCommandTimeout(int seconds) override { timeout_ = seconds < 0 ? 0 : seconds; }
  void cancel() override {
    if (sqlite3* db = db_) sqlite3_interrupt(db);
  }
  bool isOpen() const override { return db_ != nullptr; }
  void close() override;

  // Runs one step of a statement under the command time-out and the watch.
  int step(sqlite3_stmt* stmt);
  // nextWatch_ reset to the clock's epoch lets the progress handler call the new watch at its
  // first chance, with the row count restarted at 0.
  void setStatementWatch(StatementWatch watch) override {
    watch_ = std::move(watch);
    fetched_ = 0;
    nextWatch_ = {};
  }
  void rowFetched() { ++fetched_; }
  // Called by a recordset's close, so the connection will not detach it later.
  void forget(SqliteRecordset* rs) { recordsets_.erase(rs); }
  [[noreturn]] void raise(int rc);

 private:
  // Throws when the connection is closed.
  sqlite3* handle() const {
    if (!db_) throwClosed();
    return db_;
  }
  std::unique_ptr<Recordset> runStatement(const std::string& sql, CursorType cursor, std::vector<ColumnInfo> columns);
  void selectInto(const Translation& t);
  std::unique_ptr<Recordset> columnsOf(const Translation& t, CursorType cursor);
  void dropTable(const std::string& name);
  int sizeColumnCount();
  bool hasTable(const std::string& name);
  static int progress(void* self);

  sqlite3* db_ = nullptr;
  int timeout_ = 30;  // seconds, as a new connection of the original platform had
  // True only while step runs a statement with a deadline.
  bool timing_ = false;
  // Set by progress when the deadline passes; step and raise read it to word the error.
  bool timedOut_ = false;
  std::chrono::steady_clock::time_point deadline_;
  StatementWatch watch_;
  long long fetched_ = 0;  // rows fetched since the watch was set
  // Set by progress when the watch returns false.
  bool cancelled_ = false;
  bool stepping_ = false;  // a statement of the component runs (not a read of the schema)
  // Earliest time the watch may be called again.
  std::chrono::steady_clock::time_point nextWatch_;
  std::unique_ptr<SchemaCache> schema_;
  // Non-owning; each recordset removes itself on close.
  std::set<SqliteRecordset*> recordsets_;
};

// Reads rows from its statement on demand. A forward-only recordset keeps only the current row.
// Any other cursor keeps every row read so far, so it can return to the first.
class SqliteRecordset final : public Recordset, public DeclaredColumnTypes {
 public:
  SqliteRecordset(SqliteConnection& conn, sqlite3_stmt* stmt, CursorType cursor, std::vector<ColumnInfo> columns)
      : conn_(&conn), stmt_(stmt), cursor_(cursor) {
    // Names, declared types and value kinds are fixed from the prepared statement before the first
    // row is fetched. eof() is therefore valid when the constructor returns.
    int n = sqlite3_column_count(stmt);
    names_.reserve(n);
    kinds_.reserve(n);
    for (int i = 0; i < n; ++i) {
      names_.emplace_back(sqlite3_column_name(stmt, i));
      // Bits read as Booleans and datetimes as dates: by the declared type of a plain column,
      // else by what the translator knows of the expression.
      const char* decl = sqlite3_column_decltype(stmt, i);
      declared_.emplace_back(decl ? decl : "");
      std::string d = text::lowerAscii(decl ? decl : "");
      Value::Kind kind = Value::Kind::Null;
      // "datetime" or "smalldatetime" contain "date" and "timestamp" contains "time". A column
      // with no declared type, such as an expression, takes the translator's type at the same
      // index.
      if (d == "bit") kind = Value::Kind::Boolean;
      else if (d.find("date") != std::string::npos || d.find("time") != std::string::npos) kind = Value::Kind::DateTime;
      else if (d.empty() && i < static_cast<int>(columns.size()) && columns[i].type == SqlType::DateTime) kind = Value::Kind::DateTime;
      kinds_.push_back(kind);
    }
    try {
      fetch();
    } catch (...) {
      // A statement that fails on its first row leaves nothing open behind it.
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
      throw;
    }
  }
  ~SqliteRecordset() override { close(); }

  bool isOpen() const override { return !closed_; }
  // Once a forward-only statement is done, rows_ is empty, so pos_ 0 >= 0 reports end of file.
  bool eof() const override { return pos_ >= rows_.size(); }

  // Forward-only overwrites the held row. Other cursors advance and fetch only past the last row
  // read, so after moveFirst the rows already read are replayed without stepping.
  void moveNext() override {
    requireOpen();
    if (eof()) throw DatabaseError(errors::kCursor, "Either BOF or EOF is True, or the current record has been deleted.");
    if (cursor_ == CursorType::ForwardOnly) {
      fetch();
      return;
    }
    ++pos_;
    if (pos_ >= rows_.size()) fetch();
  }

  void moveFirst() override {
    requireOpen();
    if (cursor_ == CursorType::ForwardOnly)
      throw DatabaseError(errors::kCursor, "Rowset does not support fetching backward.");
    pos_ = 0;
  }

  // Forward-only gives -1 without reading. Otherwise every remaining row is read, each step under
  // the time-out and watch, and the position is restored: 3 rows read and 7 left gives 10 with the
  // cursor still on row 3.
  long long recordCount() override {
    requireOpen();
    if (cursor_ == CursorType::ForwardOnly) return -1;
    size_t keep = pos_;
    while (stmt_) {
      pos_ = rows_.size();
      fetch();
    }
    pos_ = keep;
    return static_cast<long long>(rows_.size());
  }

  int fieldCount() const override { return static_cast<int>(names_.size()); }
  // Empty for a result column with no declared type.
  std::string declaredType(int i) const override {
    checkIndex(i);
    return declared_[i];
  }
  const std::string& fieldName(int i) const override {
    checkIndex(i);
    return names_[i];
  }
  // The reference points into rows_; for forward-only, the next moveNext overwrites that value in
  // place.
  const Value& field(int i) const override {
    checkIndex(i);
    if (eof()) throw DatabaseError(errors::kCursor, "Either BOF or EOF is True, or the current record has been deleted.");
    return rows_[pos_][i];
  }

  // Can be called twice. Leaving the connection's set keeps the connection's close from detaching
  // a recordset that may already be destroyed.
  void close() override {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    rows_.clear();
    pos_ = 0;
    if (conn_) conn_->forget(this);
    conn_ = nullptr;
    closed_ = true;
  }

  // The connection closes under us: the statement goes with it.
  void detach() {
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    conn_ = nullptr;
    closed_ = true;
    rows_.clear();
    pos_ = 0;
  }

 private:
  void requireOpen() const {
    if (closed_) throwClosed();
  }
  void checkIndex(int i) const {
    requireOpen();
    if (i < 0 || i >= fieldCount())
      throwNoField(std::to_string(i));
  }

  // Reads the next row into rows_ (forward-only: replaces the one row held).
  void fetch() {
    // The statement has finished: forward-only drops its last row so eof() turns true; other
    // cursors keep their rows.
    if (!stmt_) {
      if (cursor_ == CursorType::ForwardOnly) rows_.clear(), pos_ = 0;
      return;
    }
    // step throws on error, time-out or cancel, leaving stmt_ set so close can still finalize it.
    int rc = conn_->step(stmt_);
    if (rc == SQLITE_DONE) {
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
      if (cursor_ == CursorType::ForwardOnly) {
        rows_.clear();
        pos_ = 0;
      }
      return;
    }
    // Counts the row for the number the watch receives.
    conn_->rowFetched();
    if (cursor_ == CursorType::ForwardOnly) {
      // The single row is created once and reused for every later fetch.
      if (rows_.empty()) rows_.emplace_back(names_.size());
      pos_ = 0;
      readRow(rows_[0]);
    } else {
      rows_.emplace_back(names_.size());
      readRow(rows_.back());
    }
  }

  // Every cell is replaced in place: a forward-only recordset reads all rows into the same
  // values, reusing their text storage.
  void readRow(std::vector<Value>& row) {
    // Integers in a bit column become Booleans. Anything neither null, integer nor real, blobs
    // included, is read as text, marked DateTime when the column's kind is.
    for (int i = 0; i < static_cast<int>(names_.size()); ++i) {
      switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_NULL: row[i].setNull(); break;
        case SQLITE_INTEGER:
          if (kinds_[i] == Value::Kind::Boolean) row[i].setBoolean(sqlite3_column_int64(stmt_, i) != 0);
          else row[i].setInteger(sqlite3_column_int64(stmt_, i));
          break;
        case SQLITE_FLOAT: row[i].setReal(sqlite3_column_double(stmt_, i)); break;
        default: {
          auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
          // The length is taken after sqlite3_column_text, so it counts the text form, and zero
          // bytes inside the value are kept.
          const std::string_view s(p ? p : "", p ? static_cast<size_t>(sqlite3_column_bytes(stmt_, i)) : 0);
          row[i].setText(s, kinds_[i] == Value::Kind::DateTime ? Value::Kind::DateTime : Value::Kind::Text);
        }
      }
    }
  }

  // Null after close or detach.
  SqliteConnection* conn_;
  sqlite3_stmt* stmt_;
  CursorType cursor_;
  bool closed_ = false;
  std::vector<std::string> names_;
  std::vector<Value::Kind> kinds_;
  std::vector<std::string> declared_;
  // Forward-only holds at most one row.
  std::vector<std::vector<Value>> rows_;
  size_t pos_ = 0;
};

// Checks the path and the file's 16-byte header, opens read-write without creating, sets up the
// handle and probes it. Any failure closes the handle and throws a kOpen error naming the file.
SqliteConnection::SqliteConnection(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw DatabaseError(errors::kOpen, "database file not found: " + path);
  if (!S_ISREG(st.st_mode)) throw DatabaseError(errors::kOpen, "not a database file: " + path);
  // An empty or foreign file is refused before SQLite sees it: SQLite would take an empty file
  // for a new database and write its first table into it.
  if (st.st_size == 0) throw DatabaseError(errors::kOpen, "not a database file: " + path + " (the file is empty)");
  {
    // The string_view is sized 16 so the header's terminating zero byte is compared too.
    constexpr std::string_view kHeader{"SQLite format 3\0", 16};
    char header[16] = {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw DatabaseError(errors::kOpen, "cannot open database file " + path + ": " + std::strerror(errno));
    size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    // A file shorter than 16 bytes fails here as well.
    if (got != sizeof header || std::string_view(header, sizeof header) != kHeader)
      throw DatabaseError(errors::kOpen, "not a database file: " + path);
  }
  // A connection serves one thread at a time, so SQLite takes no mutex on every call; nor on
  // every allocation for its memory statistics, which nothing reads (possible only before the
  // process's first connection: later the setting stays as it was).
  static const int noMemoryStatistics [[maybe_unused]] = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  // Without SQLITE_OPEN_CREATE a missing file is never created. SQLite may return a handle even on
  // failure, so it is closed; a null handle means SQLite could not allocate one.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError(errors::kOpen, "cannot open database file " + path + ": " + msg);
  }
  // Errors then carry extended codes such as SQLITE_IOERR_READ; the primary code is recovered with
  // & 0xff.
  sqlite3_extended_result_codes(db_, 1);
  // Another program writing the same file briefly: wait for it rather than fail at once.
  sqlite3_busy_timeout(db_, 5000);
  // Double-quoted text is a name, never a string: a misspelt column must fail, not read as text.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // Must come before the probe and the view below, which use TSQL_CI.
  sqlite::registerExtensions(db_);
  // SQLite calls progress every 1000 virtual-machine instructions with this connection as
  // argument. That is how the time-out and the watch stop a running statement.
  sqlite3_progress_handler(db_, 1000, &SqliteConnection::progress, this);
  char* err = nullptr;
  // SQLite opens a file lazily; this first read is what finds a locked, damaged or non-database
  // file.
  int rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    sqlite3_close(db_);
    db_ = nullptr;
    // Another program holding the file past the busy wait is not a fault of the file.
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
      throw DatabaseError(errors::kOpen, "database is locked: " + path);
    if (primary == SQLITE_NOTADB) throw DatabaseError(errors::kOpen, "not a database file: " + path);
    throw DatabaseError(errors::kOpen, "cannot open database file " + path + ": " + msg);
  }
  // The server's catalogue: tables and views of the database itself, and the host procedures
  // this backend answers (Xtype 'P'), each where callProcedure would find it; the connection's
  // ## tables live elsewhere and are not listed, as on the server.
  sqlite3_exec(db_,
               "CREATE TEMP VIEW sysobjects AS SELECT name COLLATE TSQL_CI AS name, "
               "(CASE type WHEN 'table' THEN 'U' ELSE 'V' END) COLLATE TSQL_CI AS xtype, rowid AS id "
               "FROM main.sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
               "UNION ALL SELECT 'p_DropTable' COLLATE TSQL_CI, 'P' COLLATE TSQL_CI, -1 "
               "UNION ALL SELECT 'p_SetAndGet_Options' COLLATE TSQL_CI, 'P' COLLATE TSQL_CI, -2 WHERE EXISTS "
               "(SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'Options' COLLATE NOCASE) "
               "UNION ALL SELECT 'GetSizeCount' COLLATE TSQL_CI, 'P' COLLATE TSQL_CI, -3 WHERE EXISTS "
               "(SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name LIKE '%detail')",
               nullptr, nullptr, nullptr);
  // Created last, on the finished handle. open and callProcedure refresh it before each use.
  schema_ = std::make_unique<SchemaCache>(db_);
}

// Each open recordset is detached first, finalizing its statement. Those recordsets then report
// closed instead of reaching a closed handle.
void SqliteConnection::close() {
  if (!db_) return;
  for (SqliteRecordset* rs : std::set<SqliteRecordset*>(recordsets_)) rs->detach();
  recordsets_.clear();
  schema_.reset();
  sqlite3_close_v2(db_);  // the connection's ## tables go with it
  db_ = nullptr;
}

// A nonzero return makes SQLite abandon the statement with SQLITE_INTERRUPT, and timedOut_ or
// cancelled_ records the cause. The deadline is checked first, so a statement past it reports a
// time-out even when the watch would also stop it.
int SqliteConnection::progress(void* self) {
  auto* c = static_cast<SqliteConnection*>(self);
  if (!c->timing_ && !(c->watch_ && c->stepping_)) return 0;
  const auto now = std::chrono::steady_clock::now();
  if (c->timing_ && now > c->deadline_) {
    c->timedOut_ = true;
    return 1;
  }
  // Only the component's statements are watched: a cancel that cut the backend's own read of
  // the schema short would leave a table with columns missing in the schema cache.
  if (c->watch_ && c->stepping_ && now >= c->nextWatch_) {
    // The watch is called at most every 100 ms with the rows fetched so far; false stops the
    // statement.
    c->nextWatch_ = now + std::chrono::milliseconds(100);
    if (!c->watch_(c->fetched_)) {
      c->cancelled_ = true;
      return 1;
    }
  }
  return 0;
}

// Each call gets a fresh deadline, so the time-out limits one step, not a whole recordset: with a
// time-out of 30 s, a query yielding a row every 20 s never times out.
int SqliteConnection::step(sqlite3_stmt* stmt) {
  timedOut_ = false;
  cancelled_ = false;
  timing_ = timeout_ > 0;
  if (timing_) deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_);
  const bool outer = stepping_;  // a statement the watch itself ran keeps the outer one watched
  stepping_ = true;
  int rc = sqlite3_step(stmt);
  stepping_ = outer;
  // Cleared on return, so schema reads that step directly neither time out nor reach the watch.
  timing_ = false;
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
  // The statement text is cut to at most 400 bytes, moved back to the start of a UTF-8 character,
  // since bytes of the form 10xxxxxx continue one.
  if ((rc & 0xFF) == SQLITE_INTERRUPT && timedOut_) {
    // A script waiting on a report must learn which statement ran too long.
    constexpr size_t kShown = 400;
    std::string statement = sqlite3_sql(stmt) ? sqlite3_sql(stmt) : "";
    if (statement.size() > kShown) {
      size_t cut = kShown;
      while (cut > 0 && (static_cast<unsigned char>(statement[cut]) & 0xC0) == 0x80) --cut;  // whole characters
      statement = statement.substr(0, cut) + " …";
    }
    throw DatabaseError(errors::kTimeout, "Query timeout expired: the statement ran longer than the command time-out of " +
                                              std::to_string(timeout_) + " seconds: " + statement);
  }
  // raise never returns, so no value is needed after it.
  raise(rc);
}

// Interrupts are told apart by the flags progress set. Other failures keep SQLite's extended code
// and message.
void SqliteConnection::raise(int rc) {
  if ((rc & 0xFF) == SQLITE_INTERRUPT && cancelled_)
    throw DatabaseError(errors::kCancelled, "Operation cancelled: the statement was stopped by the user");
  if ((rc & 0xFF) == SQLITE_INTERRUPT && timedOut_)
    throw DatabaseError(errors::kTimeout, "Query timeout expired: the statement ran longer than the command time-out of " +
                                              std::to_string(timeout_) + " seconds");
  if ((rc & 0xFF) == SQLITE_INTERRUPT) throw DatabaseError(errors::kCancelled, "Operation cancelled");
  // Faults of the file itself name it: which database is read-only, full or damaged.
  std::string message = sqlite3_errmsg(db_);
  switch (rc & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_NOTADB:
      // sqlite3_db_filename gives an empty name for a temporary or in-memory database, and nothing
      // is appended then.
      if (const char* file = sqlite3_db_filename(db_, "main"); file && *file) message += ": " + std::string(file);
      break;
    default: break;
  }
  throw DatabaseError(sqlite3_extended_errcode(db_), message);
}

// Translates the T-SQL against a fresh schema cache and dispatches on the result. A plain
// statement runs, SELECT INTO builds a table, SP_COLUMNS becomes a catalogue query, and any other
// procedure goes to callProcedure. Only Statement and Columns can return rows.
std::unique_ptr<Recordset> SqliteConnection::open(const std::string& sql, CursorType cursor) {
  // Called only for its check: a closed connection throws here, before schema_, which close
  // resets, is used.
  handle();
  schema_->refreshIfChanged();
  Translation t = sqlite::translate(sql, *schema_);
  switch (t.kind) {
    case Translation::Kind::Statement:
      return runStatement(t.sql, cursor, t.columns);
    case Translation::Kind::SelectInto:
      selectInto(t);
      return std::make_unique<ClosedRecordset>();
    case Translation::Kind::Columns:
      return columnsOf(t, cursor);
    case Translation::Kind::Procedure: {
      std::vector<Parameter> params;
      // Arguments go in as text inputs; whatever the procedure writes back into them is dropped.
      for (auto& [name, value] : t.arguments) params.push_back({name, Value::text(value), ParameterDirection::Input});
      callProcedure(t.procedure, params);
      return std::make_unique<ClosedRecordset>();
    }
  }
  return std::make_unique<ClosedRecordset>();
}

// Gives the SQL open would run, without running it. SELECT INTO is shown as one CREATE … AS
// statement, while selectInto runs a typed CREATE and an INSERT. Procedures and SP_COLUMNS are
// shown as a comment line with each argument as name=value, or value alone when unnamed.
std::string SqliteConnection::nativeText(const std::string& sql) {
  handle();
  schema_->refreshIfChanged();
  Translation t = sqlite::translate(sql, *schema_);
  switch (t.kind) {
    case Translation::Kind::SelectInto:
      return std::string(t.temporary ? "CREATE TEMP TABLE [" : "CREATE TABLE [") + t.target + "] AS " + t.sql;
    case Translation::Kind::Procedure:
    case Translation::Kind::Columns: {
      std::string out = "-- procedure " + t.procedure;
      for (auto& [name, value] : t.arguments) out += " " + (name.empty() ? "" : name + "=") + value;
      return out;
    }
    default:
      return t.sql;
  }
}

// A statement with no result columns (DDL, INSERT, UPDATE) is stepped to completion here and gives
// a closed recordset. Otherwise the statement passes to a recordset, which has fetched its first
// row, and is registered so close can detach it.
std::unique_ptr<Recordset> SqliteConnection::runStatement(const std::string& sql, CursorType cursor,
                                                          std::vector<ColumnInfo> columns) {
  Statement stmt(handle(), sql);
  if (sqlite3_column_count(stmt.get()) == 0) {
    // Steps until SQLITE_DONE; step throws on any error.
    while (step(stmt.get()) == SQLITE_ROW) {
    }
    return std::make_unique<ClosedRecordset>();
  }
  auto rs = std::make_unique<SqliteRecordset>(*this, stmt.release(), cursor, std::move(columns));
  recordsets_.insert(rs.get());
  return rs;
}

// SELECT … INTO: the new table takes each result column's declared type and collation, as the
// server copies them, so that keys in a ## table still compare without regard to case.
void SqliteConnection::selectInto(const Translation& t) {
  // An existing target is refused. A ## target is looked for in temp and main, ignoring case; any
  // other target only through the schema cache.
  sqlite3* db = handle();
  if (t.temporary ? hasTable(t.target) : schema_->table(t.target) != nullptr)
    throw DatabaseError(errors::kObjectExists, "There is already an object named '" + t.target + "' in the database.");
  std::string ddl;
  {
    // Prepared and never run, only to read each result column's name, declared type, and the
    // collation of the table column it comes from.
    Statement probe(db, t.sql);
    int n = sqlite3_column_count(probe.get());
    for (int i = 0; i < n; ++i) {
      std::string name = sqlite3_column_name(probe.get(), i);
      const char* decl = sqlite3_column_decltype(probe.get(), i);
      std::string type = decl ? decl : "";
      bool collated = false;
      const char* table = sqlite3_column_table_name(probe.get(), i);
      const char* origin = sqlite3_column_origin_name(probe.get(), i);
      const char* dbName = sqlite3_column_database_name(probe.get(), i);
      const char* coll = nullptr;
      if (table && origin &&
          sqlite3_table_column_metadata(db, dbName, table, origin, nullptr, &coll, nullptr, nullptr, nullptr) == SQLITE_OK &&
          coll && text::equalsIgnoringCase(coll, "TSQL_CI"))
        collated = true;
      // A computed column has no declared type, so the translator's type at that position is used:
      // column 2 of type Text becomes "[name] VARCHAR COLLATE TSQL_CI".
      if (type.empty() && i < static_cast<int>(t.columns.size())) {
        switch (t.columns[i].type) {
          case SqlType::Text: type = "VARCHAR"; collated = true; break;
          case SqlType::Integer: type = "INT"; break;
          case SqlType::Real: type = "REAL"; break;
          case SqlType::DateTime: type = "DATETIME"; break;
          default: break;
        }
      }
      // Names are quoted in brackets, so one containing ']' cannot be quoted and is refused.
      if (name.find(']') != std::string::npos) throw DatabaseError(errors::kTranslation, "column name not allowed: " + name);
      ddl += (i ? ", [" : "[") + name + "]" + (type.empty() ? "" : " " + type) + (collated ? " COLLATE TSQL_CI" : "");
    }
  }
  std::string create = std::string(t.temporary ? "CREATE TEMP TABLE [" : "CREATE TABLE [") + t.target + "] (" + ddl + ")";
  std::string fill = "INSERT INTO [" + t.target + "] " + t.sql;
  // Creating and filling share one savepoint, so a failed fill also removes the new table. A
  // savepoint also nests inside a transaction the caller has open.
  sqlite3_exec(db, "SAVEPOINT select_into", nullptr, nullptr, nullptr);
  try {
    Statement c(db, create);
    step(c.get());
    Statement f(db, fill);
    while (step(f.get()) == SQLITE_ROW) {
    }
  } catch (...) {
    sqlite3_exec(db, "ROLLBACK TO select_into; RELEASE select_into", nullptr, nullptr, nullptr);
    throw;
  }
  sqlite3_exec(db, "RELEASE select_into", nullptr, nullptr, nullptr);
}

// Looks in temp and main ignoring case; it steps directly, so no time-out or watch applies.
bool SqliteConnection::hasTable(const std::string& name) {
  Statement s(handle(), "SELECT 1 FROM temp.sqlite_master WHERE type='table' AND name = ?1 COLLATE NOCASE "
                        "UNION ALL SELECT 1 FROM main.sqlite_master WHERE type='table' AND name = ?1 COLLATE NOCASE");
  sqlite3_bind_text(s.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(s.get()) == SQLITE_ROW;
}

// SP_COLUMNS: one row per matching column of a table of the database (never a ## table).
std::unique_ptr<Recordset> SqliteConnection::columnsOf(const Translation& t, CursorType cursor) {
  // Arguments are taken by name or, when unnamed, by position in sp_columns order: the first is
  // the table, the fourth the column. Owner and qualifier are accepted and ignored; any other name
  // is an error.
  std::string table, column;
  bool haveColumn = false;
  for (size_t k = 0; k < t.arguments.size(); ++k) {
    const auto& [param, value] = t.arguments[k];
    if (text::equalsIgnoringCase(param, "@table_name") || (param.empty() && k == 0)) table = value;
    else if (text::equalsIgnoringCase(param, "@column_name") || (param.empty() && k == 3)) column = value, haveColumn = true;
    else if (!param.empty() && !text::equalsIgnoringCase(param, "@table_owner") && !text::equalsIgnoringCase(param, "@table_qualifier"))
      throw DatabaseError(errors::kNoProcedure, "Procedure sp_columns has no parameter named " + param + ".");
  }
  // Only the name, type, nullability, default and position columns carry data; the rest are NULL
  // in the server's column order. ORDINAL_POSITION is 1-based, and NULLABLE is 0 for a NOT NULL
  // column.
  std::string sql =
      "SELECT NULL AS TABLE_QUALIFIER, 'dbo' AS TABLE_OWNER, m.name AS TABLE_NAME, p.name AS COLUMN_NAME, "
      "NULL AS DATA_TYPE, p.type AS TYPE_NAME, NULL AS PRECISION, NULL AS LENGTH, NULL AS SCALE, NULL AS RADIX, "
      "(1 - p.[notnull]) AS NULLABLE, NULL AS REMARKS, p.dflt_value AS COLUMN_DEF, NULL AS SQL_DATA_TYPE, "
      "NULL AS SQL_DATETIME_SUB, NULL AS CHAR_OCTET_LENGTH, p.cid + 1 AS ORDINAL_POSITION, "
      "(CASE p.[notnull] WHEN 1 THEN 'NO' ELSE 'YES' END) AS IS_NULLABLE, NULL AS SS_DATA_TYPE "
      "FROM main.sqlite_master AS m, pragma_table_info(m.name, 'main') AS p "
      "WHERE m.type IN ('table','view') AND m.name = ?1 COLLATE NOCASE";
  if (haveColumn) sql += " AND p.name = ?2 COLLATE NOCASE";
  sql += " ORDER BY p.cid";
  Statement stmt(handle(), sql);
  sqlite3_bind_text(stmt.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
  if (haveColumn) sqlite3_bind_text(stmt.get(), 2, column.c_str(), -1, SQLITE_TRANSIENT);
  // No translator types are given, so value kinds come from declared types alone.
  auto rs = std::make_unique<SqliteRecordset>(*this, stmt.release(), cursor, std::vector<ColumnInfo>{});
  recordsets_.insert(rs.get());
  return rs;
}

// A name containing ']' is ignored without error. A name starting with "##" is dropped from temp,
// any other from main, and IF EXISTS makes a missing table no error.
void SqliteConnection::dropTable(const std::string& name) {
  if (name.find(']') != std::string::npos) return;
  bool temporary = name.rfind("##", 0) == 0;
  std::string sql = std::string("DROP TABLE IF EXISTS ") + (temporary ? "temp.[" : "main.[") + name + "]";
  Statement s(handle(), sql);
  step(s.get());
}

// The number of size columns S1…Sn of the document detail tables: the most any of them has.
int SqliteConnection::sizeColumnCount() {
  // Per table whose name ends in "detail" (LIKE ignores ASCII case), counts the columns named S or
  // s followed only by digits: S1 and s12 count, S1a does not. The largest count is returned. No
  // such table or column gives NULL and the missing-procedure error.
  Statement s(handle(),
              "SELECT max(n) FROM (SELECT m.name, count(*) AS n FROM main.sqlite_master AS m, "
              "pragma_table_info(m.name, 'main') AS p WHERE m.type = 'table' AND m.name LIKE '%detail' "
              "AND p.name GLOB '[Ss][0-9]*' AND NOT substr(p.name, 2) GLOB '*[^0-9]*' GROUP BY m.name)");
  if (step(s.get()) != SQLITE_ROW || sqlite3_column_type(s.get(), 0) == SQLITE_NULL)
    throw DatabaseError(errors::kNoProcedure, "Could not find stored procedure 'GetSizeCount'.");
  return sqlite3_column_int(s.get(), 0);
}

// Names compare ignoring ASCII case and one leading '@' on either side, so "SizeCount" finds
// "@sizecount"; the first match is returned, or null.
Parameter* findParameter(std::vector<Parameter>& params, std::string_view name) {
  auto bare = [](std::string_view n) {
    if (!n.empty() && n[0] == '@') n.remove_prefix(1);
    return n;
  };
  for (Parameter& p : params)
    if (text::equalsIgnoringCase(bare(p.name), bare(name))) return &p;
  return nullptr;
}

// The procedure name matches ignoring case, after removing one leading "dbo.". Each procedure
// reads its inputs from params and writes its outputs back into them.
void SqliteConnection::callProcedure(const std::string& name, std::vector<Parameter>& params) {
  handle();
  schema_->refreshIfChanged();
  std::string proc = text::lowerAscii(name);
  if (proc.rfind("dbo.", 0) == 0) proc = proc.substr(4);

  if (proc == "p_droptable") {
    // Removes the table when it is there; a missing table is no failure.
    if (params.empty()) throw DatabaseError(errors::kNoProcedure, "Procedure p_DropTable expects a table name.");
    // The first parameter is the table name, whatever its own name.
    dropTable(params[0].value.toText());
    return;
  }
  if (proc == "getsizecount") {
    int n = sizeColumnCount();
    if (Parameter* p = findParameter(params, "@SizeCount")) p->value = Value::integer(n);
    else throw DatabaseError(errors::kNoProcedure, "Procedure GetSizeCount expects parameter '@SizeCount'.");
    return;
  }
  if (proc == "p_setandget_options") {
    // Installation options, kept in the host database's Options table.
    if (!schema_->table("Options"))
      throw DatabaseError(errors::kNoProcedure, "Could not find stored procedure 'p_SetAndGet_Options'.");
    Parameter* isSet = findParameter(params, "@IsSet");
    Parameter* optName = findParameter(params, "@Name");
    Parameter* data = findParameter(params, "@Data");
    if (!optName || !data)
      throw DatabaseError(errors::kNoProcedure, "Procedure p_SetAndGet_Options expects parameters '@Name' and '@Data'.");
    // Only @IsSet equal to 1 writes; an absent @IsSet or any other value reads. INSERT OR REPLACE
    // replaces an existing row only where Options has a uniqueness constraint that Name violates.
    if (isSet && isSet->value.toInt() == 1) {
      Statement s(handle(), "INSERT OR REPLACE INTO main.[Options] (Name, Data) VALUES (?1, ?2)");
      std::string n = optName->value.toText(), d = data->value.toText();
      sqlite3_bind_text(s.get(), 1, n.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(s.get(), 2, d.c_str(), -1, SQLITE_TRANSIENT);
      step(s.get());
      return;
    }
    Statement s(handle(), "SELECT Data FROM main.[Options] WHERE Name = ?1");
    std::string n = optName->value.toText();
    sqlite3_bind_text(s.get(), 1, n.c_str(), -1, SQLITE_TRANSIENT);
    std::string value;
    // A missing option or a NULL Data reads back as empty text.
    if (step(s.get()) == SQLITE_ROW && sqlite3_column_type(s.get(), 0) != SQLITE_NULL)
      value = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
    data->value = Value::text(value);
    return;
  }
  // The message uses the caller's spelling of the name.
  throw DatabaseError(errors::kNoProcedure, "Could not find stored procedure '" + name + "'.");
}

}  // namespace

// Throws DatabaseError when the file cannot be opened as the constructor requires.
std::unique_ptr<Connection> openSqlite(const std::string& path) { return std::make_unique<SqliteConnection>(path); }

}  // namespace db
