// How the engine stores a result. Whole dollars are rounded to nearest, ties
// to even; sums are formed in 64 bits and a result that does not fit a signed
// 32-bit amount stops the run. Arithmetic with a rate is done in extended
// precision (64-bit mantissa: exact for these magnitudes), so only the
// stores round.
//
// The engine rounds some eighty times a return, and the next step waits on
// each, so a store is one x87 integer store (fistp) where the machine has
// one: it rounds by the default mode, nearest with ties to even. Elsewhere
// the software type rounds the same way (engine/extended.h).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/amount_overflow.h"
#include "engine/extended.h"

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
// The x87 unit's own 80-bit long double where the machine has one; its
// exact 64-bit-mantissa arithmetic in software elsewhere.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(TAXES_SOFTWARE_EXTENDED)
#define TAXES_X87_EXTENDED 1
using Ext = long double;
#else
using Ext = Extended;
#endif

// Widens an operand so that the expression it starts is evaluated in extended precision.
constexpr Ext ext(Ext value) { return value; }

[[noreturn]] inline void overflow(const char* what) {
  throw AmountOverflow(std::string(what) + " does not fit a 32-bit amount");
}

inline std::int32_t fit(Wide value, const char* what) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    overflow(what);
  return static_cast<std::int32_t>(value);
}

// The nearest whole number, ties to even, as a 64-bit integer; any value
// outside its range (or NaN) gives the least one, which fits no amount.
inline std::int64_t nearestWhole(Ext value) {
#ifdef TAXES_X87_EXTENDED
  std::int64_t whole;
  asm("fistpll %0" : "=m"(whole) : "t"(value) : "st");
  return whole;
#else
  return value.nearestWhole();
#endif
}

// The nearest whole number, ties to even, kept in extended precision.
inline Ext wholeOf(Ext value) {
#ifdef TAXES_X87_EXTENDED
  return std::rint(value);
#else
  return value.rint();
#endif
}

inline std::int32_t roundDollars(Ext value, const char* what) { return fit(nearestWhole(value), what); }

inline float single(Ext value) { return static_cast<float>(value); }

}  // namespace taxes::engine_detail
