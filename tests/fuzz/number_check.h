// The number-reading rule on arbitrary text, checked against a reference
// that reads the same prefix digit by digit.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/number.h"
#include "program_check.h"

namespace taxes::fuzz {

// The number at the start of a text as the rule defines it, kept as its
// significant digits and a power of ten.
struct DecimalPrefix {
  bool negative = false;
  bool digits = false;        // any digit before the point or after it
  std::string significant;    // without leading zeros; empty for zero
  long long order = 0;        // power of ten of the first significant digit
};

inline DecimalPrefix readDecimalPrefix(std::string_view text) {
  DecimalPrefix d;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  long long integerDigits = 0;
  bool point = false;
  long long leadingZeros = 0;  // zeros before the first significant digit, point ignored
  long long zerosBeforePoint = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    d.digits = true;
    if (!point) ++integerDigits;
    if (d.significant.empty() && c == '0') {
      ++leadingZeros;
      if (!point) ++zerosBeforePoint;
      continue;
    }
    d.significant += c;
  }
  if (!d.digits || d.significant.empty()) return d;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    bool negativeExponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negativeExponent = text[j++] == '-';
    for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[j] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  // The first significant digit stands integerDigits - zerosBeforePoint - 1
  // places before the point when it is in the integer part, and
  // leadingZeros - integerDigits + 1 places after it otherwise.
  const long long place = integerDigits > zerosBeforePoint ? integerDigits - zerosBeforePoint - 1
                                                          : -(leadingZeros - integerDigits + 1);
  d.order = place + exponent;
  return d;
}

inline std::string longDoubleText(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.18Lg", value);
  return text;
}

// Invariants of readNumber on one text; problems are added to out.
inline void checkNumber(std::string_view text, Findings& out) {
  const auto show = [&] {
    std::string shown;
    for (char c : text.substr(0, 60)) shown += (c >= 32 && c < 127) ? c : '?';
    return "\"" + shown + (text.size() > 60 ? "...\"" : "\"");
  };
  const long double value = readNumber(text);
  if (std::isnan(value)) return out.add(show() + " reads as NaN");
  const DecimalPrefix d = readDecimalPrefix(text);
  if (d.significant.empty()) {
    if (value != 0) out.add(show() + " reads as " + longDoubleText(value) + ", not 0");
    return;
  }
  if ((value < 0) != d.negative && value != 0) out.add(show() + " reads with the wrong sign");
  if (d.order > 4940) {
    if (!std::isinf(value)) out.add(show() + " is beyond every long double but reads as finite");
    return;
  }
  if (d.order < -4960) return;  // below the smallest subnormal
  if (d.order > 4900 || d.order < -4900) return;
  if (!std::isfinite(value) || value == 0) return out.add(show() + " reads as " + longDoubleText(value));
  // Up to 19 significant digits, exact in 64 bits; the rest changes the
  // value by less than 1e-18 of it.
  const std::string head = d.significant.substr(0, 19);
  std::uint64_t mantissa = 0;
  for (char c : head) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
  const long double reference =
      static_cast<long double>(mantissa) * std::pow(10.0L, static_cast<long double>(d.order - static_cast<long long>(head.size()) + 1));
  const long double magnitude = std::fabs(value);
  if (std::fabs(magnitude - reference) > 1e-14L * reference) {
    out.add(show() + " reads as " + longDoubleText(magnitude) + " (magnitude), expected " + longDoubleText(reference));
  }
}

// The field rule reads only text that is wholly a number, and then as the
// rule above reads it without its group commas; blanks around it change
// nothing.
inline void checkTypedNumber(const std::string& text, Findings& out) {
  const std::optional<long double> typed = readTypedNumber(text);
  if (typed != readTypedNumber(" " + text + "\t ")) out.add("blanks around a typed number change its reading");
  if (!typed) return;
  std::string plain;
  for (char c : text)
    if (c != ',') plain += c;
  const long double value = readNumber(plain);
  if (!(*typed == value || (std::isnan(*typed) && std::isnan(value)))) out.add("a typed number reads otherwise than the rule");
  if (readTypedNumber(text + "X")) out.add("a typed number with a letter after it is read");
}

// The rule ignores leading blanks, and a comma ends every number.
inline Findings checkNumberBytes(std::string_view bytes) {
  Findings findings;
  const std::string text(bytes);
  checkNumber(text, findings);
  checkTypedNumber(text, findings);
  const long double value = readNumber(text);
  const long double withBlanks = readNumber(" \t\n" + text);
  const long double withTail = readNumber(text + ",9E9");
  const auto same = [](long double a, long double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
  if (!same(value, withBlanks)) findings.add("leading blanks change the value");
  if (!same(value, withTail)) findings.add("text after a comma changes the value");
  return findings;
}

}  // namespace taxes::fuzz
