// How a computed amount is stored: the nearest whole dollar, ties to even,
// and a run stopped by any value that does not fit 32 bits, however far out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "engine/rounding.h"

namespace taxes {
namespace {

using engine_detail::roundDollars;

struct RoundingCase {
  long double value;
  std::optional<std::int32_t> stored;  // none: the run stops
};

TEST(Rounding, NearestWholeDollarTiesToEvenOrTheRunStops) {
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  const RoundingCase cases[] = {
      {0.5L, 0},
      {1.5L, 2},
      {2.5L, 2},
      {-0.5L, 0},
      {-1.5L, -2},
      {-2.5L, -2},
      {0.49999999999999999999L, 0},
      {1234.5000000001L, 1235},
      {2147483647.4L, 2147483647},
      {2147483646.5L, 2147483646},
      {2147483647.5L, std::nullopt},
      {-2147483648.5L, -2147483648},
      {-2147483648.6L, std::nullopt},
      {0x1p63L, std::nullopt},
      {-0x1p63L, std::nullopt},
      {1e30L, std::nullopt},
      {kInfinity, std::nullopt},
      {-kInfinity, std::nullopt},
      {std::nanl(""), std::nullopt},
  };
  for (const RoundingCase& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    if (c.stored)
      EXPECT_EQ(roundDollars(c.value, "amount"), *c.stored);
    else
      EXPECT_THROW(roundDollars(c.value, "amount"), AmountOverflow);
  }
}

}  // namespace
}  // namespace taxes
