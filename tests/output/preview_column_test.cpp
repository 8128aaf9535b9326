#include "output/preview_column.h"

#include <gtest/gtest.h>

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

}  // namespace
