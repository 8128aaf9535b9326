#pragma once
// The host procedures the embedded backend answers, with the parameters a client sees in the
// server's catalogue (sp_sproc_columns): what a driver asks before it binds a procedure call's
// parameters, and what names parameters passed by position take.
#include <string>
#include <string_view>
#include <vector>

#include "server/result_encoder.h"

namespace server {

struct ProcedureParameter {
  const char* name;      // with its '@'
  const char* typeName;  // as the server declares it
  int dataType;          // ODBC SQL type (SQL_SMALLINT 5, SQL_INTEGER 4, SQL_VARCHAR 12)
  int length;            // bytes
  bool output;           // an OUTPUT parameter (input and output, as the server declares them)
};

struct ProcedureSignature {
  const char* name;
  std::vector<ProcedureParameter> parameters;
};

// The procedure of that name (without owner or brackets, compared without case), or nullptr.
const ProcedureSignature* findProcedure(std::string_view name);

// sp_sproc_columns: one row per parameter (and the return value) of each procedure whose name
// matches `procedurePattern` and whose parameters match `columnPattern` (empty: all). Patterns
// are LIKE patterns with '\' as escape character.
ResultSet procedureColumns(std::string_view procedurePattern, std::string_view columnPattern);

}  // namespace server
