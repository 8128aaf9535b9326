#pragma once
// Number texts of the report outputs: currency as "¥1,234.50" ("¥-1,234.50" below zero),
// quantities as "1,234" (rounded, at least one digit), and the plain form of a number
// ("1234.5", no grouping, at most 15 significant digits).
#include <string>
#include <string_view>

namespace vq {

std::string CurrencyText(double value);
std::string QuantityText(double value);
std::string PlainNumberText(double value);

// The leading number of a text, as totals read text cells: blanks, a sign, digits and a
// fraction; anything else ends it, and text without digits counts 0.
double LeadingNumber(std::string_view text);

}  // namespace vq
