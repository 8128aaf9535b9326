// The server backend over unixODBC: connecting, statements, recordsets, stored procedures,
// the command time-out's watchdog and cancel. The contract is in odbc_connection.h.
#include "platform/db/odbc/odbc_connection.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "platform/db/closed_recordset.h"
#include "platform/db/error.h"
#include "platform/db/odbc/wide_text.h"
#include "platform/db/statement_watch.h"
#include "platform/text/ascii.h"

namespace db {
namespace {

using odbc::fromWide;
using odbc::toWide;
using odbc::WideString;

// How often a running statement asks its watch.
constexpr std::chrono::milliseconds kWatchInterval{100};
// A driver that honours SQL_ATTR_QUERY_TIMEOUT stops a call itself at the time-out; the
// watchdog, there for drivers that ignore the attribute, comes this much later, so that its
// cancel never meets the driver's own (FreeTDS loses the connection when the two cross).
constexpr std::chrono::milliseconds kWatchdogGrace{1000};

constexpr const char* kEofText = "Either BOF or EOF is True, or the current record has been deleted.";

// ---- connection strings ----------------------------------------------------------------------

struct StringPair {
  std::string key;    // trimmed
  size_t valueBegin;  // the value's span in the string, braces included
  size_t valueEnd;
};

// The key=value pairs of a connection string; a value may be braced, "}}" standing for "}".
std::vector<StringPair> connectionPairs(const std::string& s) {
  std::vector<StringPair> pairs;
  size_t i = 0;
  while (i < s.size()) {
    size_t eq = s.find('=', i);
    size_t semi = s.find(';', i);
    if (eq == std::string::npos || (semi != std::string::npos && semi < eq)) {
      if (semi == std::string::npos) break;
      i = semi + 1;
      continue;
    }
    StringPair p;
    p.key = std::string(text::trimBlanksAndTabs(std::string_view(s).substr(i, eq - i)));
    size_t v = eq + 1;
    while (v < s.size() && s[v] == ' ') ++v;
    p.valueBegin = v;
    if (v < s.size() && s[v] == '{') {
      size_t k = v + 1;
      while (k < s.size()) {
        if (s[k] == '}') {
          if (k + 1 < s.size() && s[k + 1] == '}') {
            k += 2;
            continue;
          }
          break;
        }
        ++k;
      }
      p.valueEnd = std::min(k + 1, s.size());
      size_t next = s.find(';', p.valueEnd);
      i = next == std::string::npos ? s.size() : next + 1;
    } else {
      size_t next = s.find(';', v);
      p.valueEnd = next == std::string::npos ? s.size() : next;
      i = next == std::string::npos ? s.size() : next + 1;
    }
    pairs.push_back(std::move(p));
  }
  return pairs;
}

bool isPasswordKey(const std::string& key) {
  return text::equalsIgnoringCase(key, "PWD") || text::equalsIgnoringCase(key, "Password");
}

std::string bracedValue(const std::string& value) {
  std::string out = "{";
  for (char c : value) {
    out += c;
    if (c == '}') out += '}';
  }
  return out + "}";
}

// Masks every occurrence of the password in a message (a driver may echo what it was given).
std::string masked(std::string message, const std::string& secret) {
  if (secret.size() < 3) return message;
  for (size_t at = message.find(secret); at != std::string::npos; at = message.find(secret, at + 3))
    message.replace(at, secret.size(), "***");
  return message;
}

// ---- diagnostics -----------------------------------------------------------------------------

struct Diagnostic {
  std::string state;
  SQLINTEGER native = 0;
  std::string text;
};

std::vector<Diagnostic> diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::vector<Diagnostic> out;
  if (!handle) return out;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    std::vector<SQLWCHAR> message(1024);
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(type, handle, record, state, &native, message.data(),
                                  static_cast<SQLSMALLINT>(message.size()), &length);
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
      message.resize(length + 1);
      rc = SQLGetDiagRecW(type, handle, record, state, &native, message.data(),
                          static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!SQL_SUCCEEDED(rc)) break;
    size_t n = std::min<size_t>(std::max<SQLSMALLINT>(length, 0), message.size() - 1);
    std::string text = fromWide(message.data(), n);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    out.push_back({fromWide(state, 5), native, std::move(text)});
  }
  return out;
}

// The component's error for a failed ODBC call: the driver's texts, then the first record's
// SQLSTATE and native error; numbered with that native error.
DatabaseError driverError(const std::vector<Diagnostic>& records, const std::string& secret,
                          const std::string& prefix = {}) {
  if (records.empty()) return DatabaseError(0, masked(prefix + "the ODBC driver reported a failure without a message", secret));
  std::string text;
  for (const Diagnostic& d : records) {
    if (!text.empty()) text += "; ";
    text += d.text;
  }
  const Diagnostic& first = records.front();
  text += " (SQLSTATE " + first.state + ", native error " + std::to_string(first.native) + ")";
  return DatabaseError(first.native, masked(prefix + text, secret), first.state);
}

// Statement text as shown in a time-out message: at most 400 bytes, cut at a whole character.
std::string shownStatement(std::string statement) {
  constexpr size_t kShown = 400;
  if (statement.size() <= kShown) return statement;
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(statement[cut]) & 0xC0) == 0x80) --cut;
  return statement.substr(0, cut) + " …";
}

// ---- values ----------------------------------------------------------------------------------

// A decimal as the driver writes it: whole numbers that fit become integers, others reals when
// a double holds every digit, else the exact text.
Value decimalValue(std::string_view s) {
  s = text::trimBlanksAndTabs(s);
  if (s.empty()) return Value::text("");
  std::string digits;
  bool negative = s[0] == '-';
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  size_t point = s.find('.');
  std::string_view whole = s.substr(i, point == std::string_view::npos ? std::string_view::npos : point - i);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : s.substr(point + 1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  for (char c : whole) if (c < '0' || c > '9') return Value::text(std::string(s));
  for (char c : fraction) if (c < '0' || c > '9') return Value::text(std::string(s));
  while (whole.size() > 1 && whole[0] == '0') whole.remove_prefix(1);
  if (fraction.empty() && whole.size() <= 18) {
    long long n = 0;
    for (char c : whole) n = n * 10 + (c - '0');
    return Value::integer(negative ? -n : n);
  }
  std::string significant = std::string(whole == "0" ? "" : whole) + std::string(fraction);
  while (!significant.empty() && significant[0] == '0') significant.erase(0, 1);
  if (significant.size() <= 15) return Value::real(std::strtod(std::string(s).c_str(), nullptr));
  return Value::text(std::string(s));
}

std::string timestampText(const SQL_TIMESTAMP_STRUCT& t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u %02u:%02u:%02u", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  std::string out = buffer;
  if (t.fraction != 0) {
    char fraction[16];
    std::snprintf(fraction, sizeof fraction, "%09u", static_cast<unsigned>(t.fraction));
    size_t keep = t.fraction % 1000000 == 0 ? 3 : t.fraction % 1000 == 0 ? 6 : 9;
    out += "." + std::string(fraction, keep);
  }
  return out;
}

enum class ColumnKind { Boolean, Integer, Real, Decimal, DateTime, Text };

ColumnKind kindOf(SQLSMALLINT sqlType) {
  switch (sqlType) {
    case SQL_BIT: return ColumnKind::Boolean;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return ColumnKind::Integer;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return ColumnKind::Real;
    case SQL_DECIMAL:
    case SQL_NUMERIC: return ColumnKind::Decimal;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP:
    case SQL_DATETIME: return ColumnKind::DateTime;
    default: return ColumnKind::Text;
  }
}

// A value read back as text (an output parameter) in the kind of its declared type.
Value valueOfText(const std::string& s, SQLSMALLINT sqlType) {
  switch (kindOf(sqlType)) {
    case ColumnKind::Boolean: return Value::boolean(!s.empty() && s != "0" && s != "false");
    case ColumnKind::Integer:
    case ColumnKind::Real:
    case ColumnKind::Decimal: return decimalValue(s);
    case ColumnKind::DateTime: return Value::dateTime(s);
    case ColumnKind::Text: return Value::text(s);
  }
  return Value::text(s);
}

// ---- the connection --------------------------------------------------------------------------

class Connection_;

// A statement handle freed however its scope ends.
struct StatementHandle {
  SQLHSTMT handle = nullptr;
  StatementHandle() = default;
  explicit StatementHandle(SQLHSTMT h) : handle(h) {}
  StatementHandle(StatementHandle&& o) noexcept : handle(std::exchange(o.handle, nullptr)) {}
  StatementHandle& operator=(StatementHandle&& o) noexcept {
    reset();
    handle = std::exchange(o.handle, nullptr);
    return *this;
  }
  ~StatementHandle() { reset(); }
  void reset() {
    if (handle) SQLFreeHandle(SQL_HANDLE_STMT, handle);
    handle = nullptr;
  }
};

// The columns of the current result of a statement and how each is read. Where every column
// has a bounded size and the driver lets a bound column be read again with SQLGetData, the
// columns are bound: one SQLFetch converts a whole row into buffers kept for the result, and
// only a text longer than its column said is read again in pieces. Otherwise each value is read
// with SQLGetData.
class ResultReader {
 public:
  ResultReader(Connection_& conn, SQLHSTMT stmt, std::string sql);
  ~ResultReader();
  ResultReader(const ResultReader&) = delete;
  ResultReader& operator=(const ResultReader&) = delete;
  const std::vector<std::string>& names() const { return names_; }
  // Reads the next row into `row`, reusing the values' storage; false at the end of the result.
  bool next(std::vector<Value>& row);

 private:
  struct Binding {
    SQLSMALLINT cType = SQL_C_WCHAR;
    std::vector<char> buffer;
    SQLLEN indicator = 0;
  };
  void bind(const std::vector<SQLULEN>& sizes);
  void read(SQLUSMALLINT column, Value& out);
  void readBound(SQLUSMALLINT column, Value& out);
  std::string readWide(SQLUSMALLINT column, bool& isNull);

  Connection_& conn_;
  SQLHSTMT stmt_;
  std::string sql_;
  std::vector<std::string> names_;
  std::vector<ColumnKind> kinds_;
  std::vector<Binding> bound_;  // empty: values are read with SQLGetData
  bool reread_ = false;  // a bound text longer than its buffer is read again with SQLGetData
  std::string text_;            // a text value on its way into a Value
};

class OdbcRecordset;

class Connection_ final : public OdbcConnection, public WatchableConnection {
 public:
  explicit Connection_(const OdbcLogin& login);
  ~Connection_() override { close(); }

  void execute(const std::string& sql) override;
  std::unique_ptr<Recordset> open(const std::string& sql, CursorType cursor) override;
  void callProcedure(const std::string& name, std::vector<Parameter>& parameters) override;
  std::string nativeText(const std::string& sql) override { return sql; }
  int commandTimeout() const override { return timeout_; }
  void setCommandTimeout(int seconds) override { timeout_ = seconds < 0 ? 0 : seconds; }
  void cancel() override;
  bool isOpen() const override { return dbc_ != nullptr; }
  void close() override;
  std::vector<BatchResult> executeBatch(const std::string& sql) override;
  std::string serverVersion() override;
  std::string driverVersion() override;
  void setStatementWatch(StatementWatch watch) override {
    statementWatch_ = std::move(watch);
    fetched_ = 0;
    nextWatch_ = {};
  }

  // One caller at a time: a second thread's statement fails at once instead of waiting.
  class Use {
   public:
    explicit Use(Connection_& c) : lock_(c.use_, std::try_to_lock) {
      if (!lock_.owns_lock())
        throw DatabaseError(errors::kBusy,
                            "Connection is busy with another statement: wait for it to finish or cancel it");
    }

   private:
    std::unique_lock<std::mutex> lock_;
  };

  // Runs one ODBC call on a statement under the command time-out; cancel() and the watchdog
  // can stop it meanwhile.
  template <typename F>
  SQLRETURN timed(SQLHSTMT stmt, const std::string& sql, F&& call) {
    bool wake = false;
    bool cancelledMeanwhile = false;
    {
      std::lock_guard<std::mutex> lock(watch_);
      // cancel() came while the rows of this statement were being read between calls.
      cancelledMeanwhile = cancelWaiting_ && stmt == reading_;
      cancelWaiting_ = false;
      if (!cancelledMeanwhile) {
        running_ = stmt;
        ++generation_;
        timedOut_ = false;
        cancelled_ = false;
        if (timeout_ > 0) {
          deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_) + kWatchdogGrace;
          if (!watchdog_.joinable()) watchdog_ = std::thread([this] { watch(); });
          // A watchdog asleep until an earlier deadline checks this call's when it wakes: the
          // calls of a long fetch loop never wake it.
          wake = deadline_ < watchedUntil_;
        }
      }
    }
    if (cancelledMeanwhile) {
      SQLCancel(stmt);  // the server stops sending; the rest of the result is discarded
      throw DatabaseError(errors::kCancelled, "Operation cancelled");
    }
    if (wake) wake_.notify_all();
    SQLRETURN rc = call();
    bool late;
    {
      std::lock_guard<std::mutex> lock(watch_);
      running_ = nullptr;
      late = timedOut_;
    }
    // The deadline passed just as the call ended: the watchdog's cancel may have closed what
    // the call opened, so the statement counts as timed out.
    if (late && rc != SQL_ERROR) throw timeoutError(sql, {});
    return rc;
  }
  DatabaseError timeoutError(const std::string& sql, const std::string& state) const;

  // A call that may wait long for the server (a statement's start, its next result, its first
  // row), under the command time-out. With a watch set the call runs on a helper thread while
  // this thread asks the watch about ten times a second; a watch that says stop cancels the
  // call, which then fails with errors::kCancelled.
  template <typename F>
  SQLRETURN waited(SQLHSTMT stmt, const std::string& sql, F&& call) {
    fetching_ = nullptr;
    if (!watching()) return timed(stmt, sql, call);
    // A statement that ends within a moment is never asked about.
    nextWatch_ = std::max(nextWatch_, std::chrono::steady_clock::now() + kWatchInterval);
    std::mutex m;
    std::condition_variable finished;
    bool done = false;
    SQLRETURN rc = SQL_ERROR;
    std::exception_ptr error;
    std::thread helper([&] {
      try {
        rc = timed(stmt, sql, call);
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(m);
      done = true;
      finished.notify_all();
    });
    bool stopping = false;
    std::exception_ptr watchError;  // a watch that fails stops the statement and is told after it
    {
      std::unique_lock<std::mutex> lock(m);
      while (!finished.wait_for(lock, kWatchInterval, [&] { return done; })) {
        lock.unlock();
        try {
          if (!stopping) stopping = !askWatch();
        } catch (...) {
          watchError = std::current_exception();
          stopping = true;
        }
        // Again on every round: a cancel that came before the call began had nothing to stop.
        if (stopping) cancel();
        lock.lock();
      }
    }
    helper.join();
    if (watchError) std::rethrow_exception(watchError);
    if (error) std::rethrow_exception(error);
    // The call ended before the cancel reached it: the statement is stopped all the same.
    if (stopping && rc != SQL_ERROR) throw DatabaseError(errors::kCancelled, "Operation cancelled");
    return rc;
  }

  // Fetches the next row of a statement: its first row may wait long for the server; between
  // later rows the watch is asked, and stops the statement before the next fetch.
  SQLRETURN fetchRow(SQLHSTMT stmt, const std::string& sql) {
    SQLRETURN rc;
    if (stmt != fetching_) {
      rc = waited(stmt, sql, [&] { return SQLFetch(stmt); });
      fetching_ = stmt;
    } else {
      if (watching() && !askWatch()) throw DatabaseError(errors::kCancelled, "Operation cancelled");
      rc = timed(stmt, sql, [&] { return SQLFetch(stmt); });
    }
    if (SQL_SUCCEEDED(rc)) ++fetched_;
    return rc;
  }

  // The driver's catalogue read while it lives is not the user's statement: it is not watched.
  class CatalogueRead {
   public:
    explicit CatalogueRead(Connection_& c) : c_(c), outer_(c.catalogueRead_) { c.catalogueRead_ = true; }
    ~CatalogueRead() { c_.catalogueRead_ = outer_; }

   private:
    Connection_& c_;
    bool outer_;
  };

  // Throws the error of a failed call on a statement: the time-out or cancel when that is what
  // stopped it, else the driver's diagnostics.
  [[noreturn]] void fail(SQLHSTMT stmt, const std::string& sql);
  void check(SQLRETURN rc, SQLHSTMT stmt, const std::string& sql) {
    if (rc == SQL_ERROR || rc == SQL_INVALID_HANDLE) fail(stmt, sql);
  }

  // Runs a statement's text: as UTF-16 where the driver takes it so, else as UTF-8 (a driver
  // without wide entry points gets its text from the driver manager cut to single bytes).
  SQLRETURN execDirect(SQLHSTMT stmt, const std::string& sql) {
    if (wideStatements_) {
      WideString text = toWide(sql);
      return waited(stmt, sql, [&] { return SQLExecDirectW(stmt, text.data(), static_cast<SQLINTEGER>(text.size())); });
    }
    std::string text = sql;
    return waited(stmt, sql, [&] {
      return SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
    });
  }

  // A new statement handle with the command time-out set, after the recordset that still holds
  // the connection's result has read the rest of its rows into memory.
  StatementHandle newStatement();
  // Reads every remaining result of a statement, so that later statements' errors surface and
  // output parameters arrive.
  void drain(SQLHSTMT stmt, const std::string& sql);

  void setActive(OdbcRecordset* rs) { active_ = rs; }
  // A result whose rows are read call by call: a cancel between two calls stops it at the next.
  void readingStarted(SQLHSTMT stmt) {
    std::lock_guard<std::mutex> lock(watch_);
    reading_ = stmt;
    cancelWaiting_ = false;
  }
  void readingEnded(SQLHSTMT stmt) {
    std::lock_guard<std::mutex> lock(watch_);
    if (reading_ != stmt) return;
    reading_ = nullptr;
    cancelWaiting_ = false;
  }
  // The recordset no longer holds the connection's result.
  void idle(OdbcRecordset* rs) {
    if (active_ == rs) active_ = nullptr;
  }
  // The recordset is closed or gone.
  void forget(OdbcRecordset* rs) {
    idle(rs);
    recordsets_.erase(rs);
  }
  const std::string& secret() const { return secret_; }
  std::mutex& useMutex() { return use_; }
  // How results are read: with bound columns where a text longer than its column is either
  // read again (the driver allows SQLGetData on a bound column) or cannot come (SQL Server, and
  // any server behind FreeTDS's driver, sends every value within its column's declared size);
  // else value by value with SQLGetData.
  enum class Binding { None, Reread, SizesHeld };
  Binding binding() {
    if (binding_ < 0) {
      SQLUINTEGER extensions = 0;
      if (SQL_SUCCEEDED(SQLGetInfo(handle(), SQL_GETDATA_EXTENSIONS, &extensions, sizeof extensions, nullptr)) &&
          (extensions & SQL_GD_BOUND) != 0)
        binding_ = static_cast<int>(Binding::Reread);
      else if (info(SQL_DBMS_NAME).find("SQL Server") != std::string::npos ||
               text::lowerAscii(info(SQL_DRIVER_NAME)).find("tdsodbc") != std::string::npos)
        binding_ = static_cast<int>(Binding::SizesHeld);
      else
        binding_ = static_cast<int>(Binding::None);
    }
    return static_cast<Binding>(binding_);
  }

 private:
  void watch();
  bool watching() const { return statementWatch_ && !catalogueRead_; }
  // Asks the watch, at most about ten times a second; false: stop the statement.
  bool askWatch() {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextWatch_) return true;
    nextWatch_ = now + kWatchInterval;
    return statementWatch_(fetched_);
  }
  SQLHDBC handle() const {
    if (!dbc_) throwClosed();
    return dbc_;
  }
  std::string info(SQLUSMALLINT what);

  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
  bool wideStatements_ = true;
  int binding_ = -1;  // binding(); -1: not asked yet
  std::string secret_;
  std::atomic<int> timeout_{30};  // seconds, as a new connection of the original platform had
  std::mutex use_;
  OdbcRecordset* active_ = nullptr;
  std::set<OdbcRecordset*> recordsets_;

  // The watchdog and cancel: the statement running now, guarded by watch_.
  std::mutex watch_;
  std::condition_variable wake_;
  std::thread watchdog_;
  bool stopping_ = false;
  SQLHSTMT running_ = nullptr;
  unsigned long generation_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  // What the watchdog sleeps until: a deadline, or forever (max) with no call to watch.
  std::chrono::steady_clock::time_point watchedUntil_ = std::chrono::steady_clock::time_point::max();
  bool timedOut_ = false;
  bool cancelled_ = false;
  SQLHSTMT reading_ = nullptr;  // the statement whose result is being read, between calls too
  bool cancelWaiting_ = false;  // cancel() came while no call of reading_ ran

  // The statement watch, used on the caller's thread only.
  StatementWatch statementWatch_;
  long long fetched_ = 0;  // rows fetched since the watch was set
  std::chrono::steady_clock::time_point nextWatch_;
  bool catalogueRead_ = false;
  SQLHSTMT fetching_ = nullptr;  // the statement whose first row has come
};

// ---- recordsets ------------------------------------------------------------------------------

class OdbcRecordset final : public Recordset {
 public:
  OdbcRecordset(Connection_& conn, StatementHandle stmt, CursorType cursor, std::string sql)
      : conn_(&conn), stmt_(std::move(stmt)), cursor_(cursor), sql_(std::move(sql)) {
    reader_ = std::make_unique<ResultReader>(conn, stmt_.handle, sql_);
    fetch();
  }
  ~OdbcRecordset() override {
    try {
      close();
    } catch (...) {
      // A result that fails while it is discarded has nobody left to tell.
    }
  }

  bool isOpen() const override { return !closed_; }
  bool eof() const override { return pos_ >= rows_.size(); }

  void moveNext() override {
    requireOpen();
    if (eof()) throw DatabaseError(errors::kCursor, kEofText);
    ++pos_;
    if (pos_ < rows_.size()) return;
    if (cursor_ == CursorType::ForwardOnly) {
      // The row read last lends its values' storage to the next.
      spare_ = std::move(rows_.back());
      rows_.clear();
      pos_ = 0;
    }
    if (stmt_.handle) {
      Connection_::Use use(*conn_);
      fetch();
    }
  }

  void moveFirst() override {
    requireOpen();
    if (cursor_ == CursorType::ForwardOnly) throw DatabaseError(errors::kCursor, "Rowset does not support fetching backward.");
    pos_ = 0;
  }

  long long recordCount() override {
    requireOpen();
    if (cursor_ == CursorType::ForwardOnly) return -1;
    if (stmt_.handle) {
      Connection_::Use use(*conn_);
      readAll();
    }
    return static_cast<long long>(rows_.size());
  }

  int fieldCount() const override { return static_cast<int>(names_.size()); }
  const std::string& fieldName(int i) const override {
    checkIndex(i);
    return names_[i];
  }
  const Value& field(int i) const override {
    checkIndex(i);
    if (eof()) throw DatabaseError(errors::kCursor, kEofText);
    return rows_[pos_][i];
  }

  void close() override {
    if (closed_) return;
    closed_ = true;
    rows_.clear();
    pos_ = 0;
    if (!conn_) return;
    Connection_* conn = conn_;
    conn_ = nullptr;
    std::lock_guard<std::mutex> use(conn->useMutex());
    conn->forget(this);
    // Unread rows are passed over; the rest of the batch still runs on the server and its
    // errors belong to this statement.
    if (stmt_.handle) finishWith(*conn);
  }

  // Another statement needs the connection: the rest of the rows move into memory.
  void spill() { readAll(); }
  bool holdsResult() const { return stmt_.handle != nullptr; }

  // The connection closes under us.
  void detach() {
    reader_.reset();
    stmt_.reset();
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
    if (i < 0 || i >= static_cast<int>(names_.size()))
      throwNoField(std::to_string(i));
  }

  // Appends the next row, or finishes the statement at the end of the result.
  void fetch() {
    if (names_.empty()) names_ = reader_->names();
    std::vector<Value> row = std::move(spare_);
    spare_.clear();
    bool more = false;
    try {
      more = reader_->next(row);
    } catch (...) {
      reader_.reset();
      stmt_.reset();
      conn_->idle(this);
      throw;
    }
    if (more) {
      rows_.push_back(std::move(row));
      return;
    }
    finishWith(*conn_);
  }

  void readAll() {
    while (stmt_.handle) fetch();
  }

  // The end of the result: later results of a batch are read (their errors are this
  // statement's), the handle is freed and the connection is free for the next statement.
  void finishWith(Connection_& conn) {
    StatementHandle stmt = std::move(stmt_);
    reader_.reset();
    conn.idle(this);
    conn.drain(stmt.handle, sql_);
  }

  Connection_* conn_;
  StatementHandle stmt_;
  CursorType cursor_;
  std::string sql_;
  std::unique_ptr<ResultReader> reader_;
  bool closed_ = false;
  std::vector<std::string> names_;
  std::vector<std::vector<Value>> rows_;
  std::vector<Value> spare_;  // a forward-only recordset's last row, whose storage the next reuses
  size_t pos_ = 0;
};

// ---- ResultReader ----------------------------------------------------------------------------

ResultReader::ResultReader(Connection_& conn, SQLHSTMT stmt, std::string sql)
    : conn_(conn), stmt_(stmt), sql_(std::move(sql)) {
  SQLSMALLINT count = 0;
  conn_.check(SQLNumResultCols(stmt, &count), stmt, {});
  std::vector<SQLULEN> sizes;
  for (SQLUSMALLINT i = 1; i <= count; ++i) {
    SQLWCHAR name[512] = {};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    conn_.check(SQLDescribeColW(stmt, i, name, 512, &nameLength, &type, &size, &digits, &nullable), stmt, {});
    names_.push_back(fromWide(name, std::min<size_t>(std::max<SQLSMALLINT>(nameLength, 0), 511)));
    kinds_.push_back(kindOf(type));
    sizes.push_back(size);
  }
  bind(sizes);
  conn_.readingStarted(stmt_);
}

ResultReader::~ResultReader() {
  if (!bound_.empty()) SQLFreeStmt(stmt_, SQL_UNBIND);
  conn_.readingEnded(stmt_);
}

void ResultReader::bind(const std::vector<SQLULEN>& sizes) {
  // Texts of up to this many characters are bound; a longer column (nvarchar(max), text) is
  // read with SQLGetData, and then so is every column of the result.
  constexpr SQLULEN kMostBoundCharacters = 4000;
  if (kinds_.empty()) return;
  for (size_t i = 0; i < kinds_.size(); ++i)
    if (kinds_[i] == ColumnKind::Text && (sizes[i] == 0 || sizes[i] > kMostBoundCharacters)) return;
  const Connection_::Binding binding = conn_.binding();
  if (binding == Connection_::Binding::None) return;
  reread_ = binding == Connection_::Binding::Reread;
  std::vector<Binding> bound(kinds_.size());
  for (size_t i = 0; i < kinds_.size(); ++i) {
    Binding& b = bound[i];
    switch (kinds_[i]) {
      case ColumnKind::Boolean:
      case ColumnKind::Integer: b.cType = SQL_C_SBIGINT, b.buffer.resize(sizeof(SQLBIGINT)); break;
      case ColumnKind::Real: b.cType = SQL_C_DOUBLE, b.buffer.resize(sizeof(double)); break;
      case ColumnKind::Decimal: b.cType = SQL_C_CHAR, b.buffer.resize(128); break;
      case ColumnKind::DateTime: b.cType = SQL_C_TYPE_TIMESTAMP, b.buffer.resize(sizeof(SQL_TIMESTAMP_STRUCT)); break;
      case ColumnKind::Text: b.cType = SQL_C_WCHAR, b.buffer.resize((sizes[i] + 1) * sizeof(SQLWCHAR)); break;
    }
    if (!SQL_SUCCEEDED(SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(i + 1), b.cType, b.buffer.data(),
                                  static_cast<SQLLEN>(b.buffer.size()), &b.indicator))) {
      SQLFreeStmt(stmt_, SQL_UNBIND);
      return;
    }
  }
  bound_ = std::move(bound);
}

bool ResultReader::next(std::vector<Value>& row) {
  SQLRETURN rc = conn_.fetchRow(stmt_, sql_);
  if (rc == SQL_NO_DATA) return false;
  conn_.check(rc, stmt_, sql_);
  row.resize(names_.size());
  for (size_t i = 0; i < names_.size(); ++i) {
    if (bound_.empty()) read(static_cast<SQLUSMALLINT>(i + 1), row[i]);
    else readBound(static_cast<SQLUSMALLINT>(i + 1), row[i]);
  }
  return true;
}

// A value the fetch put into its column's buffer.
void ResultReader::readBound(SQLUSMALLINT column, Value& out) {
  const Binding& b = bound_[column - 1];
  if (b.indicator == SQL_NULL_DATA) return out.setNull();
  const char* p = b.buffer.data();
  switch (kinds_[column - 1]) {
    case ColumnKind::Boolean:
    case ColumnKind::Integer: {
      SQLBIGINT n;
      std::memcpy(&n, p, sizeof n);
      if (kinds_[column - 1] == ColumnKind::Boolean) out.setBoolean(n != 0);
      else out.setInteger(n);
      return;
    }
    case ColumnKind::Real: {
      double d;
      std::memcpy(&d, p, sizeof d);
      return out.setReal(d);
    }
    case ColumnKind::Decimal: {
      const size_t n = b.indicator >= 0 ? std::min<size_t>(static_cast<size_t>(b.indicator), b.buffer.size() - 1) : 0;
      out = decimalValue(std::string_view(p, n));
      return;
    }
    case ColumnKind::DateTime: {
      SQL_TIMESTAMP_STRUCT t;
      std::memcpy(&t, p, sizeof t);
      return out.setText(timestampText(t), Value::Kind::DateTime);
    }
    case ColumnKind::Text: {
      const SQLLEN room = static_cast<SQLLEN>(b.buffer.size() - sizeof(SQLWCHAR));
      if (b.indicator == SQL_NO_TOTAL || b.indicator > room) {
        // Longer than its column said: read whole from its start, where the driver can; never cut.
        if (!reread_)
          throw DatabaseError(8152, "String data, right truncation: the text in column '" + names_[column - 1] +
                                        "' is longer than the column's declared size");
        bool isNull = false;
        std::string s = readWide(column, isNull);
        if (isNull) return out.setNull();
        return out.setText(s);
      }
      odbc::assignUtf8(text_, reinterpret_cast<const SQLWCHAR*>(p), static_cast<size_t>(b.indicator) / sizeof(SQLWCHAR));
      return out.setText(text_);
    }
  }
}

void ResultReader::read(SQLUSMALLINT column, Value& out) {
  SQLLEN indicator = 0;
  auto get = [&](SQLSMALLINT cType, void* buffer, SQLLEN size) {
    conn_.check(SQLGetData(stmt_, column, cType, buffer, size, &indicator), stmt_, sql_);
    return indicator != SQL_NULL_DATA;
  };
  switch (kinds_[column - 1]) {
    case ColumnKind::Boolean: {
      SQLBIGINT n = 0;
      out = get(SQL_C_SBIGINT, &n, sizeof n) ? Value::boolean(n != 0) : Value();
      return;
    }
    case ColumnKind::Integer: {
      SQLBIGINT n = 0;
      out = get(SQL_C_SBIGINT, &n, sizeof n) ? Value::integer(n) : Value();
      return;
    }
    case ColumnKind::Real: {
      double d = 0;
      out = get(SQL_C_DOUBLE, &d, sizeof d) ? Value::real(d) : Value();
      return;
    }
    case ColumnKind::Decimal: {
      char buffer[128] = {};
      out = get(SQL_C_CHAR, buffer, sizeof buffer) ? decimalValue(buffer) : Value();
      return;
    }
    case ColumnKind::DateTime: {
      SQL_TIMESTAMP_STRUCT t{};
      out = get(SQL_C_TYPE_TIMESTAMP, &t, sizeof t) ? Value::dateTime(timestampText(t)) : Value();
      return;
    }
    case ColumnKind::Text: {
      bool isNull = false;
      std::string s = readWide(column, isNull);
      out = isNull ? Value() : Value::text(std::move(s));
      return;
    }
  }
}

// Text in pieces as long as the driver has more: long texts are never cut.
std::string ResultReader::readWide(SQLUSMALLINT column, bool& isNull) {
  WideString text;
  SQLWCHAR buffer[2048];
  constexpr SQLLEN kBytes = sizeof buffer;
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(stmt_, column, SQL_C_WCHAR, buffer, kBytes, &indicator);
    if (rc == SQL_NO_DATA) break;
    conn_.check(rc, stmt_, sql_);
    if (indicator == SQL_NULL_DATA) {
      isNull = true;
      return {};
    }
    bool whole = indicator != SQL_NO_TOTAL && indicator < kBytes;
    size_t chars = whole ? static_cast<size_t>(indicator) / sizeof(SQLWCHAR) : kBytes / sizeof(SQLWCHAR) - 1;
    text.append(buffer, chars);
    if (rc == SQL_SUCCESS || whole) break;
  }
  return fromWide(text);
}

// ---- Connection_ -----------------------------------------------------------------------------

Connection_::Connection_(const OdbcLogin& login) : secret_(login.password) {
  // A password inside the connection string is masked in messages as well.
  for (const StringPair& p : connectionPairs(login.connectionString)) {
    if (!isPasswordKey(p.key)) continue;
    std::string v = login.connectionString.substr(p.valueBegin, p.valueEnd - p.valueBegin);
    if (v.size() >= 2 && v.front() == '{' && v.back() == '}') v = v.substr(1, v.size() - 2);
    if (secret_.empty()) secret_ = v;
  }
  const std::string shown = redactConnectionString(login.connectionString);
  auto refuse = [&](const std::vector<Diagnostic>& records) {
    DatabaseError e = driverError(records, secret_, "cannot connect through ODBC with \"" + shown + "\": ");
    close();
    throw DatabaseError(errors::kConnect, e.what(), e.sqlState());
  };
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
    throw DatabaseError(errors::kConnect, "cannot connect through ODBC: the ODBC driver manager is not usable");
  SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) refuse(diagnostics(SQL_HANDLE_ENV, env_));
  SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                    reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(login.loginTimeoutSeconds, 0))), 0);
  std::string full = login.connectionString;
  if (!login.password.empty()) {
    if (!full.empty() && full.back() != ';') full += ';';
    // Closed by a semicolon: FreeTDS does not take a braced value that ends the string.
    full += "PWD=" + bracedValue(login.password) + ";";
  }
  WideString wide = toWide(full);
  std::fill(full.begin(), full.end(), '\0');
  SQLWCHAR completed[1024];
  SQLSMALLINT completedLength = 0;
  SQLRETURN rc = SQLDriverConnectW(dbc_, nullptr, wide.data(), static_cast<SQLSMALLINT>(wide.size()), completed, 1024,
                                   &completedLength, SQL_DRIVER_NOPROMPT);
  std::fill(wide.begin(), wide.end(), 0);
  std::fill(std::begin(completed), std::end(completed), 0);
  if (!SQL_SUCCEEDED(rc)) {
    std::vector<Diagnostic> records = diagnostics(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    dbc_ = nullptr;
    refuse(records);
  }
  // Whether the driver takes statements in UTF-16: its own wide entry points keep a Chinese
  // character whole, the driver manager's narrowing for a driver without them does not.
  const SQLWCHAR probe[] = {'\'', 0x5E97, '\'', 0};
  SQLWCHAR echoed[16] = {};
  SQLINTEGER echoedLength = 0;
  wideStatements_ = SQL_SUCCEEDED(SQLNativeSqlW(dbc_, const_cast<SQLWCHAR*>(probe), SQL_NTS, echoed, 16, &echoedLength)) &&
                    echoedLength == 3 && echoed[1] == 0x5E97;
}

void Connection_::close() {
  {
    std::lock_guard<std::mutex> lock(watch_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (watchdog_.joinable()) watchdog_.join();
  for (OdbcRecordset* rs : std::set<OdbcRecordset*>(recordsets_)) rs->detach();
  recordsets_.clear();
  active_ = nullptr;
  if (dbc_) {
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    dbc_ = nullptr;
  }
  if (env_) {
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
    env_ = nullptr;
  }
}

// The watchdog thread: at the deadline of the running call (the time-out and a grace, see
// kWatchdogGrace), the call is cancelled.
void Connection_::watch() {
  std::unique_lock<std::mutex> lock(watch_);
  while (!stopping_) {
    if (!running_ || timeout_ <= 0) {
      watchedUntil_ = std::chrono::steady_clock::time_point::max();
      wake_.wait(lock);
      continue;
    }
    if (std::chrono::steady_clock::now() < deadline_) {
      // Woken by a call with an earlier deadline, by close(), or at this deadline; a later call
      // moved deadline_ on meanwhile without waking anyone.
      watchedUntil_ = deadline_;
      wake_.wait_until(lock, deadline_);
      continue;
    }
    unsigned long call = generation_;
    timedOut_ = true;
    SQLCancel(running_);
    watchedUntil_ = std::chrono::steady_clock::time_point::max();
    wake_.wait(lock, [&] { return stopping_ || !running_ || generation_ != call; });
  }
}

void Connection_::cancel() {
  std::lock_guard<std::mutex> lock(watch_);
  if (!running_) {
    // Between two fetches of a result: the next call on it fails as cancelled.
    if (reading_) cancelWaiting_ = true;
    return;
  }
  cancelled_ = true;
  SQLCancel(running_);
}

void Connection_::fail(SQLHSTMT stmt, const std::string& sql) {
  std::vector<Diagnostic> records = diagnostics(SQL_HANDLE_STMT, stmt);
  bool timedOut, cancelled;
  {
    std::lock_guard<std::mutex> lock(watch_);
    timedOut = timedOut_;
    cancelled = cancelled_;
  }
  const std::string state = records.empty() ? "" : records.front().state;
  // Drivers that enforce the time-out themselves say so in different ways: HYT00 (the
  // standard), HY008 (operation cancelled), 57014 (PostgreSQL's query cancelled).
  bool driverTimeout = state == "HYT00" || state == "HYT01" ||
                       (!cancelled && timeout_ > 0 && (state == "HY008" || state == "57014"));
  if (timedOut || driverTimeout) throw timeoutError(sql, state);
  if (cancelled) throw DatabaseError(errors::kCancelled, "Operation cancelled", state);
  throw driverError(records, secret_);
}

DatabaseError Connection_::timeoutError(const std::string& sql, const std::string& state) const {
  std::string message = "Query timeout expired: the statement ran longer than the command time-out of " +
                        std::to_string(timeout_) + " seconds";
  if (!sql.empty()) message += ": " + shownStatement(sql);
  return DatabaseError(errors::kTimeout, masked(message, secret_), state);
}

StatementHandle Connection_::newStatement() {
  SQLHDBC dbc = handle();
  if (active_) {
    OdbcRecordset* rs = active_;
    active_ = nullptr;
    rs->spill();
  }
  SQLHSTMT stmt = nullptr;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) throw driverError(diagnostics(SQL_HANDLE_DBC, dbc), secret_);
  StatementHandle h(stmt);
  // Drivers that ignore the attribute are held to it by the watchdog.
  SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout_.load())), 0);
  return h;
}

void Connection_::drain(SQLHSTMT stmt, const std::string& sql) {
  if (!stmt) return;
  for (;;) {
    SQLRETURN rc = waited(stmt, sql, [&] { return SQLMoreResults(stmt); });
    if (rc == SQL_NO_DATA) return;
    check(rc, stmt, sql);
  }
}

void Connection_::execute(const std::string& sql) {
  Use use(*this);
  StatementHandle stmt = newStatement();
  SQLRETURN rc = execDirect(stmt.handle, sql);
  if (rc != SQL_NO_DATA) check(rc, stmt.handle, sql);
  drain(stmt.handle, sql);
}

std::unique_ptr<Recordset> Connection_::open(const std::string& sql, CursorType cursor) {
  Use use(*this);
  StatementHandle stmt = newStatement();
  SQLRETURN rc = execDirect(stmt.handle, sql);
  if (rc != SQL_NO_DATA) check(rc, stmt.handle, sql);
  // The first result that has columns; row counts before it (a batch without SET NOCOUNT ON)
  // are passed over.
  for (;;) {
    SQLSMALLINT columns = 0;
    check(SQLNumResultCols(stmt.handle, &columns), stmt.handle, sql);
    if (columns > 0) break;
    rc = waited(stmt.handle, sql, [&] { return SQLMoreResults(stmt.handle); });
    if (rc == SQL_NO_DATA) return std::make_unique<ClosedRecordset>();
    check(rc, stmt.handle, sql);
  }
  auto rs = std::make_unique<OdbcRecordset>(*this, std::move(stmt), cursor, sql);
  recordsets_.insert(rs.get());
  if (rs->holdsResult()) setActive(rs.get());
  return rs;
}

std::vector<BatchResult> Connection_::executeBatch(const std::string& sql) {
  Use use(*this);
  StatementHandle stmt = newStatement();
  std::vector<BatchResult> results;
  SQLRETURN rc = execDirect(stmt.handle, sql);
  if (rc != SQL_NO_DATA) check(rc, stmt.handle, sql);
  for (;;) {
    BatchResult result;
    SQLSMALLINT columns = 0;
    check(SQLNumResultCols(stmt.handle, &columns), stmt.handle, sql);
    if (columns > 0) {
      ResultReader reader(*this, stmt.handle, sql);
      result.columns = reader.names();
      std::vector<Value> row;
      while (reader.next(row)) result.rows.push_back(row);
    } else {
      SQLLEN count = -1;
      if (SQL_SUCCEEDED(SQLRowCount(stmt.handle, &count))) result.rowsAffected = count;
    }
    results.push_back(std::move(result));
    rc = waited(stmt.handle, sql, [&] { return SQLMoreResults(stmt.handle); });
    if (rc == SQL_NO_DATA) break;
    check(rc, stmt.handle, sql);
  }
  return results;
}

// ---- stored procedures -----------------------------------------------------------------------

struct DeclaredParameter {
  std::string name;
  SQLSMALLINT columnType = SQL_PARAM_INPUT;
  SQLSMALLINT dataType = SQL_UNKNOWN_TYPE;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
};

std::string_view bareName(std::string_view n) {
  if (!n.empty() && n[0] == '@') n.remove_prefix(1);
  return n;
}

// A catalogue search pattern matching exactly `name` ('_' and '%' are wildcards there).
std::string exactPattern(const std::string& name, const std::string& escape) {
  if (escape.empty()) return name;
  std::string out;
  for (char c : name) {
    if (c == '_' || c == '%' || escape.find(c) == 0) out += escape;
    out += c;
  }
  return out;
}

void Connection_::callProcedure(const std::string& name, std::vector<Parameter>& parameters) {
  Use use(*this);
  // The procedure's declared parameters, in order, from the driver's catalogue.
  std::string schema, procedure = name;
  if (size_t dot = name.rfind('.'); dot != std::string::npos) {
    schema = name.substr(0, dot);
    procedure = name.substr(dot + 1);
    if (size_t inner = schema.rfind('.'); inner != std::string::npos) schema = schema.substr(inner + 1);
  }
  std::vector<DeclaredParameter> declared;
  {
    CatalogueRead catalogue(*this);
    StatementHandle stmt = newStatement();
    std::string escape = info(SQL_SEARCH_PATTERN_ESCAPE);
    WideString wideSchema = toWide(exactPattern(schema, escape)), wideName = toWide(exactPattern(procedure, escape));
    SQLRETURN rc = timed(stmt.handle, name, [&] {
      return SQLProcedureColumnsW(stmt.handle, nullptr, 0, schema.empty() ? nullptr : wideSchema.data(),
                                  schema.empty() ? 0 : static_cast<SQLSMALLINT>(wideSchema.size()), wideName.data(),
                                  static_cast<SQLSMALLINT>(wideName.size()), nullptr, 0);
    });
    if (SQL_SUCCEEDED(rc)) {
      ResultReader reader(*this, stmt.handle, name);
      std::vector<Value> row;
      std::vector<std::pair<long long, DeclaredParameter>> found;
      while (reader.next(row)) {
        if (row.size() < 10) continue;
        // The server may add a group number to the name ("GetSizeCount;1").
        std::string listed = row[2].toText();
        listed = listed.substr(0, listed.find(';'));
        if (!text::equalsIgnoringCase(listed, procedure)) continue;
        DeclaredParameter p;
        p.name = row[3].toText();
        p.columnType = static_cast<SQLSMALLINT>(row[4].toInt());
        p.dataType = static_cast<SQLSMALLINT>(row[5].toInt());
        p.size = static_cast<SQLULEN>(std::max<std::int64_t>(row[7].toInt(), 0));
        p.digits = static_cast<SQLSMALLINT>(row[9].toInt());
        if (p.columnType != SQL_PARAM_INPUT && p.columnType != SQL_PARAM_INPUT_OUTPUT && p.columnType != SQL_PARAM_OUTPUT)
          continue;
        long long ordinal = row.size() > 17 ? row[17].toInt() : 0;
        found.emplace_back(ordinal > 0 ? ordinal : static_cast<long long>(found.size()) + 1, std::move(p));
      }
      std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
      for (auto& f : found) declared.push_back(std::move(f.second));
    }
  }

  // One marker per declared parameter up to the last one given; the ones between that are not
  // given keep their defaults. Without a catalogue answer the parameters go in the given order.
  std::vector<std::pair<Parameter*, const DeclaredParameter*>> bound;
  std::string markers;
  if (declared.empty()) {
    for (Parameter& p : parameters) {
      bound.emplace_back(&p, nullptr);
      markers += markers.empty() ? "?" : ",?";
    }
  } else {
    for (Parameter& p : parameters) {
      bool known = std::any_of(declared.begin(), declared.end(), [&](const DeclaredParameter& d) {
        return text::equalsIgnoringCase(bareName(d.name), bareName(p.name));
      });
      if (!known) throw DatabaseError(errors::kNoProcedure, "Procedure " + name + " has no parameter named " + p.name + ".");
    }
    std::vector<std::string> slots;
    size_t last = 0;
    for (const DeclaredParameter& d : declared) {
      auto it = std::find_if(parameters.begin(), parameters.end(), [&](const Parameter& p) {
        return text::equalsIgnoringCase(bareName(d.name), bareName(p.name));
      });
      if (it == parameters.end()) {
        slots.emplace_back();
        continue;
      }
      bound.emplace_back(&*it, &d);
      slots.emplace_back("?");
      last = slots.size();
    }
    for (size_t i = 0; i < last; ++i) markers += (i ? "," : "") + slots[i];
  }
  const std::string call = "{call " + name + (markers.empty() ? "" : "(" + markers + ")") + "}";

  struct Buffer {
    WideString text;
    SQLBIGINT integer = 0;
    double real = 0;
    SQLLEN indicator = 0;
  };
  std::vector<Buffer> buffers(bound.size());
  StatementHandle stmt = newStatement();
  for (size_t i = 0; i < bound.size(); ++i) {
    Parameter& p = *bound[i].first;
    const DeclaredParameter* d = bound[i].second;
    Buffer& b = buffers[i];
    const bool output = p.direction != ParameterDirection::Input;
    SQLSMALLINT io = p.direction == ParameterDirection::Input ? SQL_PARAM_INPUT
                     : p.direction == ParameterDirection::Output ? SQL_PARAM_OUTPUT
                                                                 : SQL_PARAM_INPUT_OUTPUT;
    SQLSMALLINT cType = SQL_C_WCHAR, sqlType = d ? d->dataType : SQL_WVARCHAR;
    SQLULEN size = d ? d->size : 0;
    SQLSMALLINT digits = d ? d->digits : 0;
    SQLPOINTER data = nullptr;
    SQLLEN capacity = 0;
    if (!output && (p.value.kind() == Value::Kind::Integer || p.value.kind() == Value::Kind::Boolean)) {
      cType = SQL_C_SBIGINT;
      b.integer = p.value.toInt();
      data = &b.integer;
      if (!d) sqlType = SQL_BIGINT;
    } else if (!output && p.value.kind() == Value::Kind::Real) {
      cType = SQL_C_DOUBLE;
      b.real = p.value.toReal();
      data = &b.real;
      if (!d) sqlType = SQL_DOUBLE;
    } else {
      // Text both ways; an output parameter's value comes back as text in a buffer large
      // enough for its declared size.
      b.text = toWide(p.value.toText());
      size_t room = std::max<size_t>(b.text.size(), output ? std::clamp<size_t>(size, 255, 8000) : 1);
      if (size == 0 || kindOf(sqlType) == ColumnKind::Text) size = std::max<SQLULEN>(size, room);
      b.text.resize(room + 1, 0);
      data = b.text.data();
      capacity = static_cast<SQLLEN>((room + 1) * sizeof(SQLWCHAR));
      if (!d && p.value.kind() == Value::Kind::DateTime) sqlType = SQL_TYPE_TIMESTAMP, size = 23, digits = 3;
    }
    b.indicator = p.value.isNull() && p.direction != ParameterDirection::Output ? SQL_NULL_DATA
                  : cType == SQL_C_WCHAR ? SQL_NTS
                                         : 0;
    if (sqlType == SQL_UNKNOWN_TYPE) sqlType = SQL_WVARCHAR;
    check(SQLBindParameter(stmt.handle, static_cast<SQLUSMALLINT>(i + 1), io, cType, sqlType, size, digits, data,
                           capacity, &b.indicator),
          stmt.handle, call);
  }
  SQLRETURN rc = execDirect(stmt.handle, call);
  if (rc != SQL_NO_DATA) check(rc, stmt.handle, call);
  // Output parameters arrive only after every result of the call has been read.
  drain(stmt.handle, call);
  for (size_t i = 0; i < bound.size(); ++i) {
    Parameter& p = *bound[i].first;
    if (p.direction == ParameterDirection::Input) continue;
    const Buffer& b = buffers[i];
    if (b.indicator == SQL_NULL_DATA) {
      p.value = Value();
      continue;
    }
    size_t chars = b.text.size() - 1;
    if (b.indicator >= 0) chars = std::min(chars, static_cast<size_t>(b.indicator) / sizeof(SQLWCHAR));
    std::string value = fromWide(b.text.data(), chars);
    if (size_t nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
    p.value = valueOfText(value, bound[i].second ? bound[i].second->dataType : SQL_WVARCHAR);
  }
}

// ---- server information ----------------------------------------------------------------------

std::string Connection_::info(SQLUSMALLINT what) {
  SQLWCHAR buffer[512] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfoW(handle(), what, buffer, sizeof buffer, &length))) return {};
  return fromWide(buffer, std::min<size_t>(std::max<SQLSMALLINT>(length, 0) / sizeof(SQLWCHAR), 511));
}

std::string Connection_::serverVersion() {
  Use use(*this);
  return info(SQL_DBMS_NAME) + " " + info(SQL_DBMS_VER);
}

std::string Connection_::driverVersion() {
  Use use(*this);
  return info(SQL_DRIVER_NAME) + " " + info(SQL_DRIVER_VER);
}

}  // namespace

std::string redactConnectionString(const std::string& s) {
  std::string out = s;
  auto pairs = connectionPairs(s);
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
    if (isPasswordKey(it->key)) out.replace(it->valueBegin, it->valueEnd - it->valueBegin, "***");
  return out;
}

bool connectionStringHasPassword(const std::string& s) {
  auto pairs = connectionPairs(s);
  return std::any_of(pairs.begin(), pairs.end(), [](const StringPair& p) { return isPasswordKey(p.key); });
}

std::unique_ptr<OdbcConnection> openOdbc(const OdbcLogin& login) { return std::make_unique<Connection_>(login); }

}  // namespace db
