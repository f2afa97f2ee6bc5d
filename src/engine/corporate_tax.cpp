#include "engine/corporate_tax.h"

#include "engine/rounding.h"

namespace taxes {

namespace {

bool holds(const CorporateBracket& row, std::int32_t income) {
  switch (row.test) {
    case BracketTest::AtMost: return income <= row.limit;
    case BracketTest::Above: return income > row.limit;
    case BracketTest::AtLeast: return income >= row.limit;
  }
  return false;
}

// Difference, product and sum in long double, rounded once when stored.
long double bracketTax(const CorporateBracket& row, std::int32_t income) {
  const long double excess = static_cast<long double>(income) - row.excessOver;
  return row.base + excess * static_cast<long double>(row.rate);
}

}  // namespace

std::int32_t corporateTax(std::int32_t income, bool serviceCorporation, const CorporateTaxLaw& law) {
  if (income <= 0) return 0;
  long double tax = 0;
  if (serviceCorporation) {
    tax = income * static_cast<long double>(law.serviceCorporationRate);
  } else {
    for (const CorporateBracket& row : law.brackets)
      if (holds(row, income)) tax = bracketTax(row, income);
  }
  // At most 39% of a 32-bit income plus a base: always fits.
  return static_cast<std::int32_t>(roundToWhole(tax));
}

}  // namespace taxes
