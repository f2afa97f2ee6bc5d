// The text layer's rules that every message and every key script relies on:
// printable message text and the one UTF-8 decoder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "text/number.h"
#include "text/printable.h"
#include "text/utf8.h"

namespace taxes {
namespace {

TEST(Printable, ShowsEveryByteThatIsNotPrintableAsciiAsHex) {
  EXPECT_EQ(printable("plain text, 100% ~ok~"), "plain text, 100% ~ok~");
  // The explicit length counts each escape as one byte, 11 in all. DEL, 7F hex, is escaped too,
  // although it lies above the printable characters.
  EXPECT_EQ(printable(std::string("x\x1b]0;T\x07\n\r\t\x7f", 11)), "x\\x1B]0;T\\x07\\x0A\\x0D\\x09\\x7F");
  // Without the length the string would end at its leading NUL and be empty. The two bytes of a
  // UTF-8 letter come out as two escapes: this function works on bytes and doesn't decode.
  EXPECT_EQ(printable(std::string("\0\xC3\xA9\xFF", 4)), "\\x00\\xC3\\xA9\\xFF");
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  Utf8Status status;
  char32_t codePoint;
  std::size_t length;
};

// Without this, GoogleTest would have no readable way to print the struct and would fall back to
// dumping its bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, TakesOnlyTheShortestFormOfACodePoint) {
  const Utf8Case& c = GetParam();
  const Utf8Char decoded = decodeUtf8(c.bytes);
  EXPECT_EQ(decoded.status, c.status);
  // Code point and length are compared only for a decoded character; the zeros in the other rows
  // are never checked.
  if (c.status == Utf8Status::Character) {
    EXPECT_EQ(decoded.codePoint, c.codePoint);
    EXPECT_EQ(decoded.length, c.length);
  }
}

constexpr auto kChar = Utf8Status::Character;
constexpr auto kShort = Utf8Status::Incomplete;
constexpr auto kBad = Utf8Status::Invalid;

// Incomplete means more bytes could still finish the character: E2 96 is the start of E2 96 91. C3
// followed by x can't be mended, so it is Invalid. C0 AF would give 2F hex, the slash, which fits
// in one byte, and F4 90 80 80 would give 110000 hex, one past the highest code point.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    testing::Values(Utf8Case{"Ascii", "Ab", kChar, U'A', 1}, Utf8Case{"TwoBytes", "\xC3\xA9x", kChar, U'\u00E9', 2},
                    Utf8Case{"ThreeBytes", "\xE2\x96\x91", kChar, U'\u2591', 3},
                    Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", kChar, U'\U0001F600', 4},
                    Utf8Case{"HighestCodePoint", "\xF4\x8F\xBF\xBF", kChar, U'\U0010FFFF', 4},
                    Utf8Case{"EndsInside", "\xE2\x96", kShort, 0, 0},
                    Utf8Case{"ContinuationAlone", "\x80", kBad, 0, 0},
                    Utf8Case{"LeadWithoutContinuation", "\xC3x", kBad, 0, 0},
                    Utf8Case{"OverlongSlash", "\xC0\xAF", kBad, 0, 0},
                    Utf8Case{"OverlongNul", "\xE0\x80\x80", kBad, 0, 0},
                    Utf8Case{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", kBad, 0, 0},
                    Utf8Case{"Surrogate", "\xED\xA0\x80", kBad, 0, 0},
                    Utf8Case{"BeyondU10FFFF", "\xF4\x90\x80\x80", kBad, 0, 0},
                    Utf8Case{"FiveByteLead", "\xF8\x88\x80\x80\x80", kBad, 0, 0}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

// Every entry stores a number as whole dollars: to nearest, ties to even,
// and only while a 32-bit amount holds the rounded value.
TEST(WholeDollars, RoundsTiesToEvenAndRefusesWhatDoesNotFit) {
  // As long double, the sums below can step past the 32-bit limits; kMin - 1 in 32-bit integers
  // would overflow.
  constexpr long double kMax = std::numeric_limits<std::int32_t>::max();
  constexpr long double kMin = std::numeric_limits<std::int32_t>::min();
  // The range applies after rounding, so the two limits differ. 2147483647.5 ties to the even
  // 2147483648, which doesn't fit, while -2147483648.5 ties to the even -2147483648, which does.
  const std::pair<long double, std::optional<std::int32_t>> cases[] = {
      {2.5L, 2},
      {3.5L, 4},
      {-2.5L, -2},
      {-0.4L, 0},
      {kMax + 0.4L, std::numeric_limits<std::int32_t>::max()},
      {kMax + 0.5L, std::nullopt},
      {kMin - 0.5L, std::numeric_limits<std::int32_t>::min()},
      {kMin - 1, std::nullopt},
      {std::numeric_limits<long double>::infinity(), std::nullopt},
      {std::nanl(""), std::nullopt},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(wholeDollars(value), expected) << static_cast<double>(value);
}

}  // namespace
}  // namespace taxes
