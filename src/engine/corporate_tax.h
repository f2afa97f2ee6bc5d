// The federal corporate income tax on one amount of taxable income. Pure.
#pragma once

#include <cstdint>

#include "law/other_tax_law.h"

namespace taxes {

// The tax in whole dollars: 0 for an income of 0 or less, the flat rate for a
// personal service corporation, otherwise the bracket rows.
std::int32_t corporateTax(std::int32_t income, bool serviceCorporation, const CorporateTaxLaw& law);

}  // namespace taxes
