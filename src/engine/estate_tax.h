// The federal estate tax on one taxable estate for a year of death. Pure.
#pragma once

#include <cstdint>

#include "law/other_tax_law.h"

namespace taxes {

// Gross tax from the unified schedule plus the 5% surcharge, less the unified
// credit. Not rounded: every caller rounds it to whole dollars.
double computeEstateTax(std::int32_t estate, std::int32_t year, const EstateTaxLaw& law);

}  // namespace taxes
