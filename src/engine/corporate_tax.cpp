#include "engine/corporate_tax.h"

#include <cmath>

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

// In long double. A whole percent times an income is exact, and the one
// division by 100 is correctly rounded, so a half dollar stays a half.
long double atRate(long double amount, float rate, const CorporateTaxLaw& law) {
  if (law.rateForm == CorporateRateForm::SinglePrecision) return amount * static_cast<long double>(rate);
  const long double percent = std::nearbyint(static_cast<long double>(rate) * 100);
  return amount * percent / 100;
}

// Difference, product and sum in long double, rounded once when stored.
long double bracketTax(const CorporateBracket& row, std::int32_t income, const CorporateTaxLaw& law) {
  const long double excess = static_cast<long double>(income) - row.excessOver;
  return row.base + atRate(excess, row.rate, law);
}

}  // namespace

std::int32_t corporateTax(std::int32_t income, bool serviceCorporation, const CorporateTaxLaw& law) {
  if (income <= 0) return 0;
  long double tax = 0;
  if (serviceCorporation) {
    tax = atRate(income, law.serviceCorporationRate, law);
  } else {
    for (const CorporateBracket& row : law.brackets)
      if (holds(row, income)) tax = bracketTax(row, income, law);
  }
  // At most 39% of a 32-bit income plus a base: always fits.
  return static_cast<std::int32_t>(roundToWhole(tax));
}

}  // namespace taxes
