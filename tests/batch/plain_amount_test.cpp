// Reading the plain amounts of the input fields: the same value or refusal
// whether the field is read as one word (after any bytes of the text before
// it) or digit by digit.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "batch/plain_amount.h"

namespace taxes {
namespace {

std::optional<std::int32_t> readAfter(std::string_view before, std::string_view field) {
  const std::string text = std::string(before) + std::string(field);
  std::int32_t value = 0;
  if (!plain_amount::read(std::string_view(text).substr(before.size()), text.data(), value)) return std::nullopt;
  return value;
}

// The plain amount of text by the standard library: digits only after an
// optional minus sign, at most nine of them.
std::optional<std::int32_t> expected(std::string_view text) {
  if (text.empty()) return 0;
  const bool negative = text.front() == '-';
  const std::string_view digits = text.substr(negative);
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TEST(PlainAmount, WordAndDigitReadsAgree) {
  const char* const fields[] = {"",         "0",         "-0",        "7",          "-7",        "00012",
                                "12345678", "-1234567",  "-12345678", "123456789",  "-123456789", "1234567890",
                                "-",        "--5",       "5-",        "+5",         " 5",         "5 ",
                                "1.5",      "1e3",       "12a4",      "/",          ":",          "99999999"};
  // What lies before a field in the same word: nothing readable, the end of
  // the last field, or digits and signs that must not be taken for it.
  const char* const befores[] = {"", "12345678,", "--------", "99999999", ",,,,,,,,"};
  for (const char* field : fields) {
    for (const char* before : befores)
      EXPECT_EQ(readAfter(before, field), expected(field)) << '"' << before << "\" then \"" << field << '"';
  }
}

TEST(PlainAmount, RandomFieldsAfterRandomBytes) {
  std::mt19937 random(20261220);
  const std::string alphabet = "0123456789-,+ .e";
  for (int trial = 0; trial < 20000; ++trial) {
    std::string before(8, ' '), field(random() % 11, ' ');
    for (char& c : before) c = alphabet[random() % alphabet.size()];
    // Mostly digits, as real fields are, with now and then another byte.
    for (char& c : field) c = random() % 8 ? static_cast<char>('0' + random() % 10) : alphabet[random() % alphabet.size()];
    if (!field.empty() && random() % 3 == 0) field[0] = '-';
    ASSERT_EQ(readAfter(before, field), expected(field)) << '"' << before << "\" then \"" << field << '"';
  }
}

TEST(PlainAmount, SignRangesAllowWhatTheRuleAllows) {
  struct Case {
    SignRule rule;
    std::int32_t value;
    bool allowed;
  };
  const Case cases[] = {
      {SignRule::NotNegative, 0, true},          {SignRule::NotNegative, 1, true},
      {SignRule::NotNegative, INT32_MAX, true},  {SignRule::NotNegative, -1, false},
      {SignRule::NotNegative, INT32_MIN, false}, {SignRule::NotPositive, 0, true},
      {SignRule::NotPositive, -1, true},         {SignRule::NotPositive, INT32_MIN, true},
      {SignRule::NotPositive, 1, false},         {SignRule::NotPositive, INT32_MAX, false},
      {SignRule::EitherSign, INT32_MIN, true},   {SignRule::EitherSign, INT32_MAX, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plain_amount::allows(plain_amount::signRange(c.rule), c.value), c.allowed)
        << static_cast<int>(c.rule) << " " << c.value;
}

}  // namespace
}  // namespace taxes
