#pragma once
// What a request asks the database to do, and the reply tokens it gets: a SQL batch split into
// its statements, each answered with its result set or row count; RPC calls of stored
// procedures with named input and output parameters, answered with RETURNVALUE, RETURNSTATUS
// and DONEPROC. A failing statement ends its batch with an ERROR token carrying the backend's
// message; an attention (cancel) ends it at once.
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"
#include "server/result_encoder.h"
#include "server/shared_database.h"
#include "server/tds_tokens.h"
#include "server/tds_wire.h"

namespace server {

struct RpcParameter {
  std::string name;  // with its '@'; empty when passed by position
  uint8_t status = 0;  // 0x01: passed by reference (an output parameter)
  TypeInfo type;
  db::Value value;
};

struct RpcCall {
  std::string procedure;
  uint16_t procedureId = 0;  // a numbered system procedure (sp_executesql …) instead of a name
  std::vector<RpcParameter> parameters;
};

// The calls of an RPC message after its ALL_HEADERS. Throws WireError when malformed.
std::vector<RpcCall> readRpcCalls(Reader& r);

// The statements of a batch: split at semicolons outside literals, bracketed or quoted names
// and comments; blank statements left out.
std::vector<std::string> splitBatch(std::string_view sql);

class BatchRunner {
 public:
  BatchRunner(SharedDatabase& database, int session, const std::atomic<bool>& attention, bool& noCount,
              const std::string& databaseName)
      : database_(database), session_(session), attention_(attention), noCount_(noCount), databaseName_(databaseName) {}

  void runBatch(const std::string& sql, Writer& out);
  void runCalls(const std::vector<RpcCall>& calls, Writer& out);

 private:
  // Writes the statement's tokens ending in a DONE-kind token with the MORE bit; false when
  // the batch stops here (an error or an attention).
  bool runStatement(const std::string& statement, Writer& out, uint8_t doneKind);
  bool runCall(const RpcCall& call, Writer& out);
  // A result set and its DONE-kind token (with MORE); false when a value cannot be sent.
  bool writeResult(const ResultSet& result, Writer& out, uint8_t doneKind);
  void noteGlobalTables(const std::string& statement);
  // The statement with the server's own values in place of @@VERSION, @@SPID, DB_NAME(),
  // SERVERPROPERTY, DATABASEPROPERTYEX and COLLATIONPROPERTY, which the backend does not know.
  std::string withServerValues(const std::string& statement) const;
  bool waitFor(const std::string& statement, Writer& out, uint8_t doneKind);
  void markDone(Writer& out) { lastDone_ = out.offset() + 1; }
  // The last DONE token ends the reply: its MORE bit goes. It is never among the bytes already
  // sent, which end inside a result.
  void clearMore(Writer& out) {
    char& status = out.bytes()[lastDone_ - out.sent()];
    status = static_cast<char>(status & ~done::kMore);
  }

  SharedDatabase& database_;
  int session_;
  const std::atomic<bool>& attention_;
  bool& noCount_;
  const std::string& databaseName_;
  size_t lastDone_ = 0;  // offset (Writer::offset) of the status of the last DONE token written; 0: none
};

}  // namespace server
