/*
 * Small helpers the rest of the component leans on: quoting and trimming texts for SQL, tests for
 * tables and columns, the size count from GetSizeCount and the removal of the query dialog's
 * selection tables. Except ColumnExists, which takes its connection as an argument, all of them
 * use the first connection of this thread's QueryState.
 */
#include "component/database_routines.h"

#include "component/query_state.h"

namespace vq {

// Example: O'Brien becomes O''Brien; the caller still writes the surrounding apostrophes.
std::string quoted(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out;
}

std::string trimmed(const std::string& value) {
  // Only spaces count as blanks, so tabs and line breaks stay; a text of spaces alone gives an
  // empty text.
  size_t b = value.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  size_t e = value.find_last_not_of(' ');
  return value.substr(b, e - b + 1);
}

bool TableExists(const std::string& name) {
  auto rs = state().conn().open("SELECT [name] FROM sysobjects WHERE Xtype='U' and [name]='" + quoted(name) + "' ");
  return rs->isOpen() && !rs->eof();
}

void DropTable(const std::string& name) { state().conn().execute("EXEC p_DropTable " + name); }

bool ColumnExists(db::Connection& connection, const std::string& table, const std::string& column) {
  auto rs = connection.open("SP_COLUMNS @Table_Name='" + quoted(table) + "',@Column_Name='" + quoted(column) + "' ");
  return rs->isOpen() && !rs->eof();
}

std::int16_t SizeColumnCount(std::int16_t posted) {
  db::Command cmd(state().conn(), "GetSizeCount");
  // @SizeCount goes in as 0 in both directions; the procedure's value is read back only after
  // execute.
  cmd.set("@SizeCount", db::Value::integer(0), db::ParameterDirection::InputOutput);
  cmd.set("@Posted", db::Value::integer(posted));
  cmd.execute();
  return static_cast<std::int16_t>(cmd.get("@SizeCount").toInt());
}

void DropSelectionTables() {
  QueryState& s = state();
  for (const std::string* name : {&s.SelCustTable, &s.SelCustTable2, &s.SelWareTable, &s.SelWareTable2,
                                  &s.SelGoodsTable, &s.SelSupplyTable, &s.SelCompanyTable}) {
    try {
      // Names never set are skipped, and the existence test avoids a DROP on a table that is
      // already gone.
      if (!name->empty() && TableExists(*name)) s.conn().execute("DROP TABLE " + *name);
    } catch (...) {
      // Every failure is passed over: the next table is dropped all the same.
    }
  }
}

}  // namespace vq
