#pragma once
// The server backend: a db::Connection over unixODBC handles, for the host's SQL Server
// reached through the FreeTDS driver (any ODBC driver works the same way). Statements pass to
// the server unchanged; text travels as UTF-16 (SQL_C_WCHAR) so Chinese survives whatever code
// page the server or the driver's client character set uses.
//
// What the component relies on, and how it holds on this backend:
// - One active result per connection (FreeTDS has no MARS). Starting a statement while a
//   recordset still has unread rows first reads that recordset's remaining rows into memory
//   and frees the server, as a client-side cursor would; the recordset then goes on from memory.
// - A statement started from a second thread while one is running fails at once with
//   "Connection is busy …" (errors::kBusy) instead of interleaving on the wire.
// - The command time-out is set as SQL_ATTR_QUERY_TIMEOUT on every statement and also kept by
//   a watchdog that calls SQLCancel at the deadline, for drivers that accept the attribute but
//   do not enforce it. Either way the failure reads "Query timeout expired: …" with
//   errors::kTimeout, whatever SQLSTATE the driver used (HYT00, HY008, 57014 …).
// - cancel() from another thread stops the running statement through SQLCancel; it fails with
//   "Operation cancelled" (errors::kCancelled). While a recordset's rows are being read, a
//   cancel that comes between two fetches stops the result at the next one.
// - Every other failure is a DatabaseError numbered with the driver's native error code, whose
//   text is the driver's message followed by " (SQLSTATE xxxxx, native error n)", and whose
//   sqlState() is that SQLSTATE.
// - The password is never part of any message: the connection string is shown with its PWD
//   value replaced by "***", and a driver message that echoes the password has it masked too.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace db {

// One result of a batch: a result set (column names and rows) or a row count.
struct BatchResult {
  std::vector<std::string> columns;  // empty for a statement without a result set
  std::vector<std::vector<Value>> rows;
  long long rowsAffected = -1;  // -1 where the driver reports no count (a SELECT)
};

class OdbcConnection : public Connection {
 public:
  // Every result of a batch (or of one statement), in order, read to the end.
  virtual std::vector<BatchResult> executeBatch(const std::string& sql) = 0;
  // The server's product and version as the driver reports them ("Microsoft SQL Server 16.00…").
  virtual std::string serverVersion() = 0;
  // The driver's library name and version ("libtdsodbc.so 1.03.17").
  virtual std::string driverVersion() = 0;
};

// How to log in: the connection string (a DSN, "DSN=host;UID=sa", or a driver string,
// "Driver=FreeTDS;Server=…;Port=1433;Database=…;UID=…") and a password kept apart from it.
struct OdbcLogin {
  std::string connectionString;
  // Added to the connection string as PWD when not empty; empty: the DSN or the connection
  // string itself carries the password (or none is needed).
  std::string password;
  int loginTimeoutSeconds = 15;
};

// Connects. A failure names the redacted connection string and the driver's diagnostics; the
// password never appears in it.
std::unique_ptr<OdbcConnection> openOdbc(const OdbcLogin& login);

// The connection string with the value of every PWD/Password key replaced by "***".
std::string redactConnectionString(const std::string& connectionString);

// True when the connection string itself carries a password (a PWD or Password key).
bool connectionStringHasPassword(const std::string& connectionString);

}  // namespace db
