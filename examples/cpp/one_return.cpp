// One 1993 return computed by the income tax engine alone: the questions the
// entries ask are answered first, then the computation runs.
#include <cstddef>
#include <iostream>

#include "engine/income_tax.h"

int main() {
  using taxes::Item;
  taxes::TaxEntries entries;
  entries.filingStatus = taxes::kSingle;
  entries.exemptionCount = 1;
  entries.item(Item::Exemptions) = 2350;
  entries.wagesHusband = 50000;
  entries.iraHusband = 2000;
  entries.item(Item::TaxableInterest) = 1200;
  entries.item(Item::TaxWithheld) = 8000;

  // This return asks the age and blindness questions and, with its IRA, the
  // pension question: under 65, not blind, no pension plan.
  const taxes::Questions asked = taxes::questionsFor(entries);
  taxes::Answers answers;
  if (asked.ageBlind) answers.ageBlindCount = 0;
  if (asked.pension) answers.pension = -1;

  const taxes::IncomeTaxResult result = taxes::computeIncomeTax(entries, answers, taxes::kIncomeTaxEarly1993);
  const auto shown = [&](Item item) { return result.shown[static_cast<std::size_t>(item)]; };
  std::cout << "adjusted_gross_income " << shown(Item::AdjustedGrossIncome) << '\n'
            << "taxable_income " << shown(Item::TaxableIncome) << '\n'
            << "net_tax " << shown(Item::NetTax) << '\n'
            << "net_tax_due " << shown(Item::NetTaxDue) << '\n';
}
