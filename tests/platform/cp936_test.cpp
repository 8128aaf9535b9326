#include <gtest/gtest.h>

#include "platform/text/cp936.h"

#include <string>
#include <string_view>
#include <vector>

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

// The comparison as the collation defines it, character by character from the start: the
// reference the fast comparator must agree with.
int referenceCompare(std::string_view a, std::string_view b) {
  a = text::rtrimBlanks(a);
  b = text::rtrimBlanks(b);
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    uint32_t ka = text::collationKey(text::decodeUtf8(a, i));
    uint32_t kb = text::collationKey(text::decodeUtf8(b, j));
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

int sign(int v) { return (v > 0) - (v < 0); }

struct CompareCase {
  std::string a, b;
  int expected;  // sign of the comparison
};

TEST(Cp936, CompareCiAgreesWithCharacterByCharacterFolding) {
  const CompareCase cases[] = {
      {"上海一店", "上海一店", 0},                 // byte-identical
      {"", "", 0},
      {"", "   ", 0},                               // empty against blanks
      {"", "a", -1},
      {"中", "丰", 1},                              // E4 B8 AD / E4 B8 B0: the prefix ends inside the character
      {"上海一店", "上海二店", 1},                  // 一 E4 B8 80 / 二 E4 BA 8C; code page D2BB after B6FE
      {"北京", "啊", 1},                            // differs in the first byte
      {"店铺A", "店铺b", -1},                       // ASCII after a common double-byte prefix
      {"店铺a", "店铺A  ", 0},                      // case and trailing blanks after the prefix
      {"SH0001", "sh0001", 0},
      {"SH0001 ", "SH0001", 0},
      {"SH0001", "SH0001 A", -1},
      {"SH0001", "SH00010", -1},
      {"Abc", "abD", -1},
      {"a\xE4\xB8", "a\xE4\xB8\xAD", 1},            // a text cut inside a character (malformed)
      {"a\xE4\xB8" "A", "a\xE4\xB8", 1},
      {"Z", "上", -1},
  };
  std::vector<std::string> texts;
  for (const auto& c : cases) {
    EXPECT_EQ(sign(text::compareCi(c.a, c.b)), c.expected) << c.a << " | " << c.b;
    EXPECT_EQ(sign(text::compareCi(c.b, c.a)), -c.expected) << c.b << " | " << c.a;
    texts.push_back(c.a);
    texts.push_back(c.b);
  }
  // Every pair of the texts above, in both orders, agrees with the reference.
  for (const auto& a : texts)
    for (const auto& b : texts) EXPECT_EQ(sign(text::compareCi(a, b)), referenceCompare(a, b)) << a << " | " << b;
}

}  // namespace
