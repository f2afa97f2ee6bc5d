/*
 * Finds the tax on an estate in three parts: a bracket schedule, a capped surcharge on the amount
 * above a starting point, and a fixed credit taken off their sum. The year of death selects both
 * an extra top bracket and a lower surcharge cap.
 */
#include "engine/estate_tax.h"

#include "engine/rounding.h"

namespace taxes {

namespace {

long double bracketTax(const EstateBracket& row, std::int32_t estate) {
  const long double excess = static_cast<long double>(estate) - row.over;
  return row.base + excess * static_cast<long double>(row.rate);
}

double grossTax(std::int32_t estate, std::int32_t year, const EstateTaxLaw& law) {
  double gross = 0;
  // Each matching row replaces the result of the one before, so the last match wins and the rows
  // must stand in ascending order.
  for (const EstateBracket& row : law.brackets)
    if (estate > row.over) gross = static_cast<double>(bracketTax(row, estate));
  const EstateBracket& top = law.topBracketAfterOldTopRates;
  if (year > law.lastYearOfOldTopRates && estate > top.over) gross = static_cast<double>(bracketTax(top, estate));
  return gross;
}

std::int32_t surcharge(std::int32_t estate, std::int32_t year, const EstateTaxLaw& law) {
  if (estate <= law.surchargeStart) return 0;
  const long double excess = static_cast<long double>(estate) - law.surchargeStart;
  auto amount = static_cast<std::int32_t>(roundToWhole(excess * static_cast<long double>(law.surchargeRate)));
  if (amount > law.surchargeCap) amount = law.surchargeCap;
  if (year > law.lastYearOfOldTopRates && amount > law.surchargeCapAfterOldTopRates)
    amount = law.surchargeCapAfterOldTopRates;
  return amount;
}

}  // namespace

double computeEstateTax(std::int32_t estate, std::int32_t year, const EstateTaxLaw& law) {
  // The threshold only decides whether there is tax; above it the whole estate goes through the
  // schedule.
  if (estate <= law.exemptionThreshold) return 0;
  const long double total =
      static_cast<long double>(surcharge(estate, year, law)) + grossTax(estate, year, law);
  return static_cast<double>(total - law.unifiedCredit);
}

}  // namespace taxes
