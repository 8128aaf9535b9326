#pragma once
// `velquist serve` run as a child process for the endpoint's tests, and the clients that talk
// to it: Debian's pytds (tests/server/tds_client.py), FreeTDS's tsql, and a raw socket for
// requests no well-behaved client sends.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

constexpr const char* kServeUser = "tester";
constexpr const char* kServePassword = "Pw-4-serve-tests";

class ServeProcess {
 public:
  // Starts `velquist serve --db FILE --port 0 --user tester` (plus `extra` arguments) with the
  // test password in VELQUIST_SERVE_PASSWORD, and waits for its "listening" line.
  explicit ServeProcess(const std::string& db, const std::vector<std::string>& extra = {});
  // Stops the server with SIGTERM if it still runs.
  ~ServeProcess();

  int port() const { return port_; }
  // The database name clients log in to.
  const std::string& database() const { return database_; }
  // Sends SIGTERM and waits: the exit status (-1 when it had to be killed).
  int terminate();
  // What the server logged so far.
  std::string log() const;

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string database_;
  std::string logFile_;
};

struct CommandResult {
  int status = -1;
  std::string out;
};
// Runs a shell command; its standard output and exit status.
CommandResult runCommand(const std::string& command);

// tests/server/tds_client.py with the test login: `mode` and its arguments (each shell-quoted).
CommandResult pytds(const ServeProcess& server, const std::vector<std::string>& arguments,
                    const std::string& password = kServePassword);

// A TCP connection to the endpoint that sends whatever bytes a test gives it.
class RawClient {
 public:
  explicit RawClient(int port);
  ~RawClient();
  void sendBytes(const std::string& bytes);
  // One packet (header written here) of `type`; `length` overrides the header's length field.
  void sendPacket(unsigned char type, const std::string& payload, int length = -1);
  // Stops sending (the server sees the end of the stream) but keeps reading.
  void finishSending();
  // The payload of the next reply message (its packets up to end-of-message); empty when the
  // server closed the connection first. Waits at most `seconds`.
  std::string readReply(double seconds = 5);
  // True when the server closes the connection within `seconds`.
  bool closedByServer(double seconds = 5);
  // PRELOGIN and LOGIN7 with the test login; true when the login was acknowledged.
  bool logIn(const std::string& database, const std::string& password = kServePassword);

 private:
  int fd_ = -1;
};

// The payloads of well-formed PRELOGIN and LOGIN7 messages and an SQL batch.
std::string preloginPayload();
std::string login7Payload(const std::string& user, const std::string& password, const std::string& database);
std::string sqlBatchPayload(const std::string& sql);
// UTF-16LE of ASCII or UTF-8 text, as the protocol carries names and messages.
std::string utf16(const std::string& utf8);

}  // namespace testing_support
