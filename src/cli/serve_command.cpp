/*
 * Runs the server until SIGTERM or SIGINT stops it, taking the login's password from the
 * environment. The file-level `running` pointer connects the signal handler to the server.
 */
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <ostream>

#include "cli/commands.h"
#include "server/tds_server.h"

namespace cli {
namespace {

// Non-null only while run() executes, so a signal outside that window does nothing.
server::Server* running = nullptr;

extern "C" void stopServing(int) {
  if (running) running->stop();
}

}  // namespace

int runServe(const ServeOptions& options, std::ostream& out, std::ostream& err) {
  const char* password = std::getenv("VELQUIST_SERVE_PASSWORD");
  // An empty password counts as missing and exits with 2.
  if (!password || !*password) {
    err << "velquist: serve needs the login's password in VELQUIST_SERVE_PASSWORD\n";
    return 2;
  }
  server::ServeOptions o;
  o.db = options.db;
  o.port = options.port;
  o.listen = options.listen;
  o.allowRemote = options.allowRemote;
  o.user = options.user;
  o.password = password;
  std::mutex logMutex;
  o.log = [&](const std::string& line) {
    // The lock keeps lines from concurrent log calls from interleaving.
    std::lock_guard<std::mutex> lock(logMutex);
    err << "velquist serve: " << line << std::endl;
  };
  server::Server s(o);
  running = &s;
  struct sigaction action {};
  action.sa_handler = stopServing;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  s.run();
  // Cleared before the default handlers return, so a late signal finds no server.
  running = nullptr;
  signal(SIGTERM, SIG_DFL);
  signal(SIGINT, SIG_DFL);
  out.flush();
  return 0;
}

}  // namespace cli
