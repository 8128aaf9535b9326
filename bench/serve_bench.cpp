// The order report with sizes through the production driver stack (the component's ODBC
// backend, unixODBC, FreeTDS and the loopback endpoint `velquist serve`, run in this process)
// against the same report on the embedded backend: what the endpoint, the wire and the driver
// add to a report. Both sides read every field of every row as text, as the outputs do. A
// second line reads the same rows with a bare ODBC loop (SQLGetData per cell), to tell the
// driver's share from the backend's.
#include <sql.h>
#include <sqlext.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/compare.h"
#include "bench/order_report.h"
#include "platform/db/connection.h"
#include "platform/db/odbc/odbc_connection.h"
#include "server/tds_server.h"

namespace {

bench::Outcome viaOdbc(const std::string& connection, const std::string& sql, int quantityColumn) {
  SQLHENV env = nullptr;
  SQLHDBC dbc = nullptr;
  SQLHSTMT stmt = nullptr;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  auto failed = [&](SQLSMALLINT type, SQLHANDLE handle, const char* what) {
    SQLCHAR state[6] = {}, text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof text, &length);
    throw std::runtime_error(std::string(what) + ": " + reinterpret_cast<char*>(text));
  };
  if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)connection.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                      SQL_DRIVER_NOPROMPT)))
    failed(SQL_HANDLE_DBC, dbc, "cannot connect through FreeTDS");
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  if (!SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)sql.c_str(), SQL_NTS))) failed(SQL_HANDLE_STMT, stmt, "report");
  SQLSMALLINT columns = 0;
  SQLNumResultCols(stmt, &columns);
  bench::Outcome o;
  std::string sink;
  char buffer[4096];
  while (SQL_SUCCEEDED(SQLFetch(stmt))) {
    ++o.rows;
    for (SQLSMALLINT i = 1; i <= columns; ++i) {
      SQLLEN got = 0;
      SQLGetData(stmt, i, SQL_C_CHAR, buffer, sizeof buffer, &got);
      sink.assign(got > 0 ? buffer : "");
      if (i == quantityColumn + 1 && got > 0) o.quantity += std::strtod(buffer, nullptr);
    }
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return o;
}

bench::Outcome embedded(const std::string& path, const std::string& tsql, int quantityColumn) {
  auto conn = db::openSqlite(path);
  return bench::readThrough(*conn, tsql, quantityColumn);
}

bench::Outcome viaBackend(const std::string& connection, const std::string& password, const std::string& tsql,
                          int quantityColumn) {
  auto conn = db::openOdbc({connection, password});
  return bench::readThrough(*conn, tsql, quantityColumn);
}

}  // namespace

void benchServe(const std::string& path, int repeat) {
  server::ServeOptions options;
  options.db = path;
  options.port = 0;
  options.user = "bench";
  options.password = "bench-" + std::to_string(::getpid());
  server::Server endpoint(options);
  std::thread serving([&] { endpoint.run(); });
  const std::string connection = "Driver=FreeTDS;Server=127.0.0.1;Port=" + std::to_string(endpoint.port()) +
                                 ";Database=" + server::databaseName(path) + ";UID=bench;TDS_Version=7.4;ClientCharset=UTF-8";
  const bench::OrderReport report = bench::orderReport(10);
  try {
    bench::compare("order report via FreeTDS+serve", repeat, 1.3,
                   [&] { return viaBackend(connection, options.password, report.tsql, report.quantityColumn); },
                   [&] { return embedded(path, report.tsql, report.quantityColumn); });
    bench::compare("  bare ODBC loop, same rows", 1, 1.3,
                   [&] { return viaOdbc(connection + ";PWD=" + options.password, report.tsql, report.quantityColumn); },
                   [&] { return embedded(path, report.tsql, report.quantityColumn); });
  } catch (...) {
    endpoint.stop();
    serving.join();
    throw;
  }
  endpoint.stop();
  serving.join();
}
