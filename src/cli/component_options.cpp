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
  query->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(o.db)));
  query->RptType(o.type);
  query->IsLeague(o.league);
  query->JudgeMathod(!o.noJudgeMathod);
  query->Para(o.para);
  query->showWindow(static_cast<std::int16_t>(o.edition), o.user);
  return query;
}

}  // namespace cli
