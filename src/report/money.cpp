/*
 * Turns amounts into text and pads text for columns. formatMoney groups the digits first and then
 * puts sign and currency mark in front; groupedAmount splits three digits at a time off a larger
 * amount until the rest fits formatMoney.
 */
#include "report/money.h"

#include <cstdlib>
#include <limits>

namespace taxes {

std::string formatMoney(std::int32_t amount, std::string_view commandCode) {
  const long long value = amount;
  const unsigned long long magnitude = value < 0 ? static_cast<unsigned long long>(-value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  std::string grouped;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes where the count of digits left is a multiple of three: 1234567 gets one before
    // the 2 and one before the 5.
    if (i > 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  if (value < 0) grouped.insert(0, "-");
  if (commandCode != "ITAX" && commandCode != "ENTR") grouped.insert(0, "$");
  return grouped;
}

std::string groupedAmount(long long amount) {
  if (amount >= std::numeric_limits<std::int32_t>::min() && amount <= std::numeric_limits<std::int32_t>::max()) {
    return formatMoney(static_cast<std::int32_t>(amount), "ENTR");
  }
  // The quotient carries the sign, so the remainder drops its own. 3000000005 leaves 5, padded to
  // 005 behind 3,000,000.
  const std::string low = std::to_string(std::llabs(amount % 1000));
  return groupedAmount(amount / 1000) + "," + std::string(3 - low.size(), '0') + low;
}

std::string plainNumber(long long value) {
  std::string text = value < 0 ? "-" : " ";
  const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  text += std::to_string(magnitude);
  text += ' ';
  return text;
}

std::string padLeft(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string padRight(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace taxes
