// Module-wide values of the corporate tax and estate planning commands.
#pragma once

#include <cstdint>
#include <string>

#include "engine/estate_plan.h"

namespace taxes {

struct OtherTaxState {
  std::int32_t corporateIncome = 0;
  std::int32_t corporateTax = 0;
  std::string serviceCorporation;
  // 0 not asked yet, 1 single estate last, 2 both spouses (final for the run).
  int estatePlannerMode = 0;

  // Working values of the last two-spouse run.
  std::int32_t firstDeathYear = 0;
  std::int32_t secondDeathYear = 0;
  EstatePlan plan;
};

}  // namespace taxes
