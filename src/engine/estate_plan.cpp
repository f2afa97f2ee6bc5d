/*
 * Projects two spouses' net worth to the second death and taxes the survivor's estate under two
 * plans, filling one EstatePlan step by step. The order matters, because later steps read what
 * earlier ones stored: spouse1Assets is first the full grown value and then only what the trust
 * left over. A growth or sum outside the 32-bit range ends the whole plan with an empty result.
 * The year and rate checks stand apart, and planEstates takes its input without calling them.
 */
#include "engine/estate_plan.h"

#include "engine/estate_tax.h"
#include "engine/rounding.h"

namespace taxes {

namespace {

// One year of growth, rounded to whole dollars as every year's value is stored.
bool growOneYear(std::int32_t& amount, float factor) {
  // Rounding each year feeds into the next: 33 at 4% becomes 34 and then 35, where one two-year
  // power would give 35.69, or 36.
  const long double grown = roundToWhole(static_cast<long double>(factor) * amount);
  // Tested before the cast, since converting an out-of-range value to an integer is undefined; on
  // failure the amount keeps its last value.
  if (!fitsInt32(grown)) return false;
  amount = static_cast<std::int32_t>(grown);
  return true;
}

bool grow(std::int32_t& amount, float factor, std::int32_t years) {
  // Zero or negative years leave the amount as it is and count as success.
  for (std::int32_t y = 0; y < years; ++y)
    if (!growOneYear(amount, factor)) return false;
  return true;
}

std::int32_t roundedEstateTax(std::int32_t estate, std::int32_t year, const EstateTaxLaw& law) {
  return static_cast<std::int32_t>(roundToWhole(computeEstateTax(estate, year, law)));
}

}  // namespace

PlannerCheck checkDeathYear(long double typed, std::int32_t earliest) {
  if (typed < earliest) return PlannerCheck::TooLow;
  // The year is compared unrounded, so a fraction past the last year is already too high.
  if (typed > kEstatePlanner.lastYear) return PlannerCheck::TooHigh;
  return PlannerCheck::InRange;
}

PlannerCheck checkGrowthRate(long double rounded) {
  if (rounded > kEstatePlanner.highestGrowthRate) return PlannerCheck::TooHigh;
  if (rounded < kEstatePlanner.lowestGrowthRate) return PlannerCheck::TooLow;
  return PlannerCheck::InRange;
}

float growthFactorOf(std::int32_t growthRate) {
  const float fraction = static_cast<float>(growthRate * static_cast<long double>(kEstatePlanner.percent));
  return static_cast<float>(1.0L + fraction);
}

std::optional<EstatePlan> planEstates(const EstatePlanInput& input, const EstateTaxLaw& law) {
  const EstatePlannerLimits& limits = kEstatePlanner;
  EstatePlan plan;
  plan.growthFactor = growthFactorOf(input.growthRate);
  plan.spouse1Assets = input.spouse1;
  plan.spouse2Assets = input.spouse2;
  const std::int32_t yearsToFirst = input.firstDeathYear - limits.baseYear;
  if (!grow(plan.spouse1Assets, plan.growthFactor, yearsToFirst)) return std::nullopt;
  if (!grow(plan.spouse2Assets, plan.growthFactor, yearsToFirst)) return std::nullopt;

  // Summed in 64 bits, as two amounts that each fit can exceed 32 bits together.
  const long long survivor = static_cast<long long>(plan.spouse1Assets) + plan.spouse2Assets;
  if (!fitsInt32(survivor)) return std::nullopt;
  plan.survivorAssets = static_cast<std::int32_t>(survivor);
  plan.estate1 = plan.survivorAssets;

  // The trust takes spouse 1's assets up to its limit. It stays out of estate2 and is not grown
  // further.
  plan.trustAmount = plan.spouse1Assets < limits.trustLimit ? plan.spouse1Assets : limits.trustLimit;
  plan.spouse1Assets -= plan.trustAmount;
  plan.estate2 = plan.spouse2Assets + plan.spouse1Assets;  // at most the survivor's assets

  const std::int32_t yearsBetween = input.secondDeathYear - input.firstDeathYear;
  if (!grow(plan.estate1, plan.growthFactor, yearsBetween)) return std::nullopt;
  if (!grow(plan.estate2, plan.growthFactor, yearsBetween)) return std::nullopt;

  // Both taxes use the second death's year and law, so they differ only through the estates.
  plan.tax1 = roundedEstateTax(plan.estate1, input.secondDeathYear, law);
  plan.tax2 = roundedEstateTax(plan.estate2, input.secondDeathYear, law);
  return plan;
}

}  // namespace taxes
