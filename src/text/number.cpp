#include "text/number.h"

#include <cstdlib>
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
  return std::strtold(number.c_str(), nullptr);
}

std::optional<long double> readStrictNumber(std::string_view text) {
  if (text.empty() || strictNumberLength(text) != text.size()) return std::nullopt;
  return readNumber(text);
}

}  // namespace taxes
