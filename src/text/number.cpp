#include "text/number.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace taxes {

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
  return std::strtold(number.c_str(), nullptr);
}

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

}  // namespace taxes
