// The two-spouse estate projection: both estates grown to the first death,
// then taxed at the second death once without and once with a bypass trust.
// Pure: the planner screens and the command-line calculator share it.
#pragma once

#include <cstdint>
#include <optional>

#include "law/other_tax_law.h"

namespace taxes {

struct EstatePlanInput {
  std::int32_t spouse1 = 0;  // net worth as of the base year
  std::int32_t spouse2 = 0;
  std::int32_t firstDeathYear = 0;
  std::int32_t secondDeathYear = 0;
  std::int32_t growthRate = 0;  // yearly, whole percent
};

struct EstatePlan {
  float growthFactor = 1;
  std::int32_t spouse1Assets = 0;  // at the first death, less the trust
  std::int32_t spouse2Assets = 0;  // at the first death
  std::int32_t survivorAssets = 0; // both at the first death, before any trust
  std::int32_t trustAmount = 0;
  std::int32_t estate1 = 0;        // taxable at the second death without a trust
  std::int32_t estate2 = 0;        // taxable at the second death with the trust
  std::int32_t tax1 = 0;
  std::int32_t tax2 = 0;

  // What the survivor holds right after the first death in the trust plan.
  std::int32_t survivorAssetsAfterTrust() const { return spouse2Assets + spouse1Assets; }
  std::int32_t savings() const { return tax1 > tax2 ? tax1 - tax2 : 0; }
};

// The planner's rules for its year and rate arguments, the same for its
// screens, the command line, the batch reader and the Python module. A year
// of death is checked as typed, against the earliest year it may be (the
// base year, or for the second death the first one's year as rounded) and
// the last year; a growth rate as rounded to whole percent.
enum class PlannerCheck : std::uint8_t { InRange, TooLow, TooHigh };
PlannerCheck checkDeathYear(long double typed, std::int32_t earliest);
PlannerCheck checkGrowthRate(long double rounded);

// GrowthFactor as stored: the rate as a fraction rounded to single
// precision, plus 1 rounded again.
float growthFactorOf(std::int32_t growthRate);

// Empty when an amount grows or sums beyond a signed 32-bit amount.
std::optional<EstatePlan> planEstates(const EstatePlanInput& input, const EstateTaxLaw& law);

}  // namespace taxes
