#pragma once
// The database connection as the component uses it: execute a text statement, open a
// read-only recordset, call a stored procedure with named parameters, bound by a command
// time-out. Implemented by the embedded SQLite backend and, for a real server, by ODBC.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace db {

enum class CursorType { ForwardOnly, Static };

// Rows of one result set. A forward-only recordset streams: it holds one row at a time. A
// static one keeps the rows it has read so it can go back to the first; it reads further
// rows only when asked, so opening it costs no more than opening a forward-only one.
class Recordset {
 public:
  virtual ~Recordset() = default;

  // False for the closed recordset a statement without a result set gives back.
  virtual bool isOpen() const = 0;
  virtual bool eof() const = 0;
  virtual void moveNext() = 0;
  // Static recordsets only; a forward-only one fails with a cursor error.
  virtual void moveFirst() = 0;
  // Static: the number of rows (reads them all). Forward-only: -1, as the row count is unknown.
  virtual long long recordCount() = 0;

  virtual int fieldCount() const = 0;
  virtual const std::string& fieldName(int index) const = 0;
  // The current row's value; fails at EOF and on a closed recordset.
  virtual const Value& field(int index) const = 0;
  // Field by name, compared without regard to case; fails naming the field when absent.
  const Value& field(std::string_view name) const;
  // Index of a field by name (case-insensitive), or -1.
  int fieldIndex(std::string_view name) const;

  virtual void close() = 0;
};

enum class ParameterDirection { Input, Output, InputOutput };

struct Parameter {
  std::string name;  // with its leading '@', as the procedure declares it
  Value value;
  ParameterDirection direction = ParameterDirection::Input;
};

// A connection serves one thread at a time: it takes no lock of its own on every call.
class Connection {
 public:
  virtual ~Connection() = default;

  // Runs a statement; any rows it returns are discarded.
  virtual void execute(const std::string& sql) = 0;
  // Runs a statement and returns its result set: an open recordset when the statement has
  // one (a SELECT, also one without rows, or a catalogue procedure such as SP_COLUMNS), a
  // closed one otherwise.
  virtual std::unique_ptr<Recordset> open(const std::string& sql,
                                          CursorType cursor = CursorType::ForwardOnly) = 0;
  // Calls a stored procedure. Output and input-output parameters carry the procedure's values
  // afterwards.
  virtual void callProcedure(const std::string& name, std::vector<Parameter>& parameters) = 0;

  // The text the backend runs for a statement (the embedded backend's translation; a server
  // connection runs the statement as it is). Nothing is executed.
  virtual std::string nativeText(const std::string& sql) = 0;

  // Seconds a statement may run before it is interrupted with a time-out error; 0 = no limit.
  virtual int commandTimeout() const = 0;
  virtual void setCommandTimeout(int seconds) = 0;

  // Asks the statement running on this connection (on another thread) to stop; it then fails
  // with "Operation cancelled" (errors::kCancelled). Does nothing when no statement runs.
  // The only member that may be called from another thread. A connection that cannot stop a
  // statement (a test's recording stand-in) does nothing.
  virtual void cancel() {}

  virtual bool isOpen() const = 0;
  virtual void close() = 0;
};

// A stored-procedure command with named parameters.
class Command {
 public:
  Command(Connection& connection, std::string procedure)
      : connection_(connection), procedure_(std::move(procedure)) {}

  // Adds the parameter, or replaces the one of the same name (compared without case).
  Command& set(const std::string& name, Value value,
               ParameterDirection direction = ParameterDirection::Input);
  // The parameter's value (after execute(), the procedure's output); fails naming it when absent.
  const Value& get(std::string_view name) const;
  void execute() { connection_.callProcedure(procedure_, parameters_); }

 private:
  Connection& connection_;
  std::string procedure_;
  std::vector<Parameter> parameters_;
};

// Opens an existing database file of the embedded backend. A missing file, or a file that
// is not a database, fails with a message naming the file.
std::unique_ptr<Connection> openSqlite(const std::string& path);

}  // namespace db
