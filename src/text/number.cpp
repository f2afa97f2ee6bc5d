#include "text/number.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace taxes {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the number that starts text in the form readNumber reads,
// or 0 when text does not start with one (an exponent marker must be
// followed by digits).
std::size_t strictNumberLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i]))
      digits = true;
    else if (text[i] == '.' && !point)
      point = true;
    else
      break;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == exponentStart) return 0;
  }
  return i;
}

// A decimal as 0.DIGITS x 10^exponent, without leading or trailing zeros.
struct Decimal {
  bool negative = false;
  std::string digits;
  long long exponent = 0;
};

// Text in the form the reader builds (sign, digits, point, e and exponent).
Decimal decimalOf(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  long long pointAt = -1, count = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      pointAt = count;
      continue;
    }
    if (d.digits.empty() && text[i] == '0') {
      --d.exponent;  // a leading zero shifts the first digit right
    } else {
      d.digits += text[i];
    }
    ++count;
  }
  d.exponent += pointAt < 0 ? count : pointAt;
  if (i < text.size()) d.exponent += std::strtoll(std::string(text.substr(i + 1)).c_str(), nullptr, 10);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// The sign of |a| - |b|.
int compareMagnitudes(const Decimal& a, const Decimal& b) {
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  const int order = a.digits.compare(b.digits);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Decimal digits of a whole number, most significant first: digits x factor + add.
void multiplyDigits(std::string& digits, int factor, int add = 0) {
  int carry = add;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    const int d = (*it - '0') * factor + carry;
    *it = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  for (; carry > 0; carry /= 10) digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
}

// The exact decimal of (2 x whole + 1) x 2^power.
Decimal oddMultipleOfPower(unsigned long long whole, int power) {
  std::string digits = std::to_string(whole);
  multiplyDigits(digits, 2, 1);
  long long shift = 0;
  for (; power > 0; --power) multiplyDigits(digits, 2);
  for (; power < 0; ++power, --shift) multiplyDigits(digits, 5);
  return decimalOf(digits + "e" + std::to_string(shift));
}

// The value of a decimal rounded to the 64-bit mantissa of the x87 extended
// format, nearest, ties to even, where long double is wider (WebAssembly's
// is 113 bits), so that typed numbers round alike on every platform. The
// wider value is the decimal already rounded once: only when it lies exactly
// halfway between two 64-bit values does the decimal itself decide.
long double extendedValue(const std::string& decimal) {
  const long double wide = std::strtold(decimal.c_str(), nullptr);
  if (wide == 0 || !std::isfinite(wide)) return wide;
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(wide), &exponent);
  const long double scaled = std::ldexp(fraction, 64);
  long double whole = std::floor(scaled);
  const long double rest = scaled - whole;
  if (rest == 0) return wide;
  bool up = rest > 0.5L;
  if (rest == 0.5L) {
    const auto lower = static_cast<unsigned long long>(whole);
    const int side = compareMagnitudes(decimalOf(decimal), oddMultipleOfPower(lower, exponent - 65));
    up = side > 0 || (side == 0 && lower % 2 == 1);
  }
  if (up) whole += 1;
  return std::copysign(std::ldexp(whole, exponent - 64), wide);
}

}  // namespace

long double readNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0L;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool expDigits = false;
    std::size_t significant = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      expDigits = true;
      // Leading zeros carry no value; beyond ten digits the value is out of
      // any range anyway, so the exponent text stays short.
      if ((text[j] != '0' || significant > 0) && significant < 10) {
        exponent += text[j];
        ++significant;
      }
      ++j;
    }
    if (significant == 0) exponent += '0';
    if (expDigits) number += exponent;
  }
  return extendedValue(number);
}

std::optional<long double> readStrictNumber(std::string_view text) {
  if (text.empty() || strictNumberLength(text) != text.size()) return std::nullopt;
  return readNumber(text);
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Scans the digits of a whole part, grouped in threes by commas or not, from
// i; appends them without the commas. False when a comma breaks the groups.
bool scanWholePart(std::string_view text, std::size_t& i, std::string& digits) {
  const std::size_t start = i;
  while (i < text.size() && isDigit(text[i])) digits += text[i++];
  const std::size_t firstGroup = i - start;
  if (i == text.size() || text[i] != ',') return true;
  if (firstGroup == 0 || firstGroup > 3) return false;
  while (i < text.size() && text[i] == ',') {
    ++i;
    for (int k = 0; k < 3; ++k, ++i) {
      if (i >= text.size() || !isDigit(text[i])) return false;
      digits += text[i];
    }
  }
  return i == text.size() || !isDigit(text[i]);
}

// Scans an exponent (E or D, optional sign, at least one digit) from i.
bool scanExponent(std::string_view text, std::size_t& i, std::string& out) {
  const char mark = text[i];
  if (mark != 'E' && mark != 'e' && mark != 'D' && mark != 'd') return false;
  out += text[i++];
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out += text[i++];
  const std::size_t digitsAt = i;
  while (i < text.size() && isDigit(text[i])) out += text[i++];
  return i > digitsAt;
}

}  // namespace

std::optional<long double> readTypedNumber(std::string_view text) {
  std::size_t from = 0, to = text.size();
  while (from < to && isBlank(text[from])) ++from;
  while (to > from && isBlank(text[to - 1])) --to;
  const std::string_view number = text.substr(from, to - from);
  if (number.empty()) return 0.0L;
  std::string plain;
  std::size_t i = 0;
  if (number[i] == '+' || number[i] == '-') plain += number[i++];
  std::string digits;
  if (!scanWholePart(number, i, digits)) return std::nullopt;
  plain += digits;
  if (i < number.size() && number[i] == '.') {
    plain += number[i++];
    for (; i < number.size() && isDigit(number[i]); ++i) {
      digits += number[i];
      plain += number[i];
    }
  }
  if (digits.empty()) return std::nullopt;
  if (i < number.size() && !scanExponent(number, i, plain)) return std::nullopt;
  if (i != number.size()) return std::nullopt;
  return readNumber(plain);
}

std::optional<std::int32_t> wholeDollars(long double value) {
  // nearbyint rounds by the default mode, to nearest with ties to even.
  const long double whole = std::nearbyint(value);
  if (!(whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(whole);
}

}  // namespace taxes
