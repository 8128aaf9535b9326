/*
 * Serialises the use of one database connection among sessions and records which session created
 * each `##` table. acquire and release, guarded by mutex_ and the free_ condition, make holder_
 * the single user of the connection, and run in the header wraps them around the work. cancel
 * interrupts only the holder's statement. sessionEnded drops a departed session's tables through
 * run. close waits for any holder, then closes the connection.
 */
#include "server/shared_database.h"

#include <chrono>
#include <vector>

#include "platform/db/backend_details.h"
#include "platform/db/error.h"

namespace server {
namespace {

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

SharedDatabase::SharedDatabase(std::unique_ptr<db::Connection> connection) : connection_(std::move(connection)) {
  // Clients bound their own statements (a time-out is the client's attention message).
  connection_->setCommandTimeout(0);
}

SharedDatabase::~SharedDatabase() { close(); }

bool SharedDatabase::acquire(int session, const std::atomic<bool>& abandon) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Polled, so that a client's cancel also ends a wait behind another client's statement.
  while (holder_ != 0) {
    if (abandon.load()) return false;
    free_.wait_for(lock, std::chrono::milliseconds(20));
  }
  // Once close has reset the connection, acquire refuses as well as on abandon.
  if (abandon.load() || !connection_) return false;
  holder_ = session;
  return true;
}

void SharedDatabase::release() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // holder_ is cleared under the lock, and one waiter is woken after the lock is released.
    holder_ = 0;
  }
  free_.notify_one();
}

void SharedDatabase::cancel(int session) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (holder_ != session || !connection_) return;
  // Only connections that implement StatementControl can be interrupted; for others cancel does
  // nothing. The lock keeps holder_ from changing during the check.
  if (auto* control = dynamic_cast<db::StatementControl*>(connection_.get())) control->interrupt();
}

void SharedDatabase::tableMade(int session, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Names are keyed lower-cased, so '##T' and '##t' are one table. A later maker replaces the
  // earlier session.
  globalTables_[lower(name)] = session;
}

void SharedDatabase::tableDropped(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  globalTables_.erase(lower(name));
}

void SharedDatabase::sessionEnded(int session) {
  std::vector<std::string> names;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Names are collected under the lock and dropped after it, because run takes the same mutex in
    // acquire.
    for (auto it = globalTables_.begin(); it != globalTables_.end();) {
      if (it->second == session) {
        names.push_back(it->first);
        it = globalTables_.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (names.empty()) return;
  // This flag never turns true, so the drop waits for the connection however long that takes.
  std::atomic<bool> never{false};
  run(session, never, [&](db::Connection& c) {
    for (const std::string& name : names) {
      std::vector<db::Parameter> params{{"@TableName", db::Value::text(name), db::ParameterDirection::Input}};
      // A table another client dropped already is no failure of this disconnect.
      try {
        c.callProcedure("p_DropTable", params);
      } catch (const db::DatabaseError&) {
      }
    }
  });
}

void SharedDatabase::close() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (holder_ != 0) free_.wait_for(lock, std::chrono::milliseconds(20));
  if (connection_) connection_->close();
  connection_.reset();
}

}  // namespace server
