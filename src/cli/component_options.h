#pragma once
// The flags every subcommand that opens the component accepts, and opening it the way a host
// does: create cQuery, SetConn, RptType, the switches, then showWindow.
#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

#include "component/cquery.h"
#include "platform/db/connection.h"

namespace cli {

struct ComponentOptions {
  std::string db;
  std::string odbc;              // connection string of a server connection instead of --db
  std::string odbcPasswordFile;  // the server password, in a file only its owner can read
  int type = 0;
  std::string user;
  int edition = 1;
  bool league = false;
  std::string para;
  bool noJudgeMathod = false;
  int commandTimeout = -1;  // seconds every statement may run (0 = no limit); -1: as the component sets it
};

// Adds --db FILE and --odbc "CONNECTION STRING" (exactly one of them is required) and
// --odbc-password-file FILE.
void addDatabaseFlags(CLI::App& command, std::string& db, std::string& odbc, std::string& passwordFile);

// Adds --db, --odbc, --odbc-password-file, --type, --user, --edition, --league, --para, --no-judge-mathod and --command-timeout.
void addComponentFlags(CLI::App& command, ComponentOptions& options);

// Adds --command-timeout SECONDS (0 = none) to a subcommand that opens a database.
void addCommandTimeoutFlag(CLI::App& command, int& seconds);

// The database file opened for a subcommand: with a command time-out of 0 or more, every
// statement on it is bound by that time-out, whatever the component sets for its own steps
// (the report run's longer limit included).
std::shared_ptr<db::Connection> openDatabase(const std::string& file, int commandTimeout);
// The same for --db FILE or --odbc CONNECTION (with its password from --odbc-password-file,
// VELQUIST_ODBC_PASSWORD or the DSN).
std::shared_ptr<db::Connection> openDatabase(const std::string& file, const std::string& odbc,
                                             const std::string& passwordFile, int commandTimeout);

// Adds the dialog actions --set, --pick, --fields, --click (their order is read from the
// command line itself) and --answer.
void addDialogActionFlags(CLI::App& command, std::vector<std::string>& sink, std::string& answer);

// Creates the component on the database and runs showWindow's rights part; the window itself
// is whatever runner the caller installed (none: only the choice is recorded).
std::unique_ptr<vq::cQuery> openComponent(const ComponentOptions& options);

}  // namespace cli
