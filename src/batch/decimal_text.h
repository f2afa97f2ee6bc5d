// Writing whole amounts as decimal text, the output's sixty numbers a row:
// four digits at a time from a table, so that nearly every amount (below
// 10,000, or two groups of four) takes a compare or two and a copy.
// Internal to the batch library (and its tests).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace taxes::decimal {

// The most bytes writeAmount writes at to: a sign and ten digits (a shorter
// amount may leave up to three more written after its end).
inline constexpr std::size_t kAmountRoom = 11;

// The four decimal digits of each number below 10,000, leading zeros
// included.
inline constexpr auto kFourDigits = [] {
  std::array<char, 4 * 10000> digits{};
  for (std::size_t n = 0; n < 10000; ++n) {
    digits[4 * n] = static_cast<char>('0' + n / 1000);
    digits[4 * n + 1] = static_cast<char>('0' + n / 100 % 10);
    digits[4 * n + 2] = static_cast<char>('0' + n / 10 % 10);
    digits[4 * n + 3] = static_cast<char>('0' + n % 10);
  }
  return digits;
}();

// A number below 10,000 without leading zeros: the last digits of its four,
// copied as four bytes (what follows the digits is overwritten later).
inline char* writeGroup(char* to, std::uint32_t group) {
  const int digits = 1 + (group >= 10) + (group >= 100) + (group >= 1000);
  std::memcpy(to, &kFourDigits[4 * group + static_cast<std::uint32_t>(4 - digits)], 4);
  return to + digits;
}

// A number below 10,000 with its leading zeros.
inline char* writeWholeGroup(char* to, std::uint32_t group) {
  std::memcpy(to, &kFourDigits[4 * group], 4);
  return to + 4;
}

// Writes value in decimal at to (a minus sign when negative, no leading
// zeros) and returns the end; kAmountRoom bytes at to may be overwritten.
inline char* writeAmount(char* to, std::int32_t value) {
  *to = '-';
  to += value < 0;
  const std::uint32_t magnitude = value < 0 ? 0 - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  if (magnitude < 10000) return writeGroup(to, magnitude);
  const std::uint32_t high = magnitude / 10000;
  if (high < 10000) to = writeGroup(to, high);
  else to = writeWholeGroup(writeGroup(to, high / 10000), high % 10000);
  return writeWholeGroup(to, magnitude % 10000);
}

}  // namespace taxes::decimal
