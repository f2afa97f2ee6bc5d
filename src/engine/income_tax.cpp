// The driver: the fixed order of the steps and the questions between them.
#include "engine/income_tax.h"

#include "law/income_law.h"
#include "engine/rounding.h"

namespace taxes {

using namespace engine_detail;

namespace {

constexpr const IncomeTaxLaw& law = kLaw1993;

// A Keogh or SEP deduction makes the taxpayer a participant unless the answer
// already says so; the mark goes away with the deduction.
void applyKeoghRule(TaxEntries& entries) {
  if (entries.item(21) > 0 && entries.item(47) != 1) entries.item(47) = 2;
  if (entries.item(47) == 2 && entries.item(21) == 0) entries.item(47) = 0;
}

// The amount subject to the 28% ceiling, by the signs of the two gains.
std::int32_t ceilingGainOf(std::int32_t longTerm, std::int32_t shortTerm, std::int32_t netRounded) {
  int netting = 0;  // both gains positive
  if (longTerm >= 0 && shortTerm <= 0) netting = 1;
  if (longTerm <= 0 && shortTerm >= 0) netting = 2;
  if (longTerm < 0 && shortTerm < 0) netting = 3;
  if (netting == 0) return longTerm;
  if (netting == 1) return netRounded > 0 ? netRounded : 0;
  return 0;
}

}  // namespace

void netCapitalGains(TaxEntries& entries, EngineValues& engine) {
  const std::int32_t longTerm = entries.item(11), shortTerm = entries.item(95);
  float net = single(ext(Wide{shortTerm} + longTerm));
  if (net < -law.capitalLossLimit) net = static_cast<float>(-law.capitalLossLimit);
  engine.netCapitalGainLoss = net;
  entries.item(96) = roundDollars(net, "net capital gain");
  engine.ceilingGain = ceilingGainOf(longTerm, shortTerm, entries.item(96));
  entries.item(97) = engine.ceilingGain;
}

void computeIncomeTax(TaxEntries& entries, EngineValues& engine, Interviewer& interviewer,
                      const EngineOptions& options) {
  if (entries.item(4) == 0) interviewer.askExemptions();
  applyKeoghRule(entries);
  if (!entries.ageBlindAsked) interviewer.askAgeBlind();
  netCapitalGains(entries, engine);
  computeIncomeAndAgi(entries, engine, interviewer, options);
  computeExemptionPhaseOut(entries, engine);
  computeItemizedDeductions(entries, engine, interviewer);
  chooseDeduction(entries, engine);
  computeRegularTax(entries, engine);
  entries.item(112) = engine.regularTax;
  computeSelfEmploymentTax(entries, engine);
  entries.item(113) = engine.selfEmploymentTax;
  // The credits and the minimum tax limit each other: the pair runs twice.
  engine.minimumTax = 0;
  engine.tentativeMinimumTax = 0;
  for (int pass = 0; pass < 2; ++pass) {
    computeCredits(entries, engine);
    computeMinimumTax(entries, engine);
  }
  settleBalance(entries, engine);
}

std::int32_t reportValue(const TaxEntries& entries, const EngineValues& engine, int code) {
  switch (code) {
    // After a run the sum is known to fit: computeIncomeAndAgi checks it.
    case 7: return fit(Wide{entries.wagesHusband} + entries.wagesWife, "wages");
    case 14: return engine.taxableSocialSecurity;
    case 15: return engine.allowedRentalLoss;
    case 20: return engine.selfEmployedHealthDeduction;
    case 28: return engine.allowedInvestmentInterest;
    case 30: return engine.allowedCharitable;
    case 31: return engine.allowedCasualtyLoss;
    default: return entries.item(code);
  }
}

}  // namespace taxes
