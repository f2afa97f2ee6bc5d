// Credits, the alternative minimum tax, net tax and the balance due.
#include <algorithm>

#include "engine/income_tax.h"
#include "law/income_law.h"
#include "engine/rounding.h"

namespace taxes {

using namespace engine_detail;

namespace {

constexpr const IncomeTaxLaw& law = kLaw1993;

// Minimum tax income before adjustments: taxable income with the exemptions
// and the part of the deductions the minimum tax does not allow added back.
float minimumTaxIncomeFromDeductions(const TaxEntries& entries, const EngineValues& engine) {
  float income = single(ext(engine.taxableIncome) - entries.item(10));
  income = single(ext(Wide{entries.item(4)} - engine.exemptionPhaseOut) + income);
  if (engine.deductionUsed <= engine.standardDeduction) return single(ext(engine.standardDeduction) + income);
  income = single(ext(income) - engine.itemizedPhaseOut);
  const Wide medical = Wide{entries.item(25)} + entries.item(24) - engine.selfEmployedHealthDeduction;
  const float medicalAbove10 =
      std::max(0.0f, single(ext(medical) - ext(engine.floorBase) * law.minimumTaxMedicalFloorRate));
  income = single((ext(engine.medicalDeduction) + income) - medicalAbove10);
  return single(ext(engine.netMiscDeduction) + income + entries.item(26));
}

std::int32_t minimumTaxExemption(float income, int filingStatus) {
  const std::int32_t threshold = law.minimumTaxPhaseOutStart(filingStatus);
  const std::int32_t exemption = law.minimumTaxExemption(filingStatus);
  if (!(income > threshold)) return exemption;
  const float reduction = single(ext(law.minimumTaxExemptionPhaseOutRate) * (ext(income) - threshold));
  return std::max(0, roundDollars(ext(exemption) - reduction, "minimum tax exemption"));
}

}  // namespace

void computeCredits(const TaxEntries& entries, EngineValues& engine) {
  const std::int32_t aboveMinimum =
      engine.minimumTax > 0 ? 0 : roundDollars(ext(engine.regularTax) - engine.tentativeMinimumTax, "credit limit");
  const std::int32_t netIncomeTax =
      fit(Wide{engine.minimumTax} + engine.regularTax - entries.item(40), "net income tax");
  const std::int32_t available = roundDollars(ext(netIncomeTax) - engine.tentativeMinimumTax, "credit limit");
  std::int32_t limit = 0;
  if (available > 0 && aboveMinimum > law.businessCreditThreshold)
    limit = roundDollars(
        ext(netIncomeTax) - ext(Wide{aboveMinimum} - law.businessCreditThreshold) * law.businessCreditExcessRate,
        "credit limit");
  if (aboveMinimum <= law.businessCreditThreshold) limit = available;
  engine.generalBusinessCredit = std::min(std::max(0, std::min(available, limit)), entries.item(39));
  engine.allowedCredits =
      fit(Wide{engine.generalBusinessCredit} + entries.item(41) + entries.item(40), "allowed credits");
}

void computeMinimumTax(TaxEntries& entries, EngineValues& engine) {
  float income = minimumTaxIncomeFromDeductions(entries, engine);
  income = single(ext(income) + entries.item(42));
  income = single(ext(income) + entries.item(43));
  engine.minimumTaxIncome = income;
  const std::int32_t exemption = minimumTaxExemption(income, entries.filingStatus);
  const float base = std::max(0.0f, single(ext(income) - exemption));
  engine.tentativeMinimumTax = single(ext(law.minimumTaxRate) * base);
  engine.minimumTax = roundDollars(ext(engine.tentativeMinimumTax) - engine.regularTax, "minimum tax");
  // Credits may not bring the regular tax below the tentative minimum tax.
  if (engine.minimumTax > 0)
    engine.allowedCredits = 0;
  else
    engine.allowedCredits = std::min(engine.allowedCredits, -engine.minimumTax);
  engine.minimumTax = std::max(0, engine.minimumTax);
  entries.item(115) = engine.minimumTax;
}

void settleBalance(TaxEntries& entries, EngineValues& engine) {
  engine.netTax = fit(Wide{engine.selfEmploymentTax} + engine.regularTax + engine.additionalTaxes +
                          engine.minimumTax - engine.allowedCredits,
                      "net tax");
  entries.item(117) = engine.netTax;
  entries.item(116) = fit(-Wide{engine.allowedCredits}, "allowed credits");
  for (int code : {119, 120})
    if (entries.item(code) > 0) entries.item(code) = -entries.item(code);
  entries.item(121) = fit(Wide{entries.item(119)} + engine.netTax + entries.item(120), "net tax due");
}

}  // namespace taxes
