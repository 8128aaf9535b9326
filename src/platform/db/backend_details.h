#pragma once
// What a server standing in front of a backend needs beyond the connection API: the declared
// type of each result column, the row count of the last change, and stopping a running
// statement from another thread. The embedded backend's recordsets and connections offer
// these; a caller asks for them with dynamic_cast and does without where they are missing.
#include <string>

namespace db {

// A recordset that knows the declared types of its columns.
class DeclaredColumnTypes {
 public:
  virtual ~DeclaredColumnTypes() = default;
  // The declared type of a field read straight from a table column ("varchar(20)", "money"),
  // or empty text for a computed field.
  virtual std::string declaredType(int index) const = 0;
};

// A connection that counts changed rows and can be interrupted.
class StatementControl {
 public:
  virtual ~StatementControl() = default;
  // Rows the last INSERT, UPDATE or DELETE changed; -1 when unknown.
  virtual long long rowsAffected() const = 0;
  // Stops the statement running on the connection (from any thread): it fails with an error.
  // Without a running statement nothing happens.
  virtual void interrupt() = 0;
};

}  // namespace db
