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
  // Short texts and long ones (compared by their bytes after their hash).
  auto expected = [&](int row) {
    const int n = row % kDistinct;
    return row % 7 == 3 ? std::string() : (n % 2 ? "G" : "长货号G") + std::to_string(n);
  };
  for (int row = 0; row < kRows; ++row) {
    if (row == 5) column.appendNull();
    else if (row == 6) column.appendInteger(42);
    else column.appendText(expected(row));
  }
  ASSERT_EQ(column.size(), static_cast<std::size_t>(kRows));
  // The texts, the empty text, NULL and 42.
  EXPECT_EQ(column.distinctValues(), static_cast<std::size_t>(kDistinct) + 3);
  for (int row : {0, 3, 255, 256, 257, 65535, 65536, 65537, 65999, 66000, 131999, kRows - 1})
    if (row != 5 && row != 6) {
      EXPECT_EQ(column.text(row), expected(row)) << row;
    }
  EXPECT_EQ(column.kind(5), vq::PreviewColumn::Kind::Null);
  EXPECT_EQ(column.text(5), "");
  EXPECT_EQ(column.plainText(6), "42");
  EXPECT_EQ(column.kind(7), vq::PreviewColumn::Kind::Text);
}

TEST(PreviewColumn, KeepsEachDistinctValueOnceWithItsKind) {
  // Equal-looking values of different kinds stay apart; repeats of each name the same value.
  using Kind = vq::PreviewColumn::Kind;
  vq::PreviewColumn column("数量");
  struct Cell {
    Kind kind;
    const char* plain;
    double number;
  };
  const std::vector<Cell> cells = {{Kind::Integer, "5", 5},     {Kind::Real, "5", 5},         {Kind::Text, "5", 5},
                                   {Kind::Boolean, "1", 1},     {Kind::Integer, "1", 1},      {Kind::Null, "", 0},
                                   {Kind::DateTime, "2008-01-31 00:00:00", 2008},
                                   {Kind::Text, "2008-01-31 00:00:00", 2008}, {Kind::Real, "-0.25", -0.25}};
  // Each cell twice in a row (a repeat is found without the table), the whole run three times.
  for (std::size_t row = 0; row < 6 * cells.size(); ++row) {
    const Cell& c = cells[row / 2 % cells.size()];
    switch (c.kind) {
      case Kind::Null: column.appendNull(); break;
      case Kind::Boolean:
      case Kind::Integer: column.appendInteger(std::stoll(c.plain), c.kind); break;
      case Kind::Real: column.appendReal(std::stod(c.plain)); break;
      default: column.appendText(c.plain, c.kind);
    }
  }
  EXPECT_EQ(column.distinctValues(), cells.size());
  ASSERT_EQ(column.size(), cells.size() * 6);
  for (std::size_t row = 0; row < column.size(); ++row) {
    const Cell& c = cells[row / 2 % cells.size()];
    EXPECT_EQ(column.kind(row), c.kind) << row;
    EXPECT_EQ(column.plainText(row), c.plain) << row;
    EXPECT_DOUBLE_EQ(column.number(row), c.number) << row;
  }
  EXPECT_EQ(column.widestRows(), (std::vector<std::size_t>{12, 0, 16}));
}

}  // namespace
