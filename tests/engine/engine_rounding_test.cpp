// How a computed amount is stored: the nearest whole dollar, ties to even,
// and a run stopped by any value that does not fit 32 bits, however far out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/rounding.h"

namespace taxes {
namespace {

using engine_detail::Ext;
using engine_detail::roundDollars;

struct RoundingCase {
  Ext value;
  std::optional<std::int32_t> stored;  // none: the run stops
};

void expectStored(const RoundingCase& c) {
  SCOPED_TRACE(static_cast<double>(c.value));
  if (c.stored)
    EXPECT_EQ(roundDollars(c.value, "amount"), *c.stored);
  else
    EXPECT_THROW(roundDollars(c.value, "amount"), AmountOverflow);
}

TEST(Rounding, NearestWholeDollarTiesToEvenOrTheRunStops) {
  const RoundingCase cases[] = {
      {Ext(0.5), 0},
      {Ext(1.5), 2},
      {Ext(2.5), 2},
      {Ext(-0.5), 0},
      {Ext(-1.5), -2},
      {Ext(-2.5), -2},
      {Ext(0.5) - Ext(0x1p-65), 0},  // the nearest below a half
      {Ext(1234.5000000001), 1235},
      {Ext(2147483647.4), 2147483647},
      {Ext(2147483646.5), 2147483646},
      {Ext(2147483647.5), std::nullopt},
      {Ext(-2147483648.5), -2147483648},
      {Ext(-2147483648.6), std::nullopt},
      {Ext(0x1p63), std::nullopt},
      {Ext(-0x1p63), std::nullopt},
      {Ext(1e30), std::nullopt},
  };
  for (const RoundingCase& c : cases) expectStored(c);
}

// Only the x87 type has these; the engine's operands never make them.
TEST(Rounding, InfinityAndNotANumberStopTheRun) {
#ifdef TAXES_X87_EXTENDED
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  for (const long double value : {kInfinity, -kInfinity, std::nanl("")}) expectStored({value, std::nullopt});
#else
  GTEST_SKIP() << "extended precision in software holds finite values only";
#endif
}

}  // namespace
}  // namespace taxes
