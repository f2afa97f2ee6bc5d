// Returns for engine tests, and a run of one that must ask nothing.
#pragma once

#include <gtest/gtest.h>

#include "engine/income_tax.h"

namespace taxes::testing {

// A return ready to compute without questions: status, exemptions given and
// the age/blind questions already answered.
inline TaxEntries returnOf(int filingStatus, int exemptions) {
  TaxEntries entries;
  entries.filingStatus = filingStatus;
  entries.exemptionCount = exemptions;
  entries.item(Item::Exemptions) = 2350 * exemptions;
  entries.ageBlindAsked = true;
  return entries;
}

// Runs the whole computation as ITAX does, expecting no question but the
// item 24 one, which ITAX declines, and keeps the values table it returns in
// entries, as the screens do.
inline EngineValues computeQuietly(TaxEntries& entries, const IncomeTaxLaw& law = kIncomeTaxEarly1993) {
  EXPECT_EQ(questionsFor(entries), (Questions{.medicalInsurance = questionsFor(entries).medicalInsurance}))
      << "a question the return should not ask";
  const IncomeTaxResult result = computeIncomeTax(entries, Answers{}, law);
  entries.itemValues = result.entries.itemValues;
  return result.values;
}

}  // namespace taxes::testing
