// The one rule by which typed text is read as a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace taxes {

// Skips leading blanks, tabs and line feeds, then reads an optional sign,
// digits with at most one decimal point and an optional exponent (E or D,
// either case, optional sign, digits). Reading stops at the first character
// that does not fit; text with no digits there reads as 0. A huge exponent
// gives a huge (or infinite) value: callers decide what fits.
long double readNumber(std::string_view text);

// The strict rule of the batch calculator and the command line: the whole
// text must be a number in the form above (no blanks, no other characters),
// else there is no value, where a typed field would read 0.
std::optional<long double> readStrictNumber(std::string_view text);

// A number typed into a field: after leading and trailing blanks the text
// must be wholly a number as readNumber reads it, whose whole part may group
// its digits in threes with commas ("68,500", "-1,234,567.5"). A field of
// blanks reads as 0; anything else gives nothing, for the caller to refuse.
std::optional<long double> readTypedNumber(std::string_view text);

// A number read by either rule as whole dollars (or years, or percent), the
// way every entry stores it: to nearest, ties to even; nothing when a 32-bit
// amount cannot hold it. Sign rules are the caller's, on the value as read.
std::optional<std::int32_t> wholeDollars(long double value);

}  // namespace taxes
