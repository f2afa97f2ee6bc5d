// Writing whole amounts as decimal text, the output's sixty numbers a row.
// Internal to the batch library (and its tests).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace taxes::decimal {

// The longest amount: a sign and ten digits.
inline constexpr std::size_t kLongestAmount = 11;

// Decimal digits of value (at least one) from its bit width: within one
// width the count steps up by one at most, at a power of ten, and adding the
// entry of the width carries into bit 32 just there.
inline constexpr auto kDigitSteps = [] {
  std::array<std::uint64_t, 32> steps{};
  for (int width = 1; width <= 32; ++width) {
    const std::uint64_t least = std::uint64_t{1} << (width - 1);
    std::uint64_t digits = 1, power = 10;
    for (; power <= least; power *= 10) ++digits;
    const std::uint64_t carry = power < (std::uint64_t{1} << 32) ? (std::uint64_t{1} << 32) - power : 0;
    steps[static_cast<std::size_t>(width - 1)] = (digits << 32) + carry;
  }
  return steps;
}();

inline int digitCount(std::uint32_t value) {
  return static_cast<int>((value + kDigitSteps[static_cast<std::size_t>(std::bit_width(value | 1) - 1)]) >> 32);
}

// Two decimal digits of each number below 100.
inline constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[static_cast<std::size_t>(2 * n)] = static_cast<char>('0' + n / 10);
    pairs[static_cast<std::size_t>(2 * n + 1)] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// Writes value in decimal at to (a minus sign when negative, no leading
// zeros) and returns the end: the length first, then two digits a step
// from the right. Zero, nearly half the output, takes one store.
inline char* writeAmount(char* to, std::int32_t value) {
  if (value == 0) {
    *to = '0';
    return to + 1;
  }
  if (value < 0) *to++ = '-';
  std::uint32_t rest = value < 0 ? 0 - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char* const end = to + digitCount(rest);
  char* at = end;
  for (; rest >= 100; rest /= 100) {
    at -= 2;
    std::memcpy(at, &kDigitPairs[2 * (rest % 100)], 2);
  }
  if (rest >= 10)
    std::memcpy(at - 2, &kDigitPairs[2 * rest], 2);
  else
    at[-1] = static_cast<char>('0' + rest);
  return end;
}

}  // namespace taxes::decimal
