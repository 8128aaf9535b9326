#include <gtest/gtest.h>

#include "platform/text/cp936.h"

namespace {

struct WidthCase {
  const char* text;
  int width;
};

TEST(Cp936, DisplayWidthCountsDoubleByteCharactersTwice) {
  const WidthCase cases[] = {
      {"", 0}, {"ABC", 3}, {"店铺", 4}, {"A店B", 4}, {"€", 1},  // the euro sign is one byte in the code page
      {"é", 2},                                                  // a pinyin letter of the code page
      {"한", 1},                                                 // not in the code page: becomes '?'
      {"ｱ", 1}, {"（全角）", 8},
  };
  for (const auto& c : cases) EXPECT_EQ(text::DisplayWidth(c.text), c.width) << c.text;
}

TEST(Cp936, PadRightBytesTrimsThenPadsToByteWidth) {
  EXPECT_EQ(text::PadRightBytes("店铺", 20), std::string("店铺") + std::string(16, ' '));
  EXPECT_EQ(text::PadRightBytes("  A01 ", 5, "."), "A01..");
  const std::string wide = "一二三四五六七八九十一二A";  // 25 bytes
  EXPECT_EQ(text::PadRightBytes(wide, 20), wide);
  EXPECT_EQ(text::PadRightBytes("A", 3.6), "A   ");  // width rounds to 4
  EXPECT_EQ(text::PadRightBytes("", 2), "  ");
  // A double-byte fill never overshoots the width.
  EXPECT_EQ(text::PadRightBytes("A", 4, "一"), "A一");
}

TEST(Cp936, LeftAndMidBytesNeverSplitACharacter) {
  const std::string line = "SH0001    上海一店";
  EXPECT_EQ(text::LeftBytes(line, 10), "SH0001    ");
  EXPECT_EQ(text::LeftBytes("上海", 3), "上");
  EXPECT_EQ(text::LeftBytes("上海", 0), "");
  EXPECT_EQ(text::MidBytes(line, 11, 0), "上海一店");
  EXPECT_EQ(text::MidBytes(line, 11, 4), "上海");
  EXPECT_EQ(text::MidBytes("上海一店", 2, 4), "海");  // the cut halves of 上 and 一 are left out
}

struct FitCase {
  const char* text;
  int n;
  bool pad;
  const char* expected;
};

TEST(Cp936, FitBytesIsCharAndVarcharInCodePageBytes) {
  const FitCase cases[] = {
      {"A01", 5, true, "A01  "},
      {"A01", 5, false, "A01"},
      {"ABCDEFG", 5, true, "ABCDE"},
      {"上海一店", 5, true, "上海 "},  // 一 would straddle byte 5: dropped, the byte padded
      {"上海一店", 5, false, "上海"},
      {"仓库调出通知单", 14, true, "仓库调出通知单"},
      {"", 3, true, "   "},
      {"配货单", 0, true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(text::fitBytes(c.text, c.n, c.pad), c.expected) << c.text << " " << c.n;
}

TEST(Cp936, CompareCiIgnoresCaseAndTrailingBlanks) {
  EXPECT_EQ(text::compareCi("ab01", "AB01   "), 0);
  EXPECT_LT(text::compareCi("A", "b"), 0);
  EXPECT_GT(text::compareCi("b ", "A"), 0);
  EXPECT_LT(text::compareCi("Z", "上"), 0);        // ASCII before double-byte characters
  EXPECT_LT(text::compareCi("啊", "北"), 0);       // code-page order (pinyin order of common characters)
  EXPECT_NE(text::compareCi(" a", "a"), 0);       // leading blanks count
  EXPECT_EQ(text::lenWithoutTrailingBlanks("上海  "), 2);
}

}  // namespace
