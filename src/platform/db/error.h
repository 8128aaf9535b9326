#pragma once
#include <stdexcept>
#include <string>

namespace db {

// A failure reported by the database layer: what the server (or the embedded backend acting
// as it) said, with its native error number. Statement-translation errors name the token and
// its position; a command time-out says so.
class DatabaseError : public std::runtime_error {
 public:
  DatabaseError(int number, const std::string& description, std::string sqlState = {})
      : std::runtime_error(description), number_(number), sqlState_(std::move(sqlState)) {}
  int number() const { return number_; }
  std::string description() const { return what(); }
  // The five-character SQLSTATE a server connection's driver reported; empty for the
  // embedded backend and for the backends' own conditions.
  const std::string& sqlState() const { return sqlState_; }

 private:
  int number_;
  std::string sqlState_;
};

// Native error numbers the backends use for their own conditions.
namespace errors {
constexpr int kTranslation = 102;       // the statement uses a construct the backend does not know
constexpr int kTimeout = -2147217871;   // command time-out expired
constexpr int kNoProcedure = 2812;      // no stored procedure of that name
constexpr int kObjectExists = 2714;     // a table of that name exists already
constexpr int kNoField = 3265;          // no field of that name or ordinal in the recordset
constexpr int kClosed = 3704;           // operation on a closed object
constexpr int kCursor = 3219;           // operation not allowed for this cursor
constexpr int kOpen = -1;               // the database file cannot be opened
constexpr int kCancelled = 3712;        // the statement was cancelled (Connection::cancel)
constexpr int kBusy = 3705;             // a statement of another thread is running on the connection
constexpr int kConnect = -3;            // the server connection cannot be made
}  // namespace errors

// No field (or parameter) of that name or ordinal.
[[noreturn]] inline void throwNoField(const std::string& nameOrOrdinal) {
  throw DatabaseError(errors::kNoField,
                      "Item cannot be found in the collection corresponding to the requested name or ordinal: " +
                          nameOrOrdinal);
}

}  // namespace db
