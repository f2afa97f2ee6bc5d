// Credits, the alternative minimum tax, net tax and the balance due.
#include <algorithm>

#include "engine/income_tax.h"
#include "engine/rounding.h"

namespace taxes {

using namespace engine_detail;
using enum Item;

namespace {

// Minimum tax income before adjustments: taxable income with the exemptions
// and the part of the deductions the minimum tax does not allow added back.
float minimumTaxIncomeFromDeductions(const IncomeTaxLaw& law, const TaxEntries& entries, const EngineValues& engine) {
  float income = single(ext(engine.taxableIncome) - entries.item(StateTaxRefunds));
  income = single(ext(Wide{entries.item(Exemptions)} - engine.exemptionPhaseOut) + income);
  if (engine.deductionUsed <= engine.standardDeduction) return single(ext(engine.standardDeduction) + income);
  income = single(ext(income) - engine.itemizedPhaseOut);
  const Wide medical =
      Wide{entries.item(OtherMedical)} + entries.item(MedicalInsurance) - engine.selfEmployedHealthDeduction;
  const float medicalAbove10 =
      std::max(0.0f, single(ext(medical) - ext(engine.floorBase) * law.minimumTaxMedicalFloorRate));
  income = single((ext(engine.medicalDeduction) + income) - medicalAbove10);
  return single(ext(engine.netMiscDeduction) + income + entries.item(StateLocalTaxes));
}

std::int32_t minimumTaxExemption(const IncomeTaxLaw& law, float income, int filingStatus) {
  const std::int32_t threshold = law.minimumTaxPhaseOutStart(filingStatus);
  const std::int32_t exemption = law.minimumTaxExemption(filingStatus);
  if (!(income > threshold)) return exemption;
  const float reduction = single(ext(law.minimumTaxExemptionPhaseOutRate) * (ext(income) - threshold));
  return std::max(0, roundDollars(ext(exemption) - reduction, "minimum tax exemption"));
}

float tentativeMinimumTax(const MinimumTaxRates& rates, float base) {
  if (base > rates.higherRateAbove) return single(ext(rates.higherRate) * base - rates.higherRateReduction);
  return single(ext(rates.rate) * base);
}

// The credits allowed against the regular tax and the minimum tax found so far.
void computeCredits(const IncomeTaxLaw& law, const TaxEntries& entries, EngineValues& engine) {
  const std::int32_t aboveMinimum =
      engine.minimumTax > 0 ? 0 : roundDollars(ext(engine.regularTax) - engine.tentativeMinimumTax, "credit limit");
  const std::int32_t netIncomeTax =
      fit(Wide{engine.minimumTax} + engine.regularTax - entries.item(MiscCredits), "net income tax");
  const std::int32_t available = roundDollars(ext(netIncomeTax) - engine.tentativeMinimumTax, "credit limit");
  std::int32_t limit = 0;
  if (available > 0 && aboveMinimum > law.businessCreditThreshold)
    limit = roundDollars(
        ext(netIncomeTax) - ext(Wide{aboveMinimum} - law.businessCreditThreshold) * law.businessCreditExcessRate,
        "credit limit");
  if (aboveMinimum <= law.businessCreditThreshold) limit = available;
  engine.generalBusinessCredit =
      std::min(std::max(0, std::min(available, limit)), entries.item(GeneralBusinessCredits));
  engine.allowedCredits = fit(Wide{engine.generalBusinessCredit} + entries.item(PriorYearMinimumTaxCredit) +
                                  entries.item(MiscCredits),
                              "allowed credits");
}

// The tentative minimum tax less the regular tax: positive, the minimum tax;
// otherwise how far credits may bring the regular tax down.
std::int32_t minimumTaxOverRegularTax(const EngineValues& engine) {
  return roundDollars(ext(engine.tentativeMinimumTax) - engine.regularTax, "minimum tax");
}

void computeMinimumTax(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  float income = minimumTaxIncomeFromDeductions(law, entries, engine);
  income = single(ext(income) + entries.item(MinimumTaxAdjustments));
  income = single(ext(income) + entries.item(PrivateActivityBondInterest));
  engine.minimumTaxIncome = income;
  const std::int32_t exemption = minimumTaxExemption(law, income, entries.filingStatus);
  const float base = std::max(0.0f, single(ext(income) - exemption));
  engine.tentativeMinimumTax = tentativeMinimumTax(law.minimumTaxRates, base);
  engine.minimumTax = std::max(0, minimumTaxOverRegularTax(engine));
  entries.item(MinimumTax) = engine.minimumTax;
}

// Credits may not bring the regular tax below the tentative minimum tax.
void limitCreditsByMinimumTax(EngineValues& engine) {
  const std::int32_t over = minimumTaxOverRegularTax(engine);
  engine.allowedCredits = over > 0 ? 0 : std::min(engine.allowedCredits, -over);
}

}  // namespace

void computeCreditsAndMinimumTax(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  // The credits and the minimum tax limit each other: the credits are taken
  // before the minimum tax is known and again after. The minimum tax does not
  // depend on them, so it is found once.
  computeCredits(law, entries, engine);
  computeMinimumTax(law, entries, engine);
  limitCreditsByMinimumTax(engine);
  computeCredits(law, entries, engine);
  limitCreditsByMinimumTax(engine);
}

void settleBalance(TaxEntries& entries, EngineValues& engine) {
  engine.netTax = fit(Wide{engine.selfEmploymentTax} + engine.regularTax + engine.additionalTaxes +
                          engine.minimumTax - engine.allowedCredits,
                      "net tax");
  entries.item(NetTax) = engine.netTax;
  entries.item(AllowedCredits) = fit(-Wide{engine.allowedCredits}, "allowed credits");
  for (Item payment : {TaxWithheld, EstimatedPayments})
    if (entries.item(payment) > 0) entries.item(payment) = -entries.item(payment);
  entries.item(NetTaxDue) =
      fit(Wide{entries.item(TaxWithheld)} + engine.netTax + entries.item(EstimatedPayments), "net tax due");
}

}  // namespace taxes
