// The endpoint's encodings, each against bytes worked out by hand: datetimes in days and
// 1/300 seconds, money and decimals, the column type a result's values get, and a batch's
// statements split where the server splits them.
#include <gtest/gtest.h>

#include <cstring>

#include "server/result_encoder.h"
#include "server/tds_batch.h"
#include "server/tds_wire.h"

namespace {

using db::Value;
using server::TypeInfo;

std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string encoded(const TypeInfo& t, const Value& v) {
  server::Writer w;
  server::writeValue(w, t, v);
  return hex(w.bytes());
}

TEST(TdsWire, ValuesInTheirTypesEncoding) {
  struct Case {
    const char* what;
    TypeInfo type;
    Value value;
    const char* bytes;
  } cases[] = {
      {"datetime: days since 1900-01-01, then 1/300 s", TypeInfo::dateTimeN(), Value::dateTime("1900-01-02 00:00:01"),
       "08 01 00 00 00 2C 01 00 00"},
      {"datetime before 1900 counts back", TypeInfo::dateTimeN(), Value::dateTime("1899-12-31 00:00:00"),
       "08 FF FF FF FF 00 00 00 00"},
      {"money: high half first, in 1/10000", TypeInfo::moneyN(), Value::real(-1.5), "08 FF FF FF FF 68 C5 FF FF"},
      {"money from an integer value", TypeInfo::moneyN(), Value::integer(80), "08 00 00 00 00 00 35 0C 00"},
      {"numeric(10,3) of a real", TypeInfo::numeric(10, 3), Value::real(12.345), "09 01 39 30 00 00 00 00 00 00"},
      {"numeric(5,2) of text, negative, extra decimals cut", TypeInfo::numeric(5, 2), Value::text("-3.149"),
       "05 00 3A 01 00 00"},
      {"NULL int", TypeInfo::intN(4), Value::null(), "00"},
      {"bigint", TypeInfo::intN(8), Value::integer(5000000000), "08 00 F2 05 2A 01 00 00 00"},
      {"char(4) pads code-page bytes", TypeInfo::varChar(4, true), Value::text("店"), "04 00 B5 EA 20 20"},
      {"varchar carries code page 936", TypeInfo::varChar(10, false), Value::text("a中"), "03 00 61 D6 D0"},
      {"nvarchar carries UTF-16", TypeInfo::nVarChar(10), Value::text("a中"), "04 00 61 00 2D 4E"},
      {"NULL nvarchar", TypeInfo::nVarChar(10), Value::null(), "FF FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(encoded(c.type, c.value), c.bytes) << c.what;
}

TEST(TdsWire, DatetimesReadBackAsTheyWereSent) {
  for (const char* text : {"2008-01-31 10:20:30", "1753-01-01 00:00:00", "9999-12-31 23:59:59", "2026-02-28 12:00:00.500"}) {
    int32_t days;
    uint32_t ticks;
    ASSERT_TRUE(server::parseDateTime(text, days, ticks)) << text;
    EXPECT_EQ(server::formatDateTime(days, ticks), text);
  }
  int32_t days;
  uint32_t ticks;
  for (const char* bad : {"", "2008-13-01", "2008-01-31 25:00:00", "31.01.2008", "2008-01-31x"})
    EXPECT_FALSE(server::parseDateTime(bad, days, ticks)) << bad;
}

TEST(TdsWire, ValuesThatDoNotFitTheirTypeAreRefused) {
  server::Writer w;
  EXPECT_THROW(server::writeValue(w, TypeInfo::numeric(3, 0), Value::integer(1000)), server::WireError);
  EXPECT_THROW(server::writeValue(w, TypeInfo::moneyN(), Value::text("abc")), server::WireError);
  EXPECT_THROW(server::writeValue(w, TypeInfo::dateTimeN(), Value::text("yesterday")), server::WireError);
}

// The column type: the declared type where the values fit it, else what every value fits.
TEST(TdsWire, ColumnTypeFollowsTheDeclaredTypeAndTheValues) {
  struct Case {
    const char* declared;
    std::vector<Value> values;
    uint8_t id;
    uint32_t length;
  } cases[] = {
      {"INT", {Value::integer(1), Value::null()}, server::type::kIntN, 4},
      {"BIGINT", {Value::integer(1)}, server::type::kIntN, 8},
      {"BIT", {Value::boolean(true)}, server::type::kBitN, 1},
      {"REAL", {Value::integer(80), Value::real(0.5)}, server::type::kFloatN, 8},
      {"MONEY", {Value::integer(80)}, server::type::kMoneyN, 8},
      {"DECIMAL(18,2)", {Value::real(1.25)}, server::type::kNumericN, 9},
      {"CHAR(6)", {Value::text("ab")}, server::type::kChar, 6},
      {"VARCHAR(2)", {Value::text("中文字")}, server::type::kVarChar, 6},  // wider values widen it
      {"NVARCHAR(10)", {Value::text("x")}, server::type::kNVarChar, 20},
      {"DATETIME", {Value::dateTime("2008-01-31 00:00:00")}, server::type::kDateTimeN, 8},
      {"DATETIME", {Value::text("")}, server::type::kNVarChar, 2},  // not a date: sent as text
      {"INT", {Value::text("n/a")}, server::type::kNVarChar, 6},
      {"", {Value::integer(3), Value::integer(5000000000)}, server::type::kIntN, 8},
      {"", {Value::integer(3), Value::real(2.5)}, server::type::kFloatN, 8},
      {"", {Value::text("店铺")}, server::type::kNVarChar, 4},
      {"", {Value::null()}, server::type::kIntN, 4},
  };
  for (const Case& c : cases) {
    server::ResultSet r;
    r.names = {"x"};
    r.declared = {c.declared};
    for (const Value& v : c.values) r.rows.push_back({v});
    TypeInfo t = server::columnType(r, 0);
    EXPECT_EQ(t.id, c.id) << c.declared << " / " << c.values[0].toText();
    EXPECT_EQ(t.length, c.length) << c.declared << " / " << c.values[0].toText();
  }
}

// The column types as COLMETADATA gives them: (type id, length) per column; `r` is left at the
// first ROW token. Only the types a result of these tests holds are read.
std::vector<std::pair<uint8_t, uint32_t>> columnTypes(server::Reader& r) {
  EXPECT_EQ(r.u8(), 0x81);
  std::vector<std::pair<uint8_t, uint32_t>> out;
  for (uint16_t n = r.u16(); n > 0; --n) {
    r.skip(6);  // user type, flags
    uint8_t id = r.u8();
    uint32_t length = id == server::type::kNVarChar ? r.u16() : r.u8();
    if (id == server::type::kNVarChar) r.skip(5);
    r.bVarChar();
    out.emplace_back(id, length);
  }
  return out;
}

// A result longer than its typing rows is typed from them, with room for longer text, for text
// where they held only NULL and for fractions in a computed column of whole numbers; a later
// value those types cannot carry exactly is refused and leaves nothing of its row behind. A
// result within the typing rows gets writeResultSet's bytes.
TEST(TdsWire, AStreamedResultIsTypedFromItsFirstRowsAndRefusesWhatTheyCannotHold) {
  const std::vector<std::vector<Value>> rows = {
      {Value::text("ab"), Value::integer(1), Value::null(), Value::integer(7)},
      {Value::text("c"), Value::integer(2), Value::null(), Value::integer(8)},
      {Value::text("a much longer text, 中文"), Value::real(3.5), Value::text("late"), Value::integer(9)},
  };
  const std::vector<std::string> names{"t", "n", "late", "i"}, declared{"", "", "", "INT"};

  server::Writer whole, streamed;
  server::ResultSet all{names, declared, rows};
  server::writeResultSet(whole, all);
  server::ResultStream small(streamed, names, declared, 3);
  for (const auto& row : rows) small.add(row);
  small.finish();
  EXPECT_EQ(hex(streamed.bytes()), hex(whole.bytes()));

  server::Writer out;
  server::ResultStream stream(out, names, declared, 2);
  for (const auto& row : rows) stream.add(row);
  const size_t written = out.size();
  for (const auto& bad : std::vector<std::vector<Value>>{
           {Value::text("x"), Value::integer(1), Value::null(), Value::real(2.5)},            // a fraction in an int
           {Value::text("x"), Value::integer(1), Value::null(), Value::integer(5000000000)}})  // past int's width
    EXPECT_THROW(stream.add(bad), server::ValueNotSent);
  EXPECT_EQ(out.size(), written);
  stream.finish();
  EXPECT_EQ(stream.rows(), 3);

  server::Reader r(out.bytes());
  EXPECT_EQ(columnTypes(r), (std::vector<std::pair<uint8_t, uint32_t>>{{server::type::kNVarChar, 8000},
                                                                         {server::type::kFloatN, 8},
                                                                         {server::type::kNVarChar, 8000},
                                                                         {server::type::kIntN, 4}}));
  for (int row = 0; row < 3; ++row) {
    ASSERT_EQ(r.u8(), 0xD1);
    const uint16_t textBytes = r.u16();
    EXPECT_EQ(server::utf16ToUtf8(r.take(textBytes)), rows[row][0].toText());
    ASSERT_EQ(r.u8(), 8);
    const uint64_t bits = r.u64();
    double n;
    std::memcpy(&n, &bits, sizeof n);
    EXPECT_EQ(n, rows[row][1].toReal());
    uint16_t lateLength = r.u16();
    if (row < 2) EXPECT_EQ(lateLength, 0xFFFF);
    else EXPECT_EQ(server::utf16ToUtf8(r.take(lateLength)), "late");
    ASSERT_EQ(r.u8(), 4);
    EXPECT_EQ(r.u32(), static_cast<uint32_t>(row + 7));
  }
  EXPECT_TRUE(r.atEnd());
}

TEST(TdsWire, BatchesSplitAtSemicolonsOutsideTextNamesAndComments) {
  EXPECT_EQ(server::splitBatch("SELECT 1; SELECT 'a;b' AS [x;y];\n-- c;d\nSELECT 2 /* e;f */ ;;  "),
            (std::vector<std::string>{"SELECT 1", "SELECT 'a;b' AS [x;y]", "-- c;d\nSELECT 2 /* e;f */"}));
  EXPECT_EQ(server::splitBatch("SELECT 'it''s;' AS t"), (std::vector<std::string>{"SELECT 'it''s;' AS t"}));
  EXPECT_TRUE(server::splitBatch(" ; \n ").empty());
}

}  // namespace
