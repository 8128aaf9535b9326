#pragma once
// What both backends answer for an object that is closed: the error, and the recordset a
// statement without a result gives.
#include "platform/db/connection.h"
#include "platform/db/error.h"

namespace db {

[[noreturn]] inline void throwClosed() {
  throw DatabaseError(errors::kClosed, "Operation is not allowed when the object is closed.");
}

// The recordset of a statement that returns no rows: closed, and every read of it an error.
class ClosedRecordset final : public Recordset {
 public:
  bool isOpen() const override { return false; }
  bool eof() const override { return true; }
  void moveNext() override { throwClosed(); }
  void moveFirst() override { throwClosed(); }
  long long recordCount() override { throwClosed(); }
  int fieldCount() const override { return 0; }
  const std::string& fieldName(int) const override { throwClosed(); }
  const Value& field(int) const override { throwClosed(); }
  void close() override {}
};

}  // namespace db
