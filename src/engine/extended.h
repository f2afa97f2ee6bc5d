// Extended precision with a 64-bit mantissa, in software, for a machine
// whose long double is not the x87 80-bit format (WebAssembly's is a 128-bit
// quad done in software, many times slower). Each operation rounds its exact
// result once to 64 bits, to nearest with ties to even, exactly as the x87
// unit does in its default mode, so the engine computes the same bits on
// both. Only what the engine needs: finite values (its operands are amounts
// and rates), sums, differences, products, quotients, comparisons, and the
// roundings to whole numbers and to float that its stores make.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

namespace taxes {

class Extended {
 public:
  constexpr Extended() = default;
  template <std::integral Integer>
  constexpr Extended(Integer value) : Extended(fromInteger(static_cast<std::int64_t>(value))) {}
  constexpr Extended(float value) : Extended(fromDouble(value)) {}
  constexpr Extended(double value) : Extended(fromDouble(value)) {}

  friend constexpr Extended operator+(Extended a, Extended b) { return add(a, b, false); }
  friend constexpr Extended operator-(Extended a, Extended b) { return add(a, b, true); }
  friend constexpr Extended operator*(Extended a, Extended b);
  friend constexpr Extended operator/(Extended a, Extended b);
  constexpr Extended operator-() const {
    Extended negated = *this;
    negated.negative_ = !negative_;
    return negated;
  }
  Extended& operator+=(Extended other) { return *this = *this + other; }
  Extended& operator-=(Extended other) { return *this = *this - other; }
  Extended& operator*=(Extended other) { return *this = *this * other; }
  Extended& operator/=(Extended other) { return *this = *this / other; }

  friend constexpr bool operator==(Extended a, Extended b) { return compare(a, b) == 0; }
  friend constexpr std::strong_ordering operator<=>(Extended a, Extended b) { return compare(a, b) <=> 0; }

  // The nearest whole number, ties to even, as the x87 integer store gives
  // it: a value outside the 64-bit range gives the least one.
  constexpr std::int64_t nearestWhole() const;
  // The same as a value (the sign of a zero kept), for any magnitude.
  constexpr Extended rint() const;
  // Rounded once to the float or double nearest, ties to even.
  constexpr explicit operator float() const { return static_cast<float>(roundedTo(24)); }
  constexpr explicit operator double() const { return roundedTo(53); }
#if __LDBL_MANT_DIG__ == 64
  // Exact, to and from the x87 type where the machine has it, to hold the
  // two against each other.
  explicit Extended(long double value) {
    if (value == 0) {
      negative_ = __builtin_signbit(value);
      return;
    }
    int exponent = 0;
    const long double fraction = __builtin_frexpl(value, &exponent);  // 0.5 <= |fraction| < 1
    negative_ = fraction < 0;
    mantissa_ = static_cast<std::uint64_t>(__builtin_ldexpl(negative_ ? -fraction : fraction, 64));
    exponent_ = exponent - 64;
  }
  explicit operator long double() const {
    const long double magnitude = __builtin_ldexpl(static_cast<long double>(mantissa_), exponent_);
    return negative_ ? -magnitude : magnitude;
  }
#endif
  // Toward zero, as a conversion to an integer type is.
  template <std::integral Integer>
  constexpr explicit operator Integer() const {
    return static_cast<Integer>(truncated());
  }

 private:
  __extension__ typedef unsigned __int128 Wide;
  static constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

  // The value is (negative ? -1 : 1) * mantissa * 2^exponent; a mantissa
  // other than 0 has its top bit set.
  std::uint64_t mantissa_ = 0;
  std::int32_t exponent_ = 0;
  bool negative_ = false;

  constexpr Extended(std::uint64_t mantissa, std::int32_t exponent, bool negative)
      : mantissa_(mantissa), exponent_(exponent), negative_(negative) {}
  constexpr bool zero() const { return mantissa_ == 0; }

  static constexpr Extended fromInteger(std::int64_t value) {
    if (value == 0) return {};
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const int shift = std::countl_zero(magnitude);
    return {magnitude << shift, -shift, negative};
  }

  static constexpr Extended fromDouble(double value) {
    const auto bits = __builtin_bit_cast(std::uint64_t, value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    std::int32_t exponent = biased - 1075;
    if (biased != 0)
      fraction |= std::uint64_t{1} << 52;
    else
      exponent = -1074;  // subnormal
    if (fraction == 0) return {0, 0, negative};
    const int shift = std::countl_zero(fraction);
    return {fraction << shift, exponent - shift, negative};
  }

  // The exact value sign * (high:low) * 2^exponent, high:low not 0,
  // rounded to 64 bits. In 64-bit steps: WebAssembly has no 128-bit shift.
  static constexpr Extended rounded(bool negative, std::uint64_t high, std::uint64_t low,
                                    std::int32_t exponent) {
    if (high == 0) {
      high = low;
      low = 0;
      exponent -= 64;
    }
    const int shift = std::countl_zero(high);
    if (shift > 0) {
      high = (high << shift) | (low >> (64 - shift));
      low <<= shift;
      exponent -= shift;
    }
    exponent += 64;
    if (low > kTopBit || (low == kTopBit && (high & 1) != 0)) {
      if (++high == 0) {
        high = kTopBit;
        ++exponent;
      }
    }
    return {high, exponent, negative};
  }
  static constexpr Extended rounded(bool negative, Wide bits, std::int32_t exponent) {
    return rounded(negative, static_cast<std::uint64_t>(bits >> 64), static_cast<std::uint64_t>(bits), exponent);
  }

  static constexpr Extended add(Extended a, Extended b, bool subtract) {
    if (subtract) b.negative_ = !b.negative_;
    if (b.zero()) return a.zero() ? Extended{0, 0, a.negative_ && b.negative_} : a;
    if (a.zero()) return b;
    if (a.exponent_ < b.exponent_ || (a.exponent_ == b.exponent_ && a.mantissa_ < b.mantissa_)) {
      const Extended larger = b;
      b = a;
      a = larger;
    }
    // b aligned to a as two words below a's mantissa; the bits it loses
    // beyond them kept as one sticky bit far below the rounding place.
    const auto distance = static_cast<std::uint32_t>(a.exponent_ - b.exponent_);
    std::uint64_t high = 0, low = 0;
    if (distance == 0) {
      high = b.mantissa_;
    } else if (distance < 64) {
      high = b.mantissa_ >> distance;
      low = b.mantissa_ << (64 - distance);
    } else if (distance < 128) {
      low = b.mantissa_ >> (distance - 64);
      low |= static_cast<std::uint64_t>(distance > 64 && (b.mantissa_ << (128 - distance)) != 0);
    } else {
      low = 1;
    }
    if (a.negative_ == b.negative_) {
      const std::uint64_t sum = a.mantissa_ + high;
      if (sum >= a.mantissa_) return rounded(a.negative_, sum, low, a.exponent_ - 64);
      // The carry: one bit more, the lowest kept as sticky.
      return rounded(a.negative_, (sum >> 1) | kTopBit, (sum << 63) | (low >> 1) | (low & 1), a.exponent_ - 63);
    }
    const std::uint64_t borrow = low != 0 ? 1 : 0;
    const std::uint64_t differenceHigh = a.mantissa_ - high - borrow;
    const std::uint64_t differenceLow = 0 - low;
    if (differenceHigh == 0 && differenceLow == 0) return {};  // an exact cancellation is +0
    return rounded(a.negative_, differenceHigh, differenceLow, a.exponent_ - 64);
  }

  static constexpr int compare(Extended a, Extended b) {
    if (a.zero() && b.zero()) return 0;
    if (a.zero()) return b.negative_ ? 1 : -1;
    if (b.zero()) return a.negative_ ? -1 : 1;
    if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;
    int magnitude = 0;
    if (a.exponent_ != b.exponent_)
      magnitude = a.exponent_ < b.exponent_ ? -1 : 1;
    else if (a.mantissa_ != b.mantissa_)
      magnitude = a.mantissa_ < b.mantissa_ ? -1 : 1;
    return a.negative_ ? -magnitude : magnitude;
  }

  // The value rounded to a mantissa of that many bits, as a double (exact
  // for 24 and 53 bits in the normal range of doubles).
  constexpr double roundedTo(int bits) const {
    if (zero()) return negative_ ? -0.0 : 0.0;
    const int dropped = 64 - bits;
    std::uint64_t kept = mantissa_ >> dropped;
    const std::uint64_t rest = mantissa_ & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;  // a carry to 2^bits stays exact
    const std::int32_t exponent = exponent_ + dropped;
    const auto scale = __builtin_bit_cast(double, static_cast<std::uint64_t>(exponent + 1023) << 52);
    const double value = static_cast<double>(kept) * scale;
    return negative_ ? -value : value;
  }

  constexpr std::int64_t truncated() const {
    if (zero() || exponent_ <= -64) return 0;
    if (exponent_ >= 0) return std::numeric_limits<std::int64_t>::min();
    const std::uint64_t whole = mantissa_ >> -exponent_;
    return negative_ ? static_cast<std::int64_t>(0 - whole) : static_cast<std::int64_t>(whole);
  }
};

constexpr Extended operator*(Extended a, Extended b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.zero() || b.zero()) return {0, 0, negative};
  return Extended::rounded(negative, static_cast<Extended::Wide>(a.mantissa_) * b.mantissa_, a.exponent_ + b.exponent_);
}

constexpr Extended operator/(Extended a, Extended b) {
  const bool negative = a.negative_ != b.negative_;
  if (a.zero()) return {0, 0, negative};
  // Two long divisions give 65 and 64 more bits of the quotient; what is
  // left is one sticky bit.
  using Wide = Extended::Wide;
  const Wide first = (static_cast<Wide>(a.mantissa_) << 64) / b.mantissa_;
  const auto remainder = static_cast<std::uint64_t>((static_cast<Wide>(a.mantissa_) << 64) % b.mantissa_);
  const Wide second = (static_cast<Wide>(remainder) << 64) / b.mantissa_;
  const bool lost = (second & 3) != 0 || (static_cast<Wide>(remainder) << 64) % b.mantissa_ != 0;
  const Wide bits = (first << 62) | (second >> 2) | static_cast<Wide>(lost);
  return Extended::rounded(negative, bits, a.exponent_ - b.exponent_ - 64 - 62);
}

constexpr std::int64_t Extended::nearestWhole() const {
  constexpr std::int64_t kIndefinite = std::numeric_limits<std::int64_t>::min();
  if (zero() || exponent_ < -64) return 0;
  if (exponent_ >= 0) return kIndefinite;  // at least 2^63
  const auto shift = static_cast<std::uint32_t>(-exponent_);  // 1 to 64
  std::uint64_t whole = shift == 64 ? 0 : mantissa_ >> shift;
  const std::uint64_t rest = mantissa_ << (64 - shift);
  if (rest > kTopBit || (rest == kTopBit && (whole & 1) != 0)) ++whole;
  if (whole > kTopBit || (whole == kTopBit && !negative_)) return kIndefinite;
  return negative_ ? static_cast<std::int64_t>(0 - whole) : static_cast<std::int64_t>(whole);
}

constexpr Extended Extended::rint() const {
  if (zero() || exponent_ >= 0) return *this;
  const std::int64_t whole = nearestWhole();
  if (whole == 0) return {0, 0, negative_};
  return fromInteger(whole);
}

}  // namespace taxes
