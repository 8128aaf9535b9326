#pragma once
// The flags every subcommand that opens the component accepts, and opening it the way a host
// does: create cQuery, SetConn, RptType, the switches, then showWindow.
#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

#include "component/cquery.h"

namespace cli {

struct ComponentOptions {
  std::string db;
  int type = 0;
  std::string user;
  int edition = 1;
  bool league = false;
  std::string para;
  bool noJudgeMathod = false;
};

// Adds --db, --type, --user, --edition, --league, --para and --no-judge-mathod.
void addComponentFlags(CLI::App& command, ComponentOptions& options);

// Adds the dialog actions --set, --pick, --fields, --click (their order is read from the
// command line itself) and --answer.
void addDialogActionFlags(CLI::App& command, std::vector<std::string>& sink, std::string& answer);

// Creates the component on the database and runs showWindow's rights part; the window itself
// is whatever runner the caller installed (none: only the choice is recorded).
std::unique_ptr<vq::cQuery> openComponent(const ComponentOptions& options);

}  // namespace cli
