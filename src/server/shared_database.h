#pragma once
// The one embedded-database connection that every client session of the endpoint uses, one
// statement run at a time. Sharing it is what makes a `##` table visible to every session, as
// the server's global temporary tables are; the sessions that made them are remembered so that
// their tables go when they disconnect.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/db/connection.h"

namespace server {

class SharedDatabase {
 public:
  explicit SharedDatabase(std::unique_ptr<db::Connection> connection);
  ~SharedDatabase();

  // Waits for the connection, then runs work(connection) as session `session`. Returns false
  // without running it when `abandon` turns true while waiting (the client cancelled).
  template <class Work>
  bool run(int session, const std::atomic<bool>& abandon, Work&& work) {
    if (!acquire(session, abandon)) return false;
    struct Release {
      SharedDatabase* self;
      ~Release() { self->release(); }
    } release{this};
    work(*connection_);
    return true;
  }

  // Interrupts the statement of `session` when it is the one running; otherwise nothing.
  void cancel(int session);

  // A `##` table a statement of `session` made or dropped.
  void tableMade(int session, const std::string& name);
  void tableDropped(const std::string& name);
  // Drops the `##` tables `session` made (it has disconnected).
  void sessionEnded(int session);

  void close();

 private:
  bool acquire(int session, const std::atomic<bool>& abandon);
  void release();

  std::unique_ptr<db::Connection> connection_;
  std::mutex mutex_;
  std::condition_variable free_;
  int holder_ = 0;  // the session running a statement; 0: none
  std::map<std::string, int> globalTables_;  // lower-cased name → session that made it
};

}  // namespace server
