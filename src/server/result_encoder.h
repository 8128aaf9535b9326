#pragma once
// A result set of the embedded backend as COLMETADATA and ROW tokens. Each column gets the
// server's type for what it holds: the declared type of a table column (int, bigint, bit,
// float, decimal/numeric, money, char/varchar in the host collation, nvarchar, datetime), and
// for a computed column the narrowest type that holds every value of the result.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/value.h"
#include "server/tds_wire.h"

namespace server {

struct ResultSet {
  std::vector<std::string> names;
  std::vector<std::string> declared;  // declared type per column; empty for computed columns
  std::vector<std::vector<db::Value>> rows;
};

// The type a column is sent as.
TypeInfo columnType(const ResultSet& result, size_t column);

// COLMETADATA, then one ROW per row.
void writeResultSet(Writer& w, const ResultSet& result);

// A result value the column types cannot carry: the result ends with an error, the connection
// goes on (unlike a WireError from the socket, which ends the connection).
class ValueNotSent : public WireError {
 public:
  using WireError::WireError;
};

// A result set written as the statement produces it. The first rows are held until the column
// types are known from them; a result no longer than that is typed from all its rows, exactly as
// writeResultSet types it. For a longer result the types come from the rows held, with room
// left for what may follow (computed text as nvarchar(4000), computed whole numbers as float);
// COLMETADATA and the held rows are then written and every further row is encoded as it comes,
// ready for the caller to send while the statement goes on. A later value the types cannot hold
// (a longer text, a fraction in a declared int column, a number past its width) throws
// ValueNotSent and leaves nothing of its row written, so the caller can end the result with an
// error after the rows that went.
class ResultStream {
 public:
  static constexpr size_t kTypingRows = 10000;

  ResultStream(Writer& out, std::vector<std::string> names, std::vector<std::string> declared,
               size_t typingRows = kTypingRows);
  // The current row of a recordset with as many fields as there are names.
  void add(const db::Recordset& rs);
  void add(const std::vector<db::Value>& row);
  // Writes what is still held. Throws ValueNotSent where writeResultSet throws, having written
  // nothing.
  void finish();
  long long rows() const { return rows_; }

 private:
  void start(bool streamed);
  template <typename Field>
  void encodeRow(Field&& field);

  Writer& out_;
  ResultSet held_;
  size_t typingRows_;
  bool started_ = false;
  std::vector<TypeInfo> types_;
  long long rows_ = 0;
};

}  // namespace server
