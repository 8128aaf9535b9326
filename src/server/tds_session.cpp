/*
 * Serves one client connection on its own thread. run() reads whole messages built from TDS
 * packets, expects PRELOGIN and then LOGIN7, and then answers SQL batches, RPC calls, transaction
 * requests and late attentions until the client leaves or shutdown() is called. queuePackets cuts
 * each reply into packets and sendPending sends them. While a batch or RPC runs, stream() lets the
 * Writer send full packets early, and an AttentionWatch thread reads the socket for a cancel. That
 * watcher and shutdown() share attention_ with the running BatchRunner, and the watcher reports an
 * unexpected message through strayPacket_, which run() turns into a protocol error once the reply
 * has gone.
 */
#include "server/tds_session.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/db/error.h"
#include "server/tds_batch.h"
#include "server/tds_tokens.h"
#include "server/tds_wire.h"

namespace server {
namespace {

constexpr size_t kMostMessageBytes = 64u << 20;  // a request larger than this is refused
constexpr uint32_t kTds72 = 0x72090002, kTds74 = 0x74000004;
constexpr int kLoginFailed = 18456, kBadDatabase = 4060, kProtocol = 4002, kUnsupported = 40000;


// Folds only ASCII A to Z, so names that differ just in the case of other characters do not match.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Compares without stopping at the first difference, so the time taken tells nothing.
bool samePassword(const std::string& typed, const std::string& expected) {
  // An empty expected password refuses every login, and it also keeps the modulo below from
  // dividing by zero.
  if (expected.empty()) return false;
  // A length mismatch alone makes diff nonzero. The loop runs over the typed length and cycles
  // through expected, so it never reads past it: expected "abc" and typed "abcd" fail on length
  // although the first three bytes agree.
  unsigned diff = typed.size() != expected.size();
  for (size_t i = 0; i < typed.size(); ++i)
    diff |= static_cast<unsigned char>(typed[i]) ^ static_cast<unsigned char>(expected[i % expected.size()]);
  return diff == 0;
}

// The request packets with ALL_HEADERS in front of their data (TDS 7.2 on).
void skipAllHeaders(Reader& r) {
  // The total counts its own four bytes, so a total of 22 skips the 18 bytes after it. A total
  // below 4, or one larger than the message, is malformed.
  size_t start = r.position();
  uint32_t total = r.u32();
  if (total < 4 || total > r.remaining() + 4) throw WireError("bad ALL_HEADERS length");
  r.seek(start + total);
}

}  // namespace

struct Session::Message {
  uint8_t type = 0;
  std::string data;
};

// Watches the socket while a request runs: an attention message cancels the running statement;
// a closed socket does too.
class AttentionWatch {
 public:
  // The thread starts when the watcher is made and is joined when it is destroyed, so the
  // watcher's scope bounds the time a second thread reads the socket.
  explicit AttentionWatch(Session& s) : session_(s), thread_([this] { watch(); }) {}
  ~AttentionWatch() {
    stop_ = true;
    thread_.join();
  }

 private:
  void watch() {
    while (!stop_) {
      pollfd p{session_.fd_, POLLIN, 0};
      int n = ::poll(&p, 1, 20);
      if (n <= 0 || stop_) continue;
      Session::Message m;
      bool ok = false;
      // Any readable socket ends the watch. A whole attention, another message, a malformed
      // message or a peer that closes (which throws here, since this read does not wait forever)
      // all set attention_ and cancel the statement. Every case but a clean attention also records
      // a stray-packet reason.
      try {
        ok = session_.readMessage(m, false);
      } catch (const WireError& e) {
        session_.strayPacket_ = e.what();
      }
      if (ok && m.type != packet::kAttention) session_.strayPacket_ = "a new request arrived before the last was answered";
      session_.attention_ = true;
      session_.database_.cancel(session_.id_);
      return;
    }
  }

  Session& session_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

Session::Session(int fd, int id, std::string peer, SharedDatabase& database, const SessionSettings& settings)
    : fd_(fd), id_(id), peer_(std::move(peer)), database_(database), settings_(settings) {}

Session::~Session() {
  if (fd_ >= 0) ::close(fd_);
}

void Session::log(const std::string& line) const {
  if (settings_.log) settings_.log("session " + std::to_string(id_) + " (" + peer_ + "): " + line);
}

// Called from the server thread. The flags stop the request loop and the running batch, and
// shutting the socket down wakes a recv that is blocked.
void Session::shutdown() {
  stopping_ = true;
  attention_ = true;
  database_.cancel(id_);
  ::shutdown(fd_, SHUT_RDWR);
}

// The deadline counts from the call and covers all n bytes. With waitForever, recv may block for
// the first byte, and a peer that closes before sending it sets closed instead of throwing. After
// that byte, each wait is bounded by what is left of the timeout, and running out throws.
void Session::readExactly(char* buffer, size_t n, bool waitForever, bool& closed) {
  closed = false;
  size_t got = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(settings_.readTimeoutSeconds);
  while (got < n) {
    if (!(waitForever && got == 0)) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      int r = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
      if (r < 0 && errno == EINTR) continue;
      if (r == 0) throw WireError("the message stops short: " + std::to_string(got) + " of " + std::to_string(n) + " bytes came");
    }
    ssize_t k = ::recv(fd_, buffer + got, n - got, 0);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      if (got == 0 && waitForever) {
        closed = true;
        return;
      }
      throw WireError("the connection ended inside a message: " + std::to_string(got) + " of " + std::to_string(n) + " bytes came");
    }
    got += static_cast<size_t>(k);
  }
}

// One whole message (its packets up to end-of-message). False when the client has gone between
// messages.
bool Session::readMessage(Message& m, bool waitForever) {
  m.data.clear();
  bool first = true;
  for (;;) {
    char header[packet::kHeaderSize];
    bool closed = false;
    readExactly(header, sizeof header, waitForever && first, closed);
    if (closed) return false;
    auto type = static_cast<uint8_t>(header[0]);
    auto status = static_cast<uint8_t>(header[1]);
    // The length is big-endian and includes the header. Status bit 0x01 marks the last packet of
    // the message.
    size_t length = static_cast<uint8_t>(header[2]) << 8 | static_cast<uint8_t>(header[3]);
    if (length < packet::kHeaderSize) throw WireError("packet length " + std::to_string(length) + " is less than its header");
    // 32767 bytes is the largest packet TDS allows whatever the negotiated size.
    const size_t most = std::max<size_t>(static_cast<size_t>(packetSize_), 4096);
    // The limit is the negotiated size but at least 4096, so with 512 negotiated a 4096-byte
    // packet still passes.
    if (length > 32767 || length > most)
      throw WireError("packet length " + std::to_string(length) + " exceeds the packet size " + std::to_string(most));
    if (first) m.type = type;
    else if (type != m.type) throw WireError("a packet of another message type inside a message");
    if (m.data.size() + length > kMostMessageBytes) throw WireError("the message is larger than this endpoint accepts");
    size_t at = m.data.size();
    m.data.resize(at + length - packet::kHeaderSize);
    bool closed2 = false;
    readExactly(m.data.data() + at, length - packet::kHeaderSize, false, closed2);
    first = false;
    if (status & 0x01) return true;
  }
}

// Each packet carries at most packetSize_ minus the header. With 4096 that is 4088 bytes, so 10000
// bytes become packets of 4088, 4088 and 1824, and only the last is marked end-of-message, and
// only when last is set. Empty data still yields one header-only packet.
void Session::queuePackets(uint8_t type, std::string_view data, bool last) {
  const size_t body = static_cast<size_t>(packetSize_) - packet::kHeaderSize;
  if (pendingSent_ > 0 && pendingSent_ == pending_.size()) pending_.clear(), pendingSent_ = 0;
  size_t pos = 0;
  do {
    size_t n = std::min(body, data.size() - pos);
    bool end = last && pos + n == data.size();
    size_t length = n + packet::kHeaderSize;
    // Bytes 4 and 5 carry the session id big-endian. Byte 6 holds only the low byte of the packet
    // counter.
    const char header[packet::kHeaderSize] = {static_cast<char>(type),
                                              static_cast<char>(end ? 0x01 : 0x00),
                                              static_cast<char>(length >> 8),
                                              static_cast<char>(length & 0xFF),
                                              static_cast<char>(id_ >> 8 & 0xFF),
                                              static_cast<char>(id_ & 0xFF),
                                              static_cast<char>(packetNumber_++),
                                              '\0'};
    pending_.append(header, sizeof header);
    pending_.append(data.substr(pos, n));
    pos += n;
  } while (pos < data.size());
}

// MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. Without wait, a full socket
// buffer stops the loop and leaves the rest queued for a later call.
void Session::sendPending(bool wait) {
  while (pendingSent_ < pending_.size()) {
    ssize_t k = ::send(fd_, pending_.data() + pendingSent_, pending_.size() - pendingSent_,
                       MSG_NOSIGNAL | (wait ? 0 : MSG_DONTWAIT));
    if (k < 0 && errno == EINTR) continue;
    if (k < 0 && !wait && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (k <= 0) throw WireError("the client stopped reading");
    pendingSent_ += static_cast<size_t>(k);
  }
  if (pendingSent_ == pending_.size()) {
    pending_.clear();
    pendingSent_ = 0;
  } else if (pendingSent_ > (1u << 20) && pendingSent_ > pending_.size() / 2) {
    pending_.erase(0, pendingSent_);
    pendingSent_ = 0;
  }
}

void Session::send(uint8_t type, const std::string& data) {
  queuePackets(type, data, true);
  sendPending(true);
}

// The sink takes only whole packet bodies, sends what the socket accepts without blocking, and
// returns how many bytes it took; the rest stays in the Writer. With 4088-byte bodies the
// threshold is max(16352, 16384) = 16384, and given 17000 bytes it queues four packets (16352
// bytes) and leaves 648.
void Session::stream(Writer& out) {
  const size_t body = static_cast<size_t>(packetSize_) - packet::kHeaderSize;
  // A few packets at a time: one system call for several packets, the client never idle long.
  out.setSink(std::max<size_t>(body * 4, 16384), [this, body](std::string_view bytes) {
    const size_t n = bytes.size() / body * body;
    if (n == 0) return size_t{0};
    queuePackets(packet::kReply, bytes.substr(0, n), false);
    sendPending(false);
    return n;
  });
}

// out.bytes() holds only what has not gone yet. After an attention, if some bytes were already
// sent, the remainder and a DONE with the attention bit follow them; if nothing was sent, the
// partial reply is dropped and the DONE alone answers. A stray message discards all queued output
// instead, and run() then closes the session.
void Session::finishReply(Writer& out) {
  if (attention_) {
    // What went already is followed by the rest of its tokens; the client reads on to the
    // DONE that acknowledges its attention and drops the lot.
    Writer w;
    if (out.sent() > 0) w.raw(out.bytes());
    doneToken(w, token::kDone, done::kAttention, 0, 0);
    if (strayPacket_.empty()) send(packet::kReply, w.bytes());
    else pending_.clear(), pendingSent_ = 0;
    return;
  }
  send(packet::kReply, out.bytes());
}

// A failed send is ignored, because the session ends right after.
void Session::protocolError(const std::string& what) {
  char type[16];
  std::snprintf(type, sizeof type, "0x%02X", requestType_);
  log(std::string("closed: malformed request (message type ") + type + "): " + what);
  Writer w;
  messageToken(w, token::kError, kProtocol, 1, 20,
               "The incoming tabular data stream (TDS) protocol stream is incorrect: " + what + ".");
  doneToken(w, token::kDone, done::kError, 0, 0);
  try {
    send(packet::kReply, w.bytes());
  } catch (const WireError&) {
  }
}

void Session::run() {
  // This runs on every way out of run(), whether return, break or exception. The socket shuts
  // down, the database ends the session, and only then is finished_ set, so the server's reaper
  // sees the session only after that cleanup.
  struct Finish {
    Session* s;
    ~Finish() {
      ::shutdown(s->fd_, SHUT_RDWR);  // the client learns at once that the connection is over
      s->database_.sessionEnded(s->id_);
      s->finished_ = true;
    }
  } finish{this};
  try {
    Message m;
    if (!readMessage(m, true)) return;
    if (m.type != packet::kPrelogin) throw WireError("the first message must be PRELOGIN, not type " + std::to_string(m.type));
    prelogin(m.data);
    if (!readMessage(m, true)) return;
    if (m.type != packet::kLogin7) throw WireError("LOGIN7 expected after PRELOGIN, not type " + std::to_string(m.type));
    if (!login(m.data)) return;
    while (!stopping_) {
      attention_ = false;
      if (!readMessage(m, true)) break;
      requestType_ = m.type;
      switch (m.type) {
        case packet::kSqlBatch: sqlBatch(m.data); break;
        case packet::kRpc: rpc(m.data); break;
        case packet::kTransaction: transaction(m.data); break;
        case packet::kAttention: {
          // Arrived after the reply had gone: acknowledge it all the same.
          Writer w;
          doneToken(w, token::kDone, done::kAttention, 0, 0);
          send(packet::kReply, w.bytes());
          break;
        }
        default: {
          char b[40];
          std::snprintf(b, sizeof b, "unknown message type 0x%02X", m.type);
          throw WireError(b);
        }
      }
      // A message the watcher read during the request ends the session with a protocol error,
      // after the reply.
      if (!strayPacket_.empty()) throw WireError(strayPacket_);
    }
    log("disconnected");
  } catch (const WireError& e) {
    // During shutdown the socket is already closed, so no error reply is tried.
    if (!stopping_) protocolError(e.what());
  }
}

// ---- PRELOGIN and LOGIN7 ----

void Session::prelogin(const std::string& data) {
  // The options must be well formed: a table of (token, offset, length) ending in 0xFF, each
  // pointing inside the message.
  Reader r(data);
  // Only the option table is checked, each offset plus length within the message. The client's
  // option values are not used.
  bool ended = false;
  while (!r.atEnd()) {
    uint8_t option = r.u8();
    if (option == 0xFF) {
      ended = true;
      break;
    }
    uint16_t offset = r.u16be(), length = r.u16be();
    if (static_cast<size_t>(offset) + length > data.size()) throw WireError("PRELOGIN option outside the message");
  }
  if (!ended) throw WireError("PRELOGIN options without their terminator");

  // VERSION, ENCRYPTION (not supported: the endpoint speaks on loopback only), INSTOPT, THREADID, MARS.
  const uint8_t options[][2] = {{0x00, 6}, {0x01, 1}, {0x02, 1}, {0x03, 0}, {0x04, 1}};
  Writer w;
  // Five entries of five bytes plus the 0xFF terminator put the first value at offset 26: VERSION
  // at 26 to 31, ENCRYPTION at 32, INSTOPT at 33, and THREADID (empty) and MARS both at 34.
  uint16_t offset = static_cast<uint16_t>(std::size(options) * 5 + 1);
  for (auto& o : options) {
    w.u8(o[0]);
    w.u16be(offset);
    w.u16be(o[1]);
    offset = static_cast<uint16_t>(offset + o[1]);
  }
  w.u8(0xFF);
  w.u8(16), w.u8(0), w.u16be(1), w.u16(0);  // version 16.0.1
  w.u8(0x02);                               // ENCRYPT_NOT_SUP
  w.u8(0x00);                               // instance accepted
  w.u8(0x00);                               // no MARS
  send(packet::kReply, w.bytes());
}

bool Session::login(const std::string& data) {
  Reader r(data);
  uint32_t length = r.u32();
  if (length != data.size()) throw WireError("LOGIN7 length " + std::to_string(length) + " differs from the message's " + std::to_string(data.size()));
  uint32_t version = r.u32();
  uint32_t packetSize = r.u32();
  r.skip(12);  // client program version, process id, connection id
  r.skip(3);   // option flags 1 and 2, type flags
  uint8_t optionFlags3 = r.u8();
  r.skip(8);   // time zone, LCID
  // Each variable field is an offset from the message start and a count of UTF-16 units, so it
  // spans count times two bytes and must lie within the message.
  auto field = [&](Reader& rr) {
    uint16_t offset = rr.u16(), count = rr.u16();
    if (static_cast<size_t>(offset) + count * 2u > data.size()) throw WireError("LOGIN7 field outside the message");
    return std::string_view(data).substr(offset, count * 2u);
  };
  field(r);                              // host name
  std::string_view userRaw = field(r);
  std::string_view passwordRaw = field(r);
  field(r);                              // application name
  field(r);                              // server name
  uint16_t extensionOffset = r.u16();    // feature extension (or unused)
  r.u16();
  field(r);                              // client interface name
  field(r);                              // language
  std::string_view databaseRaw = field(r);

  std::string user = utf16ToUtf8(userRaw);
  std::string password;
  {
    std::string plain(passwordRaw);
    // Reverses the client's scrambling of each byte (XOR with 0xA5, then swap its two halves)
    // before decoding UTF-16.
    for (char& c : plain) {
      auto b = static_cast<uint8_t>(c) ^ 0xA5;
      c = static_cast<char>((b << 4 | b >> 4) & 0xFF);
    }
    password = utf16ToUtf8(plain);
  }
  std::string database = utf16ToUtf8(databaseRaw);

  Writer w;
  auto refuse = [&](int number, const std::string& text) {
    messageToken(w, token::kError, number, 1, 14, text);
    doneToken(w, token::kDone, done::kError, 0, 0);
    send(packet::kReply, w.bytes());
    return false;
  };
  // The checks run in order: TDS version, then login and password, then the database. The first
  // failure sends ERROR and DONE, and run() then ends the session.
  if (version < kTds72) {
    log("refused: TDS version too old");
    return refuse(kLoginFailed, "Login failed: this endpoint speaks TDS 7.2 to 7.4; set the client's TDS version to 7.4.");
  }
  if (!equalsIgnoringCase(user, settings_.user) || !samePassword(password, settings_.password)) {
    // The log names the login, never what was typed as its password.
    log("login failed for user '" + user + "'");
    return refuse(kLoginFailed, "Login failed for user '" + user + "'.");
  }
  // An empty database name accepts the one database served.
  if (!database.empty() && !equalsIgnoringCase(database, settings_.database)) {
    log("login refused: unknown database '" + database + "'");
    return refuse(kBadDatabase, "Cannot open database \"" + database + "\" requested by the login. The login failed. "
                                "This endpoint serves the database \"" + settings_.database + "\".");
  }

  // A size of 0 means 4096; other sizes are clamped to 512 to 32767, so 200 gives 512, 8000 stays
  // and 40000 gives 32767. The login reply below is already cut to this size.
  packetSize_ = packetSize == 0 ? 4096 : packetSize < 512 ? 512 : packetSize > 32767 ? 32767 : static_cast<int>(packetSize);
  const uint32_t answered = version > kTds74 ? kTds74 : version;

  envChange(w, 1, settings_.database, "master");
  messageToken(w, token::kInfo, 5701, 2, 0, "Changed database context to '" + settings_.database + "'.");
  w.u8(token::kEnvChange);
  {
    // The token's length is filled in after its value: type 7, a 5-byte new value and an empty old
    // one.
    size_t at = w.reserveLength();
    w.u8(7);  // collation of the database: Chinese_PRC_CI_AS
    w.u8(5);
    w.raw(kHostCollation, 5);
    w.u8(0);
    w.fillLength(at);
  }
  envChange(w, 2, "us_english", "");
  messageToken(w, token::kInfo, 5703, 1, 0, "Changed language setting to us_english.");
  w.u8(token::kLoginAck);
  {
    size_t at = w.reserveLength();
    w.u8(1);  // T-SQL
    w.u32be(answered);
    w.bVarChar("Velquist serve");
    w.u8(16), w.u8(0), w.u8(0), w.u8(1);
    w.fillLength(at);
  }
  envChange(w, 4, std::to_string(packetSize_), "4096");
  // A FEATUREEXTACK holding only its 0xFF terminator declines every extension.
  if (optionFlags3 & 0x10) {
    // The client offered feature extensions: none is taken up.
    (void)extensionOffset;
    w.u8(token::kFeatureExtAck);
    w.u8(0xFF);
  }
  doneToken(w, token::kDone, done::kFinal, 0, 0);
  send(packet::kReply, w.bytes());
  log("logged in as '" + user + "', packets of " + std::to_string(packetSize_) + " bytes");
  return true;
}

// ---- requests ----

void Session::sqlBatch(const std::string& data) {
  Reader r(data);
  skipAllHeaders(r);
  if (r.remaining() % 2) throw WireError("SQL batch text of an odd number of bytes");
  std::string sql = utf16ToUtf8(r.take(r.remaining()));
  Writer out;
  stream(out);
  {
    // The watcher ends with this scope, so it stops reading the socket before finishReply sends
    // and before run() reads the next message.
    AttentionWatch watch(*this);
    BatchRunner runner(database_, id_, attention_, noCount_, settings_.database);
    runner.runBatch(sql, out);
  }
  finishReply(out);
}

void Session::rpc(const std::string& data) {
  Reader r(data);
  skipAllHeaders(r);
  std::vector<RpcCall> calls = readRpcCalls(r);
  Writer out;
  stream(out);
  {
    AttentionWatch watch(*this);
    BatchRunner runner(database_, id_, attention_, noCount_, settings_.database);
    runner.runCalls(calls, out);
  }
  finishReply(out);
}

// The request's content is not read: every transaction request gets a class-16 error and a DONE
// with the error bit.
void Session::transaction(const std::string& data) {
  // Statements run as they come (autocommit); a client asking for a transaction is told so.
  Writer w;
  messageToken(w, token::kError, kUnsupported, 1, 16,
               "Transactions are not supported by this test endpoint: statements commit as they run.");
  doneToken(w, token::kDone, done::kError, 0, 0);
  send(packet::kReply, w.bytes());
}

}  // namespace server
