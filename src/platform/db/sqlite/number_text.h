#pragma once
// Numbers as the server writes and reads them in text.
#include <cstdint>
#include <string>
#include <string_view>

namespace db::sqlite {

// A money or decimal(…,2) value converted to text: two decimals, no thousands separators
// ("12.00", "-0.50"). Prices, amounts, rates and discounts are stored as such values.
std::string moneyText(double value);

// Parses a whole or decimal number (optional sign, digits, optional fraction, optional
// exponent). Returns false for anything else, including empty text.
bool parseNumber(std::string_view text, bool& isInteger, std::int64_t& integer, double& real);

// Shortest plain decimal form of a double, never in exponent notation ("80", "0.8", "1234.5").
std::string plainNumber(double value);

}  // namespace db::sqlite
