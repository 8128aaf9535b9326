/*
 * Registers the flags shared by the subcommands on CLI11 commands and opens the component the way
 * a host does. openDatabase uses the ODBC connection when a connection string is given and the
 * embedded file otherwise. When a time-out of 0 or more was asked, it wraps the connection in
 * FixedTimeoutConnection, so the component's own later calls to setCommandTimeout have no effect.
 * openComponent then applies the options in the host's order: SetConn, RptType, IsLeague,
 * JudgeMathod and Para, with showWindow last because it acts on what was set before it.
 */
#include "cli/component_options.h"

#include "component/query_state.h"
#include "platform/db/odbc/odbc_login.h"

namespace cli {

// The option group with require_option(1) makes CLI11 refuse a command line that gives both --db
// and --odbc, or neither. --odbc-password-file stays outside the group, so it can accompany
// --odbc.
void addDatabaseFlags(CLI::App& command, std::string& db, std::string& odbc, std::string& passwordFile) {
  auto* database = command.add_option_group("database", "Where the host's database is (one of these)");
  database->add_option("--db", db, "Database file of the embedded backend");
  database->add_option("--odbc", odbc,
                       "ODBC connection string of the host's server: a DSN (\"DSN=zelt;UID=report\") or a driver "
                       "string; the password comes from the DSN, VELQUIST_ODBC_PASSWORD or --odbc-password-file");
  database->require_option(1);
  command.add_option("--odbc-password-file", passwordFile,
                     "File holding the server password on its first line, readable only by you");
}

void addComponentFlags(CLI::App& command, ComponentOptions& o) {
  addDatabaseFlags(command, o.db, o.odbc, o.odbcPasswordFile);
  // The range is that of a 16-bit signed integer; CLI11 rejects other values before the component
  // sees them.
  command.add_option("--type", o.type, "Report type (1 order report, 27 payments, …)")
      ->required()
      ->check(CLI::Range(-32768, 32767));
  command.add_option("--user", o.user, "User number as the host passes it (untrimmed)");
  // The upper bound keeps the value within std::int16_t, to which openComponent casts it for
  // showWindow.
  command.add_option("--edition", o.edition, "Product edition (0 futures ordering, 1 standard)")
      ->check(CLI::Range(0, 32767));
  command.add_flag("--league", o.league, "Franchise mode");
  command.add_option("--para", o.para, "The host's free parameter (\"pos\" limits the date pickers)");
  // The flag is stored negated: openComponent passes !noJudgeMathod, so the filter is on unless
  // this flag is given.
  command.add_flag("--no-judge-mathod", o.noJudgeMathod, "No operating-mode filter on the shop list");
  addCommandTimeoutFlag(command, o.commandTimeout);
}

void addCommandTimeoutFlag(CLI::App& command, int& seconds) {
  // The range check forbids negative values here, so the -1 default of the options structs can
  // only mean that the flag was not given.
  command.add_option("--command-timeout", seconds, "Seconds any statement may run before it fails (0 = no limit)")
      ->check(CLI::Range(0, 2147483));
}

namespace {

// A connection whose command time-out the caller fixed: the component's own changes of it
// (the report run raises it for its long statement) are ignored.
class FixedTimeoutConnection final : public db::Connection {
 public:
  // The time-out is set once, on the inner connection; after that only the inner connection's own
  // value is ever reported.
  FixedTimeoutConnection(std::unique_ptr<db::Connection> inner, int seconds) : inner_(std::move(inner)) {
    inner_->setCommandTimeout(seconds);
  }
  void execute(const std::string& sql) override { inner_->execute(sql); }
  std::unique_ptr<db::Recordset> open(const std::string& sql, db::CursorType cursor) override {
    return inner_->open(sql, cursor);
  }
  void callProcedure(const std::string& name, std::vector<db::Parameter>& parameters) override {
    inner_->callProcedure(name, parameters);
  }
  std::string nativeText(const std::string& sql) override { return inner_->nativeText(sql); }
  int commandTimeout() const override { return inner_->commandTimeout(); }
  // Ignored so that the component cannot replace the caller's limit, for example when the report
  // run raises it for its long statement.
  void setCommandTimeout(int) override {}
  void cancel() override { inner_->cancel(); }
  bool isOpen() const override { return inner_->isOpen(); }
  void close() override { inner_->close(); }

 private:
  std::unique_ptr<db::Connection> inner_;
};

}  // namespace

// Empty ODBC and password-file arguments make the overload below open the embedded file.
std::shared_ptr<db::Connection> openDatabase(const std::string& file, int commandTimeout) {
  return openDatabase(file, {}, {}, commandTimeout);
}

std::shared_ptr<db::Connection> openDatabase(const std::string& file, const std::string& odbc,
                                             const std::string& passwordFile, int commandTimeout) {
  std::unique_ptr<db::Connection> conn;
  // A non-empty connection string wins; addDatabaseFlags already ensures that only one of the two
  // is given.
  if (!odbc.empty()) conn = db::openOdbc(db::commandLineLogin(odbc, passwordFile));
  else conn = db::openSqlite(file);
  // A negative value (the -1 default) returns the plain connection, whose time-out the component
  // may still change.
  if (commandTimeout < 0) return conn;
  return std::make_shared<FixedTimeoutConnection>(std::move(conn), commandTimeout);
}

void addDialogActionFlags(CLI::App& command, std::vector<std::string>& sink, std::string& answer) {
  command.add_option("--set", sink, "NAME=VALUE: text, date (yyyy-mm-dd) or 1/0 of a control, e.g. 'DTOrderDate(0)=2008-01-01'");
  command.add_option("--pick", sink, "LIST=KEY[,KEY…]: move these entries into the chosen list, e.g. listSelCust=SH0001");
  command.add_option("--fields", sink, "CAP[,CAP…]: choose these output fields, in this order");
  command.add_option("--click", sink, "NAME: click a control (cmdNext, cmdPre, cmddefault, cmdUp, 'cmdSelect(1)' …)");
  command.add_option("--answer", answer, "How questions are answered: yes (default) or no")
      ->check(CLI::IsMember({"yes", "no"}));
}

std::unique_ptr<vq::cQuery> openComponent(const ComponentOptions& o) {
  auto query = std::make_unique<vq::cQuery>();
  query->SetConn(openDatabase(o.db, o.odbc, o.odbcPasswordFile, o.commandTimeout));
  query->RptType(o.type);
  query->IsLeague(o.league);
  query->JudgeMathod(!o.noJudgeMathod);
  query->Para(o.para);
  // The edition is already range-checked, so the cast cannot wrap; any window runner the caller
  // installed runs during this call.
  query->showWindow(static_cast<std::int16_t>(o.edition), o.user);
  return query;
}

}  // namespace cli
