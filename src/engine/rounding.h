// How the engine stores a result. Whole dollars are rounded to nearest, ties
// to even; sums are formed in 64 bits and a result that does not fit a signed
// 32-bit amount stops the run. Arithmetic with a rate is done in long double
// (exact for these magnitudes), so only the stores round.
//
// Rounding uses std::rint, which in the default rounding mode gives exactly
// what std::nearbyint gives but compiles to one instruction (nearbyint saves
// and restores the floating-point environment on every call); it may set the
// inexact flag, which nothing reads. The whole number is then converted
// through double, exact within 32 bits, because a direct conversion from long
// double switches the x87 rounding mode twice. Both matter: the engine rounds
// some eighty times a return.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/income_tax.h"

namespace taxes {

// A stored whole-dollar value: nearest, ties to even (the default rounding mode).
inline long double roundToWhole(long double value) { return std::nearbyint(value); }

inline bool fitsInt32(long double value) {
  return value >= static_cast<long double>(std::numeric_limits<std::int32_t>::min()) &&
         value <= static_cast<long double>(std::numeric_limits<std::int32_t>::max());
}

}  // namespace taxes

namespace taxes::engine_detail {

using Wide = std::int64_t;
using Ext = long double;

// Widens an operand so that the expression it starts is evaluated in long double.
constexpr Ext ext(Ext value) { return value; }

[[noreturn]] inline void overflow(const char* what) {
  throw AmountOverflow(std::string(what) + " does not fit a 32-bit amount");
}

inline std::int32_t fit(Wide value, const char* what) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    overflow(what);
  return static_cast<std::int32_t>(value);
}

inline std::int32_t roundDollars(Ext value, const char* what) {
  const Ext whole = std::rint(value);
  if (!(whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()))
    overflow(what);
  return static_cast<std::int32_t>(static_cast<double>(whole));
}

inline float single(Ext value) { return static_cast<float>(value); }

}  // namespace taxes::engine_detail
