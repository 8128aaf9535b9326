#pragma once
// The bytes of the tabular data stream (TDS 7.2 to 7.4) that the loopback endpoint reads and
// writes: little-endian numbers, UTF-16 names, the collation of the host database, and the
// column types the component reads, each with its TYPE_INFO and its value encoding. A reader
// that runs past its data throws WireError; nothing here touches a socket.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace server {

// A request the endpoint cannot read: the connection that sent it is closed.
class WireError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Packet types of the message header.
namespace packet {
constexpr uint8_t kSqlBatch = 0x01;
constexpr uint8_t kRpc = 0x03;
constexpr uint8_t kReply = 0x04;
constexpr uint8_t kAttention = 0x06;
constexpr uint8_t kTransaction = 0x0E;
constexpr uint8_t kLogin7 = 0x10;
constexpr uint8_t kPrelogin = 0x12;
constexpr size_t kHeaderSize = 8;
}  // namespace packet

// Data types of TYPE_INFO.
namespace type {
constexpr uint8_t kNull = 0x1F;
constexpr uint8_t kInt1 = 0x30, kBit = 0x32, kInt2 = 0x34, kInt4 = 0x38, kDateTime4 = 0x3A, kReal = 0x3B,
                  kMoney = 0x3C, kDateTime = 0x3D, kFloat = 0x3E, kMoney4 = 0x7A, kInt8 = 0x7F;
constexpr uint8_t kGuid = 0x24, kIntN = 0x26, kBitN = 0x68, kDecimalN = 0x6A, kNumericN = 0x6C, kFloatN = 0x6D,
                  kMoneyN = 0x6E, kDateTimeN = 0x6F, kDateN = 0x28, kTimeN = 0x29, kDateTime2N = 0x2A,
                  kDateTimeOffsetN = 0x2B;
constexpr uint8_t kVarBinary = 0xA5, kVarChar = 0xA7, kBinary = 0xAD, kChar = 0xAF, kNVarChar = 0xE7, kNChar = 0xEF;
constexpr uint8_t kText = 0x23, kImage = 0x22, kNText = 0x63;
}  // namespace type

// Chinese_PRC_CI_AS: LCID 0x0804 (code page 936), case-, width- and kana-insensitive.
constexpr uint8_t kHostCollation[5] = {0x04, 0x08, 0xD0, 0x00, 0x00};

class Writer {
 public:
  void u8(uint8_t v) { bytes_.push_back(v); }
  void u16(uint16_t v) { u8(v & 0xFF), u8(v >> 8); }
  void u16be(uint16_t v) { u8(v >> 8), u8(v & 0xFF); }
  void u32(uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
  void u32be(uint32_t v) { u16be(v >> 16), u16be(v & 0xFFFF); }
  void u64(uint64_t v) { u32(static_cast<uint32_t>(v)), u32(static_cast<uint32_t>(v >> 32)); }
  void raw(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
  void raw(const uint8_t* p, size_t n) { bytes_.insert(bytes_.end(), p, p + n); }
  // UTF-16 text with a one-byte (B_VARCHAR) or two-byte (US_VARCHAR) count of code units.
  void bVarChar(std::string_view utf8);
  void usVarChar(std::string_view utf8);
  // Writes the length a token's body needs at `at` (two bytes), counted from after it.
  size_t reserveLength() {
    size_t at = bytes_.size();
    u16(0);
    return at;
  }
  void fillLength(size_t at) {
    size_t n = bytes_.size() - at - 2;
    if (n > 0xFFFF) throw WireError("token too long");
    bytes_[at] = n & 0xFF, bytes_[at + 1] = n >> 8;
  }
  // Appends UTF-8 text as UTF-16LE code units; returns the bytes appended.
  size_t utf16(std::string_view utf8);
  std::string& bytes() { return bytes_; }
  size_t size() const { return bytes_.size(); }
  // Cuts what was written back to `size` bytes (a value that failed half-way).
  void truncate(size_t size) { bytes_.resize(size); }

  // Streaming: a sink that sends the front of what is written and says how many bytes it took
  // (whole packets only). flush() hands it the bytes once `threshold` of them wait; what it took
  // is dropped here and counted in sent().
  using Sink = std::function<size_t(std::string_view)>;
  void setSink(size_t threshold, Sink sink) {
    threshold_ = threshold;
    sink_ = std::move(sink);
  }
  void flush() {
    if (sink_ && bytes_.size() >= threshold_) {
      size_t n = sink_(bytes_);
      bytes_.erase(0, n);
      sent_ += n;
    }
  }
  // Bytes already handed to the sink; offset() counts from the first byte ever written.
  size_t sent() const { return sent_; }
  size_t offset() const { return sent_ + bytes_.size(); }

 private:
  std::string bytes_;
  size_t sent_ = 0;
  size_t threshold_ = 0;
  Sink sink_;
};

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  uint8_t u8();
  uint8_t peek() const {
    if (atEnd()) throw WireError("the message ends inside a field");
    return static_cast<uint8_t>(data_[pos_]);
  }
  uint16_t u16();
  uint16_t u16be();
  uint32_t u32();
  uint64_t u64();
  std::string_view take(size_t n);
  void skip(size_t n) { take(n); }
  // UTF-16 text of `units` code units, as UTF-8.
  std::string utf16(size_t units);
  std::string bVarChar() { return utf16(u8()); }
  std::string usVarChar() { return utf16(u16()); }
  size_t position() const { return pos_; }
  size_t remaining() const { return data_.size() - pos_; }
  bool atEnd() const { return pos_ >= data_.size(); }
  void seek(size_t pos) {
    if (pos > data_.size()) throw WireError("offset beyond the end of the message");
    pos_ = pos;
  }

 private:
  std::string_view data_;
  size_t pos_ = 0;
};

// UTF-8 ⇄ UTF-16LE and UTF-8 ⇄ code page 936 (characters outside it become '?').
std::string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::string_view utf16le);
std::string utf8ToCp936(std::string_view utf8);
std::string cp936ToUtf8(std::string_view bytes);

// The type of a column or parameter as TYPE_INFO describes it.
struct TypeInfo {
  uint8_t id = type::kNVarChar;
  uint32_t length = 8000;  // the maximum byte length of variable-size types; 0xFFFF for (max)
  uint8_t precision = 0;
  uint8_t scale = 0;
  uint8_t collation[5] = {kHostCollation[0], kHostCollation[1], kHostCollation[2], kHostCollation[3],
                          kHostCollation[4]};

  static TypeInfo intN(int bytes) { return fixed(type::kIntN, bytes); }
  static TypeInfo bitN() { return fixed(type::kBitN, 1); }
  static TypeInfo floatN() { return fixed(type::kFloatN, 8); }
  static TypeInfo moneyN() { return fixed(type::kMoneyN, 8); }
  static TypeInfo dateTimeN() { return fixed(type::kDateTimeN, 8); }
  static TypeInfo numeric(int precision, int scale);
  static TypeInfo varChar(int bytes, bool fixedLength);  // code page 936 text
  static TypeInfo nVarChar(int characters);              // UTF-16 text; over 4000 characters: (max)

  bool isText() const;
  bool isPartLength() const { return length == 0xFFFF && (id == type::kVarChar || id == type::kNVarChar || id == type::kVarBinary); }

 private:
  static TypeInfo fixed(uint8_t id, int bytes) {
    TypeInfo t;
    t.id = id;
    t.length = static_cast<uint32_t>(bytes);
    return t;
  }
};

// TYPE_INFO of a column (COLMETADATA) or a returned parameter. Throws WireError for a type the
// endpoint does not send.
void writeTypeInfo(Writer& w, const TypeInfo& t);
// A value in the encoding of its type; NULL in the type's NULL form. A value the type cannot
// hold (text that is not a number in a numeric column) throws WireError.
void writeValue(Writer& w, const TypeInfo& t, const db::Value& v);

// TYPE_INFO of an RPC parameter, and its value. Throws WireError for unknown or malformed types.
TypeInfo readTypeInfo(Reader& r);
db::Value readValue(Reader& r, const TypeInfo& t);

// Days since 1900-01-01 and 1/300 seconds of a canonical "YYYY-MM-DD HH:MM:SS[.fff]" text, and
// back. Returns false for text that is not such a datetime.
bool parseDateTime(std::string_view text, int32_t& days, uint32_t& ticks);
std::string formatDateTime(int32_t days, uint32_t ticks);

}  // namespace server
