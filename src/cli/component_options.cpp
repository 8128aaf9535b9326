#include "cli/component_options.h"

#include "component/query_state.h"

namespace cli {

void addComponentFlags(CLI::App& command, ComponentOptions& o) {
  command.add_option("--db", o.db, "Database file of the embedded backend")->required();
  command.add_option("--type", o.type, "Report type (1 order report, 27 payments, …)")
      ->required()
      ->check(CLI::Range(-32768, 32767));
  command.add_option("--user", o.user, "User number as the host passes it (untrimmed)");
  command.add_option("--edition", o.edition, "Product edition (0 futures ordering, 1 standard)")
      ->check(CLI::Range(0, 32767));
  command.add_flag("--league", o.league, "Franchise mode");
  command.add_option("--para", o.para, "The host's free parameter (\"pos\" limits the date pickers)");
  command.add_flag("--no-judge-mathod", o.noJudgeMathod, "No operating-mode filter on the shop list");
  addCommandTimeoutFlag(command, o.commandTimeout);
}

void addCommandTimeoutFlag(CLI::App& command, int& seconds) {
  command.add_option("--command-timeout", seconds, "Seconds any statement may run before it fails (0 = no limit)")
      ->check(CLI::Range(0, 2147483));
}

namespace {

// A connection whose command time-out the caller fixed: the component's own changes of it
// (the report run raises it for its long statement) are ignored.
class FixedTimeoutConnection final : public db::Connection {
 public:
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
  void setCommandTimeout(int) override {}
  bool isOpen() const override { return inner_->isOpen(); }
  void close() override { inner_->close(); }

 private:
  std::unique_ptr<db::Connection> inner_;
};

}  // namespace

std::shared_ptr<db::Connection> openDatabase(const std::string& file, int commandTimeout) {
  auto conn = db::openSqlite(file);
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
  query->SetConn(openDatabase(o.db, o.commandTimeout));
  query->RptType(o.type);
  query->IsLeague(o.league);
  query->JudgeMathod(!o.noJudgeMathod);
  query->Para(o.para);
  query->showWindow(static_cast<std::int16_t>(o.edition), o.user);
  return query;
}

}  // namespace cli
