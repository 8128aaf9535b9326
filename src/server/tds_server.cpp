/*
 * Owns the listening socket and the one shared database, and gives each accepted TCP client its
 * own Session on its own thread. The constructor checks the options, opens the database, binds and
 * listens, and makes a non-blocking wake pipe. run() then polls the listening socket and the pipe,
 * reaping finished sessions on each pass, until stop() sets the flag and writes to the pipe. Every
 * session uses the SharedDatabase and SessionSettings held in State, so run() joins all session
 * threads before it closes the database.
 */
#include "server/tds_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "server/shared_database.h"
#include "server/tds_session.h"

namespace server {

// Keeps what follows the last '/', then cuts at the last '.' unless that dot is the first
// character: "/data/demo.db" gives "demo", ".hidden" stays ".hidden", and an empty result falls
// back to a fixed default.
std::string databaseName(const std::string& file) {
  std::string name = file;
  size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  return name.empty() ? "velquist" : name;
}

struct Server::State {
  ServeOptions options;
  SessionSettings settings;
  std::unique_ptr<SharedDatabase> database;
  int listenFd = -1;
  int wakeRead = -1, wakeWrite = -1;
  int port = 0;
  std::atomic<bool> stopping{false};

  // The thread runs Session::run through a raw pointer, so an entry leaves the list only after its
  // thread has been joined.
  struct Running {
    std::unique_ptr<Session> session;
    std::thread thread;
  };
  std::mutex sessionsMutex;
  std::list<Running> sessions;
  int nextId = 51;  // session numbers as the server gives them to user connections

  void log(const std::string& line) const {
    if (options.log) options.log(line);
  }

  // Joins and removes the sessions whose run() has ended. Session::run sets finished last, so the
  // join only waits for that thread to unwind.
  void reapFinished() {
    std::lock_guard<std::mutex> lock(sessionsMutex);
    for (auto it = sessions.begin(); it != sessions.end();) {
      if (it->session->finished()) {
        it->thread.join();
        it = sessions.erase(it);
      } else {
        ++it;
      }
    }
  }
};

Server::Server(ServeOptions options) : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.options = std::move(options);
  if (s.options.password.empty())
    throw std::runtime_error("no password for the login: set VELQUIST_SERVE_PASSWORD");
  if (s.options.user.empty()) throw std::runtime_error("the login name is empty");

  in_addr address{};
  if (inet_pton(AF_INET, s.options.listen.c_str(), &address) != 1)
    throw std::runtime_error("not an IPv4 address to listen on: " + s.options.listen);
  const bool loopback = (ntohl(address.s_addr) >> 24) == 127;
  if (!loopback && !s.options.allowRemote)
    throw std::runtime_error("refusing to listen on " + s.options.listen +
                             ": this test endpoint has no encryption and serves loopback only "
                             "(--allow-remote listens elsewhere all the same)");

  s.database = std::make_unique<SharedDatabase>(db::openSqlite(s.options.db));
  s.settings.user = s.options.user;
  s.settings.password = s.options.password;
  s.settings.database = databaseName(s.options.db);
  s.settings.readTimeoutSeconds = s.options.readTimeoutSeconds;
  s.settings.log = s.options.log;

  s.listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s.listenFd < 0) throw std::runtime_error(std::string("cannot open a socket: ") + std::strerror(errno));
  int one = 1;
  ::setsockopt(s.listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr = address;
  sa.sin_port = htons(static_cast<uint16_t>(s.options.port));
  if (::bind(s.listenFd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(s.listenFd, 64) != 0) {
    std::string why = std::strerror(errno);
    ::close(s.listenFd);
    throw std::runtime_error("cannot listen on " + s.options.listen + ":" + std::to_string(s.options.port) + ": " + why);
  }
  // Reads back the bound address, so that a port option of 0 yields the port the kernel chose.
  socklen_t len = sizeof sa;
  ::getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&sa), &len);
  s.port = ntohs(sa.sin_port);

  // stop() writes one byte here to wake poll at once. Nothing reads the byte, so the pipe stays
  // readable and the loop ends on the stopping flag.
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe");
  s.wakeRead = pipeFds[0];
  s.wakeWrite = pipeFds[1];
}

Server::~Server() {
  State& s = *state_;
  if (s.listenFd >= 0) ::close(s.listenFd);
  if (s.wakeRead >= 0) ::close(s.wakeRead);
  if (s.wakeWrite >= 0) ::close(s.wakeWrite);
}

int Server::port() const { return state_->port; }

void Server::stop() {
  state_->stopping = true;
  char c = 1;
  // Only write(2) here: stop() may run in a signal handler.
  [[maybe_unused]] ssize_t n = ::write(state_->wakeWrite, &c, 1);
}

void Server::run() {
  State& s = *state_;
  s.log("listening on " + s.options.listen + ":" + std::to_string(s.port) + " (database " + s.settings.database +
        ", login " + s.options.user + ")");
  while (!s.stopping) {
    pollfd p[2] = {{s.listenFd, POLLIN, 0}, {s.wakeRead, POLLIN, 0}};
    // The one-second timeout lets finished sessions be reaped even when no client connects.
    int n = ::poll(p, 2, 1000);
    s.reapFinished();
    if (n < 0 && errno != EINTR) break;
    if (n <= 0 || s.stopping) continue;
    if (!(p[0].revents & POLLIN)) continue;
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    int fd = ::accept4(s.listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
    if (fd < 0) continue;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    std::string peerName = std::string(text) + ":" + std::to_string(ntohs(peer.sin_port));
    std::lock_guard<std::mutex> lock(s.sessionsMutex);
    // Ids run from 51 to 32000 and then start again at 51. The id goes into every reply packet
    // header and names the session to the database for cancel and cleanup.
    int id = s.nextId++;
    if (s.nextId > 32000) s.nextId = 51;
    auto session = std::make_unique<Session>(fd, id, peerName, *s.database, s.settings);
    Session* raw = session.get();
    s.log("session " + std::to_string(id) + " (" + peerName + "): connected");
    s.sessions.push_back({std::move(session), std::thread([raw] { raw->run(); })});
  }
  // Shutdown: no new clients; each session's socket is closed under it and its statement
  // cancelled; the tables they left are dropped as they end; then the database closes.
  ::close(s.listenFd);
  s.listenFd = -1;
  {
    std::lock_guard<std::mutex> lock(s.sessionsMutex);
    // Under the lock, each session has its statement cancelled and its socket shut down, so a
    // blocked read returns. The joins follow outside the lock.
    for (auto& r : s.sessions) r.session->shutdown();
  }
  for (auto& r : s.sessions) r.thread.join();
  s.sessions.clear();
  // The database is closed only after every session thread has joined, because each session's end
  // still calls into it.
  s.database->close();
  s.log("stopped");
}

}  // namespace server
