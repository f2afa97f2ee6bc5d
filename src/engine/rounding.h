// How the engine stores a result. Whole dollars are rounded to nearest, ties
// to even; sums are formed in 64 bits and a result that does not fit a signed
// 32-bit amount stops the run. Arithmetic with a rate is done in long double
// (exact for these magnitudes), so only the stores round.
//
// The engine rounds some eighty times a return, and the next step waits on
// each, so a store is one x87 integer store (fistp) where the machine has
// one: it rounds by the default mode, nearest with ties to even. Elsewhere
// std::rint, which in the default mode gives exactly what std::nearbyint
// gives without saving and restoring the floating-point environment; it may
// set the inexact flag, which nothing reads.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/amount_overflow.h"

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

// The nearest whole number, ties to even, as a 64-bit integer; any value
// outside its range (or NaN) gives the least one, which fits no amount.
inline std::int64_t nearestWhole(Ext value) {
#if defined(__x86_64__) || defined(__i386__)
  std::int64_t whole;
  asm("fistpll %0" : "=m"(whole) : "t"(value) : "st");
  return whole;
#else
  const Ext whole = std::rint(value);
  if (!(whole >= -0x1p63L && whole < 0x1p63L)) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(whole);
#endif
}

inline std::int32_t roundDollars(Ext value, const char* what) { return fit(nearestWhole(value), what); }

inline float single(Ext value) { return static_cast<float>(value); }

}  // namespace taxes::engine_detail
