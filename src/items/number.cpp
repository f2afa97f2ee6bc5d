/*
 * Reads the number at the start of a text and ignores what follows it. The scan copies only a
 * sign, digits, one point and an exponent into a new string, so strtold never meets its
 * hexadecimal, infinity or NaN forms.
 */
#include "items/number.h"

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
  // D marks an exponent as E does, but strtold does not know it, so both become e: 1.5D3 reads as
  // 1500.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool expDigits = false;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      // Leading zeros and very long exponents stay meaningful but bounded.
      if (exponent.size() < 12) exponent += text[j];
      expDigits = true;
      ++j;
    }
    // An exponent mark without digits is dropped, so 12E reads as 12.
    if (expDigits) number += exponent;
  }
  return std::strtold(number.c_str(), nullptr);
}

}  // namespace taxes
