/*
 * Test support for the server endpoint. It forks the server binary as a child, reads the chosen
 * port from the child's log, and stops it with SIGTERM, falling back to SIGKILL. It also runs
 * shell commands, including a Python TDS client aimed at that server. RawClient is a loopback TCP
 * socket that frames TDS packets with an 8-byte header and reads replies packet by packet until
 * the end-of-message bit. The free functions build the PRELOGIN, LOGIN7 and SQL batch payloads it
 * sends, and port() is only meaningful once the constructor has returned.
 */
#include "server/serve_process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "server/tds_server.h"
#include "server/tds_wire.h"

namespace testing_support {
namespace {

// Wraps the text in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

ServeProcess::ServeProcess(const std::string& db, const std::vector<std::string>& extra) {
  static int counter = 0;
  // The pid plus a per-process counter keeps log names distinct across servers in one test and
  // across test processes running in parallel.
  logFile_ = ::testing::TempDir() + "velquist-serve-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".log";
  database_ = server::databaseName(db);
  // Port 0 lets the system pick a free port; the parent reads it back from the "listening" log
  // line.
  std::vector<std::string> args = {VELQUIST_BINARY, "serve", "--db", db, "--port", "0", "--user", kServeUser};
  args.insert(args.end(), extra.begin(), extra.end());
  pid_ = ::fork();
  if (pid_ == 0) {
    // In the child, stderr goes to the log file the parent polls, and stdout is discarded.
    int fd = ::open(logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 2);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::setenv("VELQUIST_SERVE_PASSWORD", kServePassword, 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  const std::regex listening(R"(listening on 127\.0\.0\.1:(\d+))");
  // Polls up to 300 times at 50 ms (about 15 s), stopping early once the port is found or the
  // child has exited.
  for (int i = 0; i < 300 && port_ == 0; ++i) {
    std::smatch m;
    std::string text = log();
    if (std::regex_search(text, m, listening)) port_ = std::stoi(m[1]);
    else std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int status;
    // A child that already exited is reaped here, and pid_ is set to -1 so terminate() later does
    // nothing.
    if (port_ == 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      break;
    }
  }
  if (port_ == 0) throw std::runtime_error("velquist serve did not start: " + log());
}

ServeProcess::~ServeProcess() {
  terminate();
  std::remove(logFile_.c_str());
}

int ServeProcess::terminate() {
  // Returns -1 when there is no live child, either because it was reaped or because startup
  // failed.
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // Allows up to 200 × 50 ms (about 10 s) for a clean exit before SIGKILL.
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      // Only a normal exit yields its code; death by a signal gives -1.
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return -1;
}

std::string ServeProcess::log() const {
  std::ifstream in(logFile_);
  std::stringstream s;
  // If the log file does not exist yet, nothing is read and the result is empty.
  s << in.rdbuf();
  return s.str();
}

CommandResult runCommand(const std::string& command) {
  CommandResult r;
  FILE* p = ::popen(command.c_str(), "r");
  // When popen fails, the result keeps status -1 and empty output.
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

CommandResult pytds(const ServeProcess& server, const std::vector<std::string>& arguments, const std::string& password) {
  std::string command = "VELQUIST_SERVE_PASSWORD=" + shellQuote(password) + " /usr/bin/python3 " +
                        shellQuote(std::string(VELQUIST_SOURCE_DIR) + "/tests/server/tds_client.py") + " " +
                        std::to_string(server.port()) + " " + kServeUser + " " + shellQuote(server.database());
  for (const auto& a : arguments) command += " " + shellQuote(a);
  // Merging stderr into stdout lets tests see the client's error text in out.
  return runCommand(command + " 2>&1");
}

// ---- raw client ----

RawClient::RawClient(int port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(port));
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) throw std::runtime_error("cannot connect");
}

RawClient::~RawClient() { ::close(fd_); }

void RawClient::sendBytes(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t k = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    // Stops quietly on error or a closed peer, and MSG_NOSIGNAL avoids SIGPIPE; tests observe the
    // effect through readReply or closedByServer.
    if (k <= 0) return;
    sent += static_cast<size_t>(k);
  }
}

void RawClient::sendPacket(unsigned char type, const std::string& payload, int length) {
  // The header length includes its own 8 bytes, so a 10-byte payload gives 18. A non-negative
  // length lets a test send a false value.
  size_t n = length >= 0 ? static_cast<size_t>(length) : payload.size() + 8;
  std::string h;
  h += static_cast<char>(type);
  // Status 0x01 marks end of message, so each call sends a complete one-packet message.
  h += '\x01';
  // The length is big-endian, so n = 300 is written as 0x01 then 0x2C.
  h += static_cast<char>(n >> 8 & 0xFF);
  h += static_cast<char>(n & 0xFF);
  h += std::string("\0\0\x01\0", 4);
  sendBytes(h + payload);
}

void RawClient::finishSending() { ::shutdown(fd_, SHUT_WR); }

namespace {

// Reads exactly n bytes before the deadline. It returns false on timeout, poll failure, a recv
// error or the peer closing.
bool readSome(int fd, char* buf, size_t n, double seconds) {
  size_t got = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  while (got < n) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    ssize_t k = ::recv(fd, buf + got, n - got, 0);
    if (k <= 0) return false;
    got += static_cast<size_t>(k);
  }
  return true;
}

}  // namespace

std::string RawClient::readReply(double seconds) {
  std::string payload;
  for (;;) {
    char h[8];
    if (!readSome(fd_, h, 8, seconds)) return payload;
    // The big-endian packet length from header bytes 2–3 counts the header itself.
    size_t n = static_cast<unsigned char>(h[2]) << 8 | static_cast<unsigned char>(h[3]);
    // A length under 8 cannot hold the header, so reading stops with what was gathered.
    if (n < 8) return payload;
    std::string body(n - 8, '\0');
    if (!readSome(fd_, body.data(), body.size(), seconds)) return payload;
    payload += body;
    // Without the end-of-message bit, the next packet's body is appended. Each read gets its own
    // full `seconds`.
    if (h[1] & 1) return payload;
  }
}

// Discards any data still arriving and reports true only when recv returns 0 or fails.
bool RawClient::closedByServer(double seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  char buf[512];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    ssize_t k = ::recv(fd_, buf, sizeof buf, 0);
    if (k <= 0) return true;
  }
}

bool RawClient::logIn(const std::string& database, const std::string& password) {
  sendPacket(0x12, preloginPayload());
  if (readReply().empty()) return false;
  sendPacket(0x10, login7Payload(kServeUser, password, database));
  std::string reply = readReply();
  // 0xAD is the LOGINACK token. The login also counts as failed if the reply carries "Login
  // failed" text.
  return reply.find('\xAD') != std::string::npos && reply.find(utf16("Login failed")) == std::string::npos;
}

std::string utf16(const std::string& utf8) { return server::utf8ToUtf16(utf8); }

std::string preloginPayload() {
  // VERSION (6 bytes) and ENCRYPTION (off), then the terminator.
  std::string p;
  // Each option entry is a token, a big-endian offset and a big-endian length. VERSION sits at
  // offset 11 (length 6) and ENCRYPTION at 17 (length 1), right after the 11-byte option table.
  p += std::string("\x00\x00\x0B\x00\x06", 5);
  p += std::string("\x01\x00\x11\x00\x01", 5);
  p += '\xFF';
  p += std::string("\x0B\x00\x00\x00\x00\x00", 6);
  p += '\x00';
  return p;
}

std::string login7Payload(const std::string& user, const std::string& password, const std::string& database) {
  server::Writer fixed;
  std::string pw = utf16(password);
  for (char& c : pw) {
    auto b = static_cast<unsigned char>(c);
    // LOGIN7 scrambles each password byte by swapping its nibbles and then XOR-ing with 0xA5, so
    // 0x50 becomes 0x05 ^ 0xA5 = 0xA0.
    b = static_cast<unsigned char>((b << 4 | b >> 4) & 0xFF) ^ 0xA5;
    c = static_cast<char>(b);
  }
  // The order follows LOGIN7's offset table: host, user, password, app, server, extension,
  // library, language, database.
  const std::vector<std::string> fields = {utf16("testhost"), utf16(user), pw, utf16("raw"), utf16("127.0.0.1"),
                                           std::string(), utf16("raw"), std::string(), utf16(database)};
  // The fixed part is 36 bytes of fields, 36 of offsets, a 6-byte client id, 12 for the three
  // trailing entries and a 4-byte length, giving 94.
  const size_t header = 94;
  std::string data;
  server::Writer offsets;
  for (size_t i = 0; i < fields.size(); ++i) {
    offsets.u16(static_cast<uint16_t>(header + data.size()));
    // Lengths are in UTF-16 characters, so the byte count is halved.
    offsets.u16(static_cast<uint16_t>(fields[i].size() / 2));
    data += fields[i];
  }
  server::Writer w;
  w.u32(static_cast<uint32_t>(header + data.size()));
  w.u32(0x74000004);
  w.u32(4096);
  w.u32(7), w.u32(1234), w.u32(0);
  w.u8(0xE0), w.u8(0x03), w.u8(0), w.u8(0);
  w.u32(0), w.u32(0x0409);
  w.raw(offsets.bytes());
  w.raw(std::string(6, '\0'));  // client id
  for (int i = 0; i < 3; ++i) w.u16(static_cast<uint16_t>(header + data.size())), w.u16(0);  // SSPI, attach, change pw
  w.u32(0);
  w.raw(data);
  return w.bytes();
}

std::string sqlBatchPayload(const std::string& sql) {
  server::Writer w;
  // ALL_HEADERS with the transaction descriptor header.
  w.u32(22);
  // The header is 18 bytes: 4 for its length, 2 for its type, 8 for the descriptor and 4 for the
  // request count. The total of 22 adds the 4-byte overall length.
  w.u32(18);
  w.u16(2);
  w.u64(0);
  w.u32(1);
  // The SQL text follows as UTF-16 with no terminator.
  w.raw(utf16(sql));
  return w.bytes();
}

}  // namespace testing_support
