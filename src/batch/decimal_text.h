// Writing whole amounts as decimal text, the output's sixty numbers a row:
// four digits at a time from tables, so that nearly every amount (below
// 10,000, or two groups of four) takes a compare or two, a load and a store.
// Internal to the batch library (and its tests).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace taxes::decimal {

// The most bytes writeAmount writes at to: a sign and ten digits. A shorter
// amount leaves up to seven bytes written after its end, within the same
// room, for the next write to overwrite.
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

// Each number below 10,000 without leading zeros, as the eight bytes to
// store: its digits first, its digit count in the last byte.
inline constexpr auto kShortGroups = [] {
  static_assert(std::endian::native == std::endian::little);
  std::array<std::uint64_t, 10000> groups{};
  for (std::uint64_t n = 0; n < 10000; ++n) {
    const std::uint64_t count = 1 + (n >= 10) + (n >= 100) + (n >= 1000);
    std::uint64_t group = count << 56;
    for (std::uint64_t k = 0, rest = n; k < count; ++k, rest /= 10)
      group |= (std::uint64_t{'0'} + rest % 10) << (8 * (count - 1 - k));
    groups[n] = group;
  }
  return groups;
}();

// A number below 10,000 without leading zeros: eight bytes stored, the
// digits' end returned.
inline char* writeGroup(char* to, std::uint32_t group) {
  const std::uint64_t bytes = kShortGroups[group];
  std::memcpy(to, &bytes, sizeof bytes);
  return to + (bytes >> 56);
}

// A number below 10,000 with its leading zeros.
inline char* writeWholeGroup(char* to, std::uint32_t group) {
  std::memcpy(to, &kFourDigits[4 * group], 4);
  return to + 4;
}

inline char* writeMagnitude(char* to, std::uint32_t magnitude) {
  if (magnitude < 10000) return writeGroup(to, magnitude);
  const std::uint32_t high = magnitude / 10000;
  if (high < 10000) to = writeGroup(to, high);
  else to = writeWholeGroup(writeGroup(to, high / 10000), high % 10000);
  return writeWholeGroup(to, magnitude % 10000);
}

inline std::uint32_t magnitudeOf(std::int32_t value) {
  return value < 0 ? 0 - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
}

// Writes value in decimal at to (a minus sign when negative, no leading
// zeros) and returns the end; kAmountRoom bytes at to may be overwritten.
inline char* writeAmount(char* to, std::int32_t value) {
  *to = '-';
  return writeMagnitude(to + (value < 0), magnitudeOf(value));
}

// A comma, then the amount: 1 + kAmountRoom bytes at to may be overwritten.
inline char* writeCommaAmount(char* to, std::int32_t value) {
  std::memcpy(to, ",-", 2);
  return writeMagnitude(to + 1 + (value < 0), magnitudeOf(value));
}

}  // namespace taxes::decimal
