/*
 * Formats numbers for report cells and totals and reads numbers back from text; grouped inserts
 * the thousands separators used by the currency and quantity texts.
 */
#include "output/number_texts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vq {
namespace {

std::string grouped(unsigned long long n) {
  std::string digits = std::to_string(n);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that starts a group of three counted from the right, so
    // 1234567 gives 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

double LeadingNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  }
  std::string_view number = s.substr(start, i - start);
  // from_chars does not accept a leading plus, and on text with no number it leaves value at 0, so
  // '-' or 'abc' give 0.
  if (!number.empty() && number[0] == '+') number.remove_prefix(1);
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

std::string CurrencyText(double value) {
  // The value is rounded to whole cents before it is split, so 1234.499 shows as ¥1,234.50.
  long long cents = std::llround(value * 100);
  std::string out = "¥";
  if (cents < 0) out += '-';
  // Negating in unsigned arithmetic avoids overflow for the most negative long long.
  unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : cents;
  out += grouped(magnitude / 100);
  char fraction[4];
  std::snprintf(fraction, sizeof fraction, ".%02llu", magnitude % 100);
  return out + fraction;
}

std::string QuantityText(double value) {
  long long n = std::llround(value);
  unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : n;
  std::string out = n < 0 ? "-" : "";
  out += grouped(magnitude);
  return out;
}

std::string PlainNumberText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string out = buffer;
  if (out.find('e') != std::string::npos) {
    // Very large or very small: written out in full, without an exponent.
    std::snprintf(buffer, sizeof buffer, "%.15f", value);
    out = buffer;
    if (out.find('.') != std::string::npos) {
      while (out.back() == '0') out.pop_back();
      if (out.back() == '.') out.pop_back();
    }
  }
  // A tiny negative value such as -1e-20 prints as -0.000000000000000, is trimmed to -0 and is
  // then shown as 0.
  if (out == "-0") out = "0";
  return out;
}

}  // namespace vq
