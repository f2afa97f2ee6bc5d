// Amounts as the screens and the report show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace taxes {

// Digits grouped by commas, a minus sign in front of a negative amount, no
// blanks; "$" in front unless the command is ITAX or ENTR.
std::string formatMoney(std::int32_t amount, std::string_view commandCode);

// An amount as the item list and the summary show it, for sums that may not
// fit 32 bits: digits grouped by commas, a leading minus sign, nothing else.
std::string groupedAmount(long long amount);

// A number written directly to the screen: a blank or minus sign, the digits
// without grouping, one trailing blank.
std::string plainNumber(long long value);

// Text padded with blanks on the left to the width (never cut).
std::string padLeft(std::string text, std::size_t width);

// Text padded with blanks on the right, or cut, to exactly the width.
std::string padRight(std::string text, std::size_t width);

}  // namespace taxes
