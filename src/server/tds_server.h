#pragma once
// The loopback TDS endpoint (`velquist serve`): answers the tabular data stream of a SQL Server
// client in front of the embedded database, so that the production driver stack (unixODBC and
// FreeTDS) and any other TDS client can run the component's statements on a demo database.
// A test and demo endpoint, not a production server: no encryption, one SQL login, statements
// of all clients run one at a time on one connection of the embedded backend (so a `##` table
// one client makes is visible to the others, as on the server, and goes when its maker leaves).
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace server {

struct ServeOptions {
  std::string db;                        // database file of the embedded backend
  int port = 1433;                       // 0: any free port (see Server::port)
  std::string listen = "127.0.0.1";      // IPv4 address to listen on
  bool allowRemote = false;              // needed for an address outside 127.0.0.0/8
  std::string user = "sa";               // the one SQL login
  std::string password;                  // its password; never written anywhere
  int readTimeoutSeconds = 10;           // a request that stalls this long mid-message is malformed
  std::function<void(const std::string&)> log;  // one line per event; may be empty
};

class Server {
 public:
  // Opens the database and binds the listening socket. Throws std::runtime_error naming what
  // is wrong: an empty password, an address outside loopback without allowRemote, a port in use,
  // a missing or foreign database file.
  explicit Server(ServeOptions options);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // The port the endpoint listens on (the chosen one when the options said 0).
  int port() const;
  // Serves clients until stop(); then closes every client connection, drops the `##` tables
  // the clients left and closes the database.
  void run();
  // Ends run() from any thread; safe in a signal handler.
  void stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The database name a client sees for a file: its name without folder and extension.
std::string databaseName(const std::string& file);

}  // namespace server
