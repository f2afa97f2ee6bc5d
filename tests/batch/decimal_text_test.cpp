// The output's number writers against the standard library's, at every
// change of length and sign and on a spread of values between.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "batch/decimal_text.h"

namespace taxes {
namespace {

// What both writers write, the one after a comma without it: they must agree.
std::string written(std::int32_t value) {
  char text[decimal::kAmountRoom];
  const std::string alone(text, decimal::writeAmount(text, value));
  char field[1 + decimal::kAmountRoom];
  const std::string afterComma(field, decimal::writeCommaAmount(field, value));
  EXPECT_EQ(afterComma, "," + alone) << value;
  return alone;
}

std::string expected(std::int32_t value) {
  char text[16];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

TEST(DecimalText, EveryLengthAndSignAsToChars) {
  std::vector<std::int32_t> values = {0, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max()};
  for (std::int64_t power = 1; power <= 1000000000; power *= 10)
    for (std::int64_t value : {power - 1, power, power + 1, 2 * power - 1, 5 * power})
      for (std::int64_t signed_value : {value, -value})
        if (signed_value >= std::numeric_limits<std::int32_t>::min() &&
            signed_value <= std::numeric_limits<std::int32_t>::max())
          values.push_back(static_cast<std::int32_t>(signed_value));
  // Every bit width's edges, where the digit count is read from a table.
  for (int bit = 0; bit < 31; ++bit)
    for (std::int64_t value : {(std::int64_t{1} << bit) - 1, std::int64_t{1} << bit})
      values.push_back(static_cast<std::int32_t>(value));
  for (std::int32_t value : values) EXPECT_EQ(written(value), expected(value)) << value;
}

TEST(DecimalText, ASpreadOfValuesAsToChars) {
  for (std::int64_t value = std::numeric_limits<std::int32_t>::min(); value <= std::numeric_limits<std::int32_t>::max();
       value += 999983)
    ASSERT_EQ(written(static_cast<std::int32_t>(value)), expected(static_cast<std::int32_t>(value)));
  for (std::int32_t value = -100000; value <= 100000; ++value) ASSERT_EQ(written(value), expected(value));
}

}  // namespace
}  // namespace taxes
