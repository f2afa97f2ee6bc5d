// What the user has entered for the individual income tax: the values table
// by item code and the per-spouse amounts, counts and flags.
#pragma once

#include <array>
#include <cstdint>

#include "law/filing_status.h"
#include "law/items.h"

namespace taxes {

using ItemValues = std::array<std::int32_t, kItemCodes>;

struct TaxEntries {
  ItemValues itemValues{};
  int filingStatus = kNoStatus;
  // On a return other than joint the husband fields hold the taxpayer's amounts.
  std::int32_t wagesHusband = 0, wagesWife = 0;
  std::int32_t seIncomeHusband = 0, seIncomeWife = 0;
  std::int32_t iraHusband = 0, iraWife = 0;
  std::int32_t exemptionCount = 0;
  std::int32_t ageBlindCount = 0;
  bool selfEmploymentAsked = false;
  bool ageBlindAsked = false;

  std::int32_t& item(Item which) { return itemValues[static_cast<std::size_t>(which)]; }
  std::int32_t item(Item which) const { return itemValues[static_cast<std::size_t>(which)]; }
  std::int32_t& item(int code) { return itemValues[static_cast<std::size_t>(code)]; }
  std::int32_t item(int code) const { return itemValues[static_cast<std::size_t>(code)]; }
  bool joint() const { return filingStatus == kJoint; }
};

}  // namespace taxes
