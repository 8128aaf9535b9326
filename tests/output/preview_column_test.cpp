#include "output/preview_column.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PreviewColumn, KeepsKindsNumbersAndTextsCompactly) {
  vq::PreviewColumn column("x");
  column.appendNull();
  column.appendText("一二三");
  column.appendInteger(9007199254740993LL);  // beyond a double's exact range
  column.appendReal(-2.5);
  column.appendText("");
  column.appendText("12.5件");
  ASSERT_EQ(column.size(), 6u);
  EXPECT_EQ(column.plainText(0), "");
  EXPECT_EQ(column.text(1), "一二三");
  EXPECT_EQ(column.plainText(2), "9007199254740993");
  EXPECT_EQ(column.plainText(3), "-2.5");
  EXPECT_EQ(column.text(4), "");
  EXPECT_DOUBLE_EQ(column.number(5), 12.5);
  EXPECT_DOUBLE_EQ(column.number(1), 0);
  EXPECT_EQ(column.widestRows(), (std::vector<std::size_t>{1, 2, 3}));
}

TEST(PreviewColumn, StoresEachDistinctTextOnceAndFindsEveryCellAfterTheIdsWiden) {
  // Numbers and NULLs among the texts, and more distinct texts than two-byte ids can name: the
  // ids are widened twice while cells keep their texts.
  vq::PreviewColumn column("货号");
  const int kDistinct = 66000, kRows = 140000;
  auto expected = [&](int row) { return row % 7 == 3 ? std::string() : "G" + std::to_string(row % kDistinct); };
  for (int row = 0; row < kRows; ++row) {
    if (row == 5) column.appendNull();
    else if (row == 6) column.appendInteger(42);
    else column.appendText(expected(row));
  }
  ASSERT_EQ(column.size(), static_cast<std::size_t>(kRows));
  EXPECT_EQ(column.distinctTexts(), static_cast<std::size_t>(kDistinct) + 1);  // and the empty text
  for (int row : {0, 3, 255, 256, 257, 65535, 65536, 65537, 65999, 66000, 131999, kRows - 1})
    if (row != 5 && row != 6) EXPECT_EQ(column.text(row), expected(row)) << row;
  EXPECT_EQ(column.kind(5), vq::PreviewColumn::Kind::Null);
  EXPECT_EQ(column.text(5), "");
  EXPECT_EQ(column.plainText(6), "42");
  EXPECT_EQ(column.kind(7), vq::PreviewColumn::Kind::Text);
}

}  // namespace
