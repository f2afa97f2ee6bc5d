// The software extended precision gives the x87 unit's bits: every
// operation, rounding and conversion on random operands of every size and
// on the ties and carries where a rounding goes wrong first.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "engine/extended.h"

namespace taxes {
namespace {

#if __LDBL_MANT_DIG__ == 64 && !defined(__clang_analyzer__)

// The same bits: a long double's 80 (its padding left out).
::testing::AssertionResult sameBits(long double expected, Extended actual) {
  const auto got = static_cast<long double>(actual);
  if (std::memcmp(&expected, &got, 10) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hexfloat << "expected " << expected << ", got " << got;
}

class Operands {
 public:
  explicit Operands(unsigned seed) : random_(seed) {}

  // A value of one of the kinds the engine has: whole amounts, float rates,
  // products and quotients of them, and full 64-bit mantissas at any scale,
  // ties to whole numbers included.
  long double next() {
    const long double value = draw();
    return random_() % 2 ? -value : value;
  }

 private:
  long double draw() {
    switch (random_() % 9) {
      case 8:  // a power of two and a few low bits: the ties a sticky bit breaks
        return std::ldexp(static_cast<long double>((std::uint64_t{1} << 63) | (random_() % 4)),
                          static_cast<int>(random_() % 140) - 110);
      case 0:
        return static_cast<long double>(static_cast<std::int32_t>(random_()));
      case 1:
        return static_cast<long double>(static_cast<std::int64_t>(wide()) >> (random_() % 64));
      case 2: {
        const auto rate = static_cast<float>(random_() % 10000) / 10000.0f;
        return static_cast<long double>(rate);
      }
      case 3:
        return std::ldexp(static_cast<long double>(static_cast<std::int32_t>(random_())), -1);  // a half
      case 4:
        return 0.0L;
      case 5:
        return std::ldexp(static_cast<long double>(wide() | (std::uint64_t{1} << 63)), static_cast<int>(random_() % 140) - 110);
      case 6:
        return static_cast<long double>(static_cast<double>(random_()) * 1e-7);
      default:
        return static_cast<long double>(static_cast<float>(random_() % 100000) * 0.15f);
    }
  }
  std::uint64_t wide() { return (std::uint64_t{random_()} << 32) | random_(); }

  std::mt19937 random_;
};

TEST(Extended, ArithmeticGivesTheX87Bits) {
  Operands operands(1993);
  for (int n = 0; n < 1'000'000; ++n) {
    const long double a = operands.next(), b = operands.next();
    const Extended x(a), y(b);
    ASSERT_TRUE(sameBits(a, x));
    SCOPED_TRACE(::testing::Message() << std::hexfloat << a << " and " << b);
    ASSERT_TRUE(sameBits(a + b, x + y));
    ASSERT_TRUE(sameBits(a - b, x - y));
    ASSERT_TRUE(sameBits(a * b, x * y));
    if (b != 0) {
      ASSERT_TRUE(sameBits(a / b, x / y));
    }
    ASSERT_EQ(a < b, x < y);
    ASSERT_EQ(a == b, x == y);
  }
}

TEST(Extended, RoundingsAndConversionsGiveTheX87Results) {
  Operands operands(25);
  for (int n = 0; n < 1'000'000; ++n) {
    const long double a = operands.next();
    const Extended x(a);
    SCOPED_TRACE(::testing::Message() << std::hexfloat << a);
    std::int64_t whole;
    asm("fistpll %0" : "=m"(whole) : "t"(a) : "st");
    ASSERT_EQ(x.nearestWhole(), whole);
    ASSERT_TRUE(sameBits(std::rint(a), x.rint()));
    const float single = static_cast<float>(a), got = static_cast<float>(x);
    ASSERT_EQ(std::memcmp(&single, &got, sizeof single), 0) << got;
    const double wide = static_cast<double>(a), gotWide = static_cast<double>(x);
    ASSERT_EQ(std::memcmp(&wide, &gotWide, sizeof wide), 0) << gotWide;
    if (std::fabs(a) < 0x1p62L) {
      ASSERT_EQ(static_cast<std::int64_t>(x), static_cast<std::int64_t>(a));
    }
  }
}

TEST(Extended, OperandsOfEveryTypeAreTakenExactly) {
  const std::int64_t wholes[] = {0, 1, -1, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN};
  for (std::int64_t value : wholes) EXPECT_TRUE(sameBits(static_cast<long double>(value), Extended(value)));
  const double reals[] = {0.1, -0.0, 1e-310, 0x1.fffffffffffffp1023, 0.075f, 1.0 / 3};
  for (double value : reals) EXPECT_TRUE(sameBits(static_cast<long double>(value), Extended(value)));
}

#endif

}  // namespace
}  // namespace taxes
