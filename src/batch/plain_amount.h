// Reading a plain amount, the text of nearly every input field: empty (0),
// or up to nine digits after an optional minus sign, no blanks. Anything
// else is left to the full number rules. Internal to the batch library
// (batch.h inlines it into ReturnBuilder::setText) and its tests.
//
// A field of up to eight bytes is read as the one eight-byte word that ends
// with it, with no branch on its length or its sign: field lengths and signs
// vary from row to row, and a mispredicted branch per field costs more than
// the whole reading.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "law/items.h"

namespace taxes::plain_amount {

// The bytes of a word that hold the last n bytes of text ending with it.
inline constexpr auto kLastBytes = [] {
  std::array<std::uint64_t, 9> masks{};
  for (int n = 1; n <= 8; ++n) masks[static_cast<std::size_t>(n)] = ~std::uint64_t{0} << (64 - 8 * n);
  return masks;
}();

// The number of up to eight decimal digits held in the high bytes of word,
// the first digit lowest, the low bytes zero (leading zeros).
inline std::uint32_t eightDigits(std::uint64_t digits) {
  digits = digits * 10 + (digits >> 8);
  digits = (((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
           32;
  return static_cast<std::uint32_t>(digits);
}

// One at a time, for text that cannot be read as a word.
inline bool readByDigit(std::string_view text, std::int32_t& value) {
  const bool negative = !text.empty() && text.front() == '-';
  text.remove_prefix(negative);
  if (text.size() > 9 || (negative && text.empty())) return false;
  std::int32_t magnitude = 0;
  for (char c : text) {
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit > 9) return false;
    magnitude = magnitude * 10 + static_cast<std::int32_t>(digit);
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

// Reads text as a plain amount; false when it is not one. The eight bytes
// before text's end are read at once when they lie at or after readable.
inline bool read(std::string_view text, const char* readable, std::int32_t& value) {
  static_assert(std::endian::native == std::endian::little);
  const char* const end = text.data() + text.size();
  if (text.size() > 8 || end - readable < 8) [[unlikely]]
    return readByDigit(text, value);
  std::uint64_t word;
  std::memcpy(&word, end - 8, sizeof word);
  const std::size_t length = text.size();
  // The first byte of the text, taken from the word: the text may be empty.
  const auto first = static_cast<unsigned char>(word >> ((8 - length) * 8 % 64));
  const std::size_t negative = (length > 0) & (first == '-');
  const std::size_t digitCount = length - negative;
  // XOR maps exactly the digit bytes to 0 to 9; the bytes before the digits
  // are cleared, so only a digit's place can show a byte that is not one.
  const std::uint64_t digits = (word ^ 0x3030303030303030) & kLastBytes[digitCount];
  const std::uint64_t notDigit = (digits | (digits + 0x7676767676767676)) & 0x8080808080808080;
  if (notDigit != 0 || (negative && digitCount == 0)) return false;
  const auto magnitude = static_cast<std::int32_t>(eightDigits(digits));
  const auto sign = -static_cast<std::int32_t>(negative);
  value = (magnitude ^ sign) - sign;
  return true;
}

// The amounts a sign rule allows, tested as one unsigned range: no branch
// on the sign, which varies from row to row.
struct SignRange {
  std::uint32_t lowest;
  std::uint32_t span;
};

constexpr SignRange signRange(SignRule rule) {
  switch (rule) {
    case SignRule::NotNegative: return {0, std::numeric_limits<std::int32_t>::max()};
    case SignRule::NotPositive: return {std::uint32_t{1} << 31, std::uint32_t{1} << 31};
    case SignRule::EitherSign: break;
  }
  return {0, std::numeric_limits<std::uint32_t>::max()};
}

inline bool allows(SignRange range, std::int32_t value) {
  return static_cast<std::uint32_t>(value) - range.lowest <= range.span;
}

}  // namespace taxes::plain_amount
