/*
 * Runs each statement and writes its rows as TSV, with a blank line between result sets; with
 * --translate it only prints each statement's native text.
 */
#include <ostream>

#include "cli/commands.h"
#include "cli/tsv.h"
#include "platform/db/connection.h"

namespace cli {

int runSql(const SqlOptions& options, std::ostream& out, std::ostream& err) {
  auto conn = openDatabase(options.db, options.odbc, options.odbcPasswordFile, options.commandTimeout);
  bool first = true;
  for (const std::string& statement : options.statements) {
    if (options.translate) {
      out << conn->nativeText(statement) << '\n';
      continue;
    }
    auto rs = conn->open(statement, db::CursorType::ForwardOnly);
    // Statements without an open result print nothing and add no separator.
    if (!rs->isOpen()) continue;
    if (!first) out << '\n';
    first = false;
    writeTsv(*rs, out);
  }
  out.flush();
  return 0;
}

}  // namespace cli
