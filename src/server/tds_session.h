#pragma once
// One client connection of the loopback endpoint, from PRELOGIN to disconnect: the login
// checked against the one SQL login, then SQL batches, RPC calls of stored procedures and
// attention (cancel) messages, answered with the tokens a SQL Server client reads. A malformed
// request closes this connection with an error message; it never touches the others.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "server/shared_database.h"
#include "server/tds_wire.h"

namespace server {

struct SessionSettings {
  std::string user;
  std::string password;
  std::string database;  // the name clients use for the database
  int readTimeoutSeconds = 10;
  std::function<void(const std::string&)> log;
};

class Session {
 public:
  // Takes ownership of the connected socket `fd`.
  Session(int fd, int id, std::string peer, SharedDatabase& database, const SessionSettings& settings);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Serves the client until it disconnects, breaks the protocol or shutdown() is called.
  void run();
  // Ends run() from another thread: the socket is shut down and a running statement cancelled.
  void shutdown();
  bool finished() const { return finished_.load(); }

 private:
  struct Message;
  bool readMessage(Message& message, bool waitForever);
  void readExactly(char* buffer, size_t n, bool waitForever, bool& closed);
  // Sends `data` as a whole message: after the packets a streamed reply left waiting, the
  // data's packets, the last one marked end-of-message.
  void send(uint8_t type, const std::string& data);
  // Packets of `data` (whole bodies unless `last`) queued behind those waiting.
  void queuePackets(uint8_t type, std::string_view data, bool last);
  // Sends what waits: all of it (`wait`), or as much as the socket takes without waiting.
  void sendPending(bool wait);
  // Lets a reply's rows go out as they are written: whole packets, sent while the statement
  // still runs, so that the client reads them meanwhile.
  void stream(Writer& out);
  // After a request: the reply written so far (at token boundaries), then its end.
  void finishReply(Writer& out);

  void prelogin(const std::string& data);
  bool login(const std::string& data);
  void sqlBatch(const std::string& data);
  void rpc(const std::string& data);
  void transaction(const std::string& data);

  void protocolError(const std::string& what);
  void log(const std::string& line) const;

  int fd_;
  int id_;
  std::string peer_;
  SharedDatabase& database_;
  const SessionSettings& settings_;
  int packetSize_ = 4096;
  uint8_t packetNumber_ = 1;
  bool noCount_ = false;
  uint8_t requestType_ = 0x12;  // of the message being answered, for the log
  std::atomic<bool> attention_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> stopping_{false};
  std::string strayPacket_;  // what arrived instead of an attention while a request ran
  std::string pending_;      // packets of a streamed reply the socket has not taken yet
  size_t pendingSent_ = 0;   // of pending_, the bytes already sent

  friend class AttentionWatch;
};

}  // namespace server
