/*
 * Checks three texts of each value together: currency with ¥ and two decimals, a rounded whole
 * quantity with thousands separators, and a plain form without separators, over zero, rounding,
 * negatives and a sum like 0.1+0.2.
 */
#include "output/number_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberTexts, CurrencyQuantityAndPlainForms) {
  struct Case {
    double value;
    const char* currency;
    const char* quantity;
    const char* plain;
  };
  const Case cases[] = {
      {0, "¥0.00", "0", "0"},
      {1234567.891, "¥1,234,567.89", "1,234,568", "1234567.891"},
      {-0.004, "¥0.00", "0", "-0.004"},
      {-999.5, "¥-999.50", "-1,000", "-999.5"},
      {0.1 + 0.2, "¥0.30", "0", "0.3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vq::CurrencyText(c.value), c.currency) << c.value;
    EXPECT_EQ(vq::QuantityText(c.value), c.quantity) << c.value;
    EXPECT_EQ(vq::PlainNumberText(c.value), c.plain) << c.value;
  }
}

}  // namespace
