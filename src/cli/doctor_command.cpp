// velquist doctor: before go-live, checks that a host database gives the component what it
// relies on, one line per check with what to do when it does not.
#include <unistd.h>

#include <chrono>
#include <functional>
#include <ostream>

#include "cli/commands.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/odbc/odbc_connection.h"
#include "platform/db/odbc/odbc_login.h"
#include "platform/text/ascii.h"

namespace cli {
namespace {

// The result of one check: what was found, or what is wrong and what to do about it.
struct Finding {
  bool ok;
  std::string text;
};

// Shorthands that build a passing or failing Finding from its message.
Finding ok(std::string text) { return {true, std::move(text)}; }
Finding fail(std::string text) { return {false, std::move(text)}; }

// One line per check; tabs and line ends inside a message would break the line format.
void report(std::ostream& out, const std::string& check, const Finding& f) {
  // A copy is cleaned, so the Finding itself is left unchanged.
  std::string text = f.text;
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  out << (f.ok ? "ok" : "FAIL") << '\t' << check << '\t' << text << '\n';
}

// Doubles every single quote for a T-SQL literal: O'Neil becomes 'O''Neil'.
std::string quoted(const std::string& value) { return "'" + text::replaceAll(value, "'", "''") + "'"; }

// True when the query returns at least one row.
bool hasRow(db::Connection& conn, const std::string& sql) { return !conn.open(sql)->eof(); }

// The tables the component reads by name, and what each holds for it.
struct NeededTable {
  const char* name;
  const char* holds;
};
// Each entry becomes its own "table NAME" check, run in this order.
constexpr NeededTable kTables[] = {
    {"RightCust", "the shops each user may see (UserNo, Customer_ID)"},
    {"RightWare", "the warehouses each user may see (UserNo, Warehouse_No)"},
    {"RightSupply", "the suppliers each user may see (UserNo, Supply_No)"},
    {"RightBrand", "the brands each user may see (UserNo, Brand)"},
    {"RightCompany", "the companies each user may see (UserNo, Company_ID)"},
    {"RightAdd", "the users' module rights (UserNo, ModuleID, AddNew, Modify, DeleteRec, ReadRec, Post, AddIn)"},
    {"ModuleGroup", "the module groups (ModuleID)"},
    {"DictSize", "the size names per size class (Size_Class, FieldName, Size)"},
    {"Options", "the installation options behind p_SetAndGet_Options (Name, Data)"},
};

// Each check method either returns a Finding or throws. check() turns the exceptions it catches
// into FAIL lines and remembers any failure for the exit code.
class Doctor {
 public:
  Doctor(db::Connection& conn, bool server, int timeout, std::ostream& out)
      : conn_(conn), server_(server), timeout_(timeout), out_(out) {}

  // Only db::DatabaseError and std::exception are caught here; an exception of any other type
  // propagates out of runDoctor.
  void check(const std::string& name, const std::function<Finding()>& run) {
    Finding f{false, {}};
    try {
      f = run();
    } catch (const db::DatabaseError& e) {
      f = fail(e.what());
    } catch (const std::exception& e) {
      f = fail(e.what());
    }
    if (!f.ok) failed_ = true;
    report(out_, name, f);
  }
  bool failed() const { return failed_; }

  Finding collation() {
    // The embedded backend is reported as passing without a query.
    if (!server_) return ok("Chinese_PRC_CI_AS, code page 936 (the embedded backend's own)");
    auto rs = conn_.open(
        "SELECT CONVERT(varchar(128), DATABASEPROPERTYEX(DB_NAME(), 'Collation')) AS Collation, "
        "CONVERT(int, COLLATIONPROPERTY(CONVERT(varchar(128), DATABASEPROPERTYEX(DB_NAME(), 'Collation')), "
        "'CodePage')) AS CodePage");
    if (rs->eof()) return fail("the server did not say its collation: check the login's rights on the database");
    std::string collation = rs->field(0).toText();
    long long codePage = rs->field(1).toInt();
    std::string found = collation + ", code page " + std::to_string(codePage);
    // The prefix test ignores case, and both conditions must hold: "Chinese_PRC_CI_AS" with code
    // page 936 passes, while any collation with code page 1252 fails.
    if (text::startsWithIgnoringCase(collation, "Chinese_PRC") && codePage == 936) return ok(found);
    return fail(found + ": the component expects a Chinese_PRC collation (code page 936), so that byte widths, "
                        "case-insensitive keys and char/varchar texts match the back office; restore the database "
                        "with that collation or ask the vendor");
  }

  Finding table(const NeededTable& t) {
    // Xtype 'U' restricts the search to user tables; the name is passed through quoted().
    if (hasRow(conn_, "SELECT [name] FROM sysobjects WHERE Xtype='U' and [name]=" + quoted(t.name) + " "))
      return ok("present");
    return fail(std::string("missing: create the host's table ") + t.name + " holding " + t.holds);
  }

  Finding sizeCount() {
    db::Command cmd(conn_, "GetSizeCount");
    // @SizeCount is seeded with 0, so a procedure that never sets it reads back 0 and fails the
    // test below.
    cmd.set("@SizeCount", db::Value::integer(0), db::ParameterDirection::InputOutput);
    cmd.set("@Posted", db::Value::integer(1));
    cmd.execute();
    long long n = cmd.get("@SizeCount").toInt();
    if (n <= 0)
      return fail("answers " + std::to_string(n) +
                  " size columns: the procedure must set @SizeCount to the number of columns S1…Sn of the detail "
                  "tables");
    return ok("answers, " + std::to_string(n) + " size columns");
  }

  // Only a thrown error fails this check; any returned @Data, even an empty one, passes.
  Finding options() {
    db::Command cmd(conn_, "p_SetAndGet_Options");
    cmd.set("@IsSet", db::Value::integer(0));
    cmd.set("@Name", db::Value::text("EnableMaterialPrice"));
    cmd.set("@Data", db::Value::text(""), db::ParameterDirection::InputOutput);
    cmd.execute();
    return ok("answers (EnableMaterialPrice = '" + cmd.get("@Data").toText() + "')");
  }

  Finding dropProcedure() {
    if (!server_) return ok("the embedded backend's own");
    if (hasRow(conn_, "SELECT [name] FROM sysobjects WHERE Xtype='P' and [name]='p_DropTable' "))
      return ok("present");
    return fail("missing: create the host's procedure p_DropTable, which drops the table it is given "
                "(the wizards' work tables)");
  }

  Finding globalTemporaryTable() {
    // The process id in the name keeps two doctor runs at once from colliding on the same global
    // table.
    const std::string name = "##VqDoctor" + std::to_string(::getpid());
    conn_.execute("SELECT 1 AS n INTO [" + name + "]");
    conn_.execute("DROP TABLE [" + name + "]");
    return ok("created and dropped " + name);
  }

  Finding columns() {
    // A recordset that is not open and one without rows both fail.
    auto rs = conn_.open("SP_COLUMNS @Table_Name='DictSize',@Column_Name='Size_Class' ");
    if (!rs->isOpen() || rs->eof())
      return fail("no row for DictSize.Size_Class: the component offers a field only where SP_COLUMNS lists its "
                  "column; check that the login may read the catalogue");
    return ok("answers");
  }

  Finding commandTimeout() {
    // A statement that runs far longer than the limit, in each backend's own terms.
    std::string statement;
    if (server_) {
      // The wait is the limit plus 5 seconds, with a leading zero below 10: a limit of 1 gives
      // '00:00:06', a limit of 12 gives '00:00:17'.
      const int wait = timeout_ + 5;
      statement = "WAITFOR DELAY '00:00:" + std::string(wait < 10 ? "0" : "") + std::to_string(wait) + "'";
    } else {
      // The catalogue joined with itself twenty times: billions of rows for any host database.
      statement = "SELECT COUNT(*) FROM sysobjects t1";
      // Adds t2 to t20, so the FROM list holds the catalogue twenty times.
      for (int i = 2; i <= 20; ++i) statement += ", sysobjects t" + std::to_string(i);
    }
    // The previous limit is restored below, after either outcome.
    const int before = conn_.commandTimeout();
    conn_.setCommandTimeout(timeout_);
    const auto start = std::chrono::steady_clock::now();
    Finding f{false, {}};
    try {
      conn_.execute(statement);
      // Reaching this line means the long statement finished without hitting the limit.
      f = fail("a statement longer than the command time-out of " + std::to_string(timeout_) +
               " seconds ran to its end: reports could hang; check the driver's query time-out support");
    } catch (const db::DatabaseError& e) {
      // std::to_string(double) prints six decimals, and the first four characters are kept: 1.003
      // s prints as "1.00", 12.5 s as "12.5".
      auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      // Only the time-out error number counts as a pass; any other database error fails the check
      // with its message.
      if (e.number() == db::errors::kTimeout)
        f = ok("fires after " + std::to_string(took.count() / 1000.0).substr(0, 4) + " s with a limit of " +
               std::to_string(timeout_) + " s");
      else
        f = fail(std::string(e.what()));
    }
    conn_.setCommandTimeout(before);
    return f;
  }

 private:
  db::Connection& conn_;
  bool server_;
  int timeout_;
  std::ostream& out_;
  bool failed_ = false;
};

}  // namespace

// A failed connection is the only early exit; after it connects, every check runs even if earlier
// ones failed.
int runDoctor(const DoctorOptions& options, std::ostream& out, std::ostream& err) {
  const bool server = !options.odbc.empty();
  std::unique_ptr<db::Connection> conn;
  std::string found;
  try {
    if (server) {
      auto odbc = db::openOdbc(db::commandLineLogin(options.odbc, options.odbcPasswordFile));
      // The driver version is read before the pointer is moved into conn.
      found = "through " + odbc->driverVersion();
      conn = std::move(odbc);
    } else {
      conn = db::openSqlite(options.db);
      found = "embedded database " + options.db;
    }
  } catch (const db::DatabaseError& e) {
    // The hint about DSN, driver, address and login is added only for a server connection.
    report(out, "connect", fail(std::string(e.what()) +
                                   (server ? ": check the DSN in odbc.ini, the driver in odbcinst.ini, the server's "
                                             "address and port, the login and its password"
                                           : "")));
    return 1;
  }
  report(out, "connect", ok(found));
  // DoctorOptions' default limit for the time-out check is 1 second.
  Doctor doctor(*conn, server, options.commandTimeout, out);
  doctor.check("server version", [&] {
    if (!server) return ok("embedded T-SQL backend");
    // conn came from openOdbc, since this line runs only when server is true, the case checked
    // just above.
    std::string version = static_cast<db::OdbcConnection&>(*conn).serverVersion();
    // The loopback test endpoint answers the component's T-SQL as SQL Server 16 would, over TDS 7.4.
    if (version.rfind("Velquist serve", 0) == 0)
      return ok(version + " (the loopback test endpoint over an embedded database, not a host's SQL Server)");
    if (version.find("SQL Server") == std::string::npos)
      return fail(version + ": the component speaks T-SQL to SQL Server; point the connection at the host's SQL "
                            "Server database");
    // The FreeTDS setup uses TDS 7.4, which SQL Server speaks from version 11 (2012) on.
    size_t digits = version.find_first_of("0123456789", version.find("SQL Server"));
    // atoi reads the first run of digits after "SQL Server": a version naming "SQL Server 10.50"
    // gives 10 and fails. With no digit at all the major version is 0, which also fails.
    int major = digits == std::string::npos ? 0 : std::atoi(version.c_str() + digits);
    if (major < 11) return fail(version + ": SQL Server 2012 (11.0) or later is needed for TDS_Version=7.4");
    return ok(version);
  });
  doctor.check("collation", [&] { return doctor.collation(); });
  doctor.check("procedure p_SetAndGet_Options", [&] { return doctor.options(); });
  doctor.check("procedure GetSizeCount", [&] { return doctor.sizeCount(); });
  doctor.check("procedure p_DropTable", [&] { return doctor.dropProcedure(); });
  for (const NeededTable& t : kTables)
    doctor.check(std::string("table ") + t.name, [&] { return doctor.table(t); });
  doctor.check("## tables", [&] { return doctor.globalTemporaryTable(); });
  doctor.check("SP_COLUMNS", [&] { return doctor.columns(); });
  doctor.check("command time-out", [&] { return doctor.commandTimeout(); });
  (void)err;
  // Exit code 1 when any check failed; otherwise 0.
  return doctor.failed() ? 1 : 0;
}

}  // namespace cli
