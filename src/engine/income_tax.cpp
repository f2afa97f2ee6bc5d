// The driver: the questions a return asks, and the fixed order of the steps.
#include "engine/income_tax.h"

#include "engine/rounding.h"

namespace taxes {

using namespace engine_detail;
using enum Item;

namespace {

// The amount subject to the 28% ceiling, by the signs of the two gains.
std::int32_t ceilingGainOf(std::int32_t longTerm, std::int32_t shortTerm, std::int32_t netRounded) {
  // Two zero gains match the first two tests; the later one wins and gives 0. A long-term 10000
  // with a short-term -4000 gives the net 6000.
  int netting = 0;  // both gains positive
  if (longTerm >= 0 && shortTerm <= 0) netting = 1;
  if (longTerm <= 0 && shortTerm >= 0) netting = 2;
  if (longTerm < 0 && shortTerm < 0) netting = 3;
  if (netting == 0) return longTerm;
  if (netting == 1) return netRounded > 0 ? netRounded : 0;
  return 0;
}

// The entries as the run takes them: each asked question's answer kept, and
// the Keogh rule applied.
void takeAnswers(TaxEntries& entries, const Answers& answers) {
  const Questions asked = questionsFor(entries);
  if (asked.exemptions) entries.item(Exemptions) = answers.exemptions;
  entries.item(PensionParticipant) = pensionAnswerWithKeogh(entries.item(Keogh), entries.item(PensionParticipant));
  if (asked.ageBlind) {
    entries.ageBlindCount = answers.ageBlindCount;
    entries.ageBlindAsked = true;
  }
  if (asked.medicalInsurance) entries.item(MedicalInsurance) = answers.medicalInsurance;
  if (asked.pension) entries.item(PensionParticipant) = answers.pension;
  if (asked.investmentIncome) entries.item(OtherInvestmentIncome) = answers.investmentIncome;
}

// The report lines that show an amount the engine allowed from an entry.
struct AllowedAmount {
  Item item;
  std::int32_t EngineValues::*allowed;
};
// One table drives both functions below, which keeps storeReportValues in step with reportValue.
constexpr AllowedAmount kAllowedAmounts[] = {
    {SocialSecurityBenefits, &EngineValues::taxableSocialSecurity},
    {ActiveRentalLoss, &EngineValues::allowedRentalLoss},
    {SelfEmployedHealthInsurance, &EngineValues::selfEmployedHealthDeduction},
    {InvestmentInterest, &EngineValues::allowedInvestmentInterest},
    {Charitable, &EngineValues::allowedCharitable},
    {CasualtyLosses, &EngineValues::allowedCasualtyLoss},
};

// After a run the sum is known to fit: computeIncomeAndAgi checks it.
void fillShownValues(IncomeTaxResult& run) {
  run.shown = run.entries.itemValues;
  const auto shown = [&](Item item) -> std::int32_t& { return run.shown[static_cast<std::size_t>(item)]; };
  shown(Wages) = fit(Wide{run.entries.wagesHusband} + run.entries.wagesWife, "wages");
  for (const AllowedAmount& amount : kAllowedAmounts) shown(amount.item) = run.values.*amount.allowed;
}

// The steps from the deductions to the balance due.
void computeFromTheDeductions(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  computeItemizedDeductions(law, entries, engine);
  chooseDeduction(law, entries, engine);
  computeRegularTax(law, entries, engine);
  entries.item(RegularTax) = engine.regularTax;
  computeSelfEmploymentTax(law, entries, engine);
  entries.item(SelfEmploymentTax) = engine.selfEmploymentTax;
  computeCreditsAndMinimumTax(law, entries, engine);
  settleBalance(entries, engine);
}

// Gain under the ceiling elected as investment income leaves the ceiling
// and frees as much investment interest. A planner elects what the interest
// not yet allowed can use, and keeps the election when it lowers the net tax.
void computeWithTheElectionWhenItHelps(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  TaxEntries electing = entries;
  EngineValues electingValues = engine;
  computeFromTheDeductions(law, entries, engine);
  const std::int32_t elected = ceilingGainTheInterestCanUse(law, entries, engine);
  if (elected == 0) return;
  electingValues.ceilingGain -= elected;
  electing.item(CeilingGain) = electingValues.ceilingGain;
  computeFromTheDeductions(law, electing, electingValues);
  if (electingValues.netTax >= engine.netTax) return;
  entries = electing;
  engine = electingValues;
}

}  // namespace

// The mark 2 replaces both 0 and -1, and clearing it gives 0, so an earlier -1 is not restored.
// Applying the rule to its own result changes nothing.
std::int32_t pensionAnswerWithKeogh(std::int32_t keogh, std::int32_t pensionAnswer) {
  if (keogh > 0 && pensionAnswer != 1) return 2;
  if (pensionAnswer == 2 && keogh == 0) return 0;
  return pensionAnswer;
}

Questions questionsFor(const TaxEntries& entries) {
  return {
      .exemptions = entries.item(Exemptions) == 0,
      .ageBlind = !entries.ageBlindAsked,
      .medicalInsurance = entries.item(MedicalInsurance) == 0 && entries.item(SelfEmployedHealthInsurance) > 0,
      .pension = (entries.iraHusband > 0 || entries.iraWife > 0) &&
                 pensionAnswerWithKeogh(entries.item(Keogh), entries.item(PensionParticipant)) == 0,
      .investmentIncome = entries.item(OtherInvestmentIncome) == 0 && entries.item(InvestmentInterest) > 0,
  };
}

void netCapitalGains(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  const std::int32_t longTerm = entries.item(LongTermGain), shortTerm = entries.item(ShortTermGain);
  // Added in 64 bits so two large gains cannot wrap; single precision then holds every whole
  // dollar exactly only up to 16777216.
  float net = single(ext(Wide{shortTerm} + longTerm));
  // With the limit at 3000, a short-term -5000 and a long-term 1000 net to -4000, held at -3000.
  if (net < -law.capitalLossLimit) net = static_cast<float>(-law.capitalLossLimit);
  engine.netCapitalGainLoss = net;
  entries.item(NetCapitalGain) = roundDollars(net, "net capital gain");
  engine.ceilingGain = ceilingGainOf(longTerm, shortTerm, entries.item(NetCapitalGain));
  entries.item(CeilingGain) = engine.ceilingGain;
}

IncomeTaxResult computeIncomeTax(const TaxEntries& entered, const Answers& answers, const IncomeTaxLaw& law) {
  IncomeTaxResult run(entered);
  TaxEntries& entries = run.entries;
  EngineValues& engine = run.values;
  takeAnswers(entries, answers);
  netCapitalGains(law, entries, engine);
  computeIncomeAndAgi(law, entries, engine);
  computeExemptionPhaseOut(law, entries, engine);
  if (law.ceilingGainElection && engine.ceilingGain > 0 && entries.item(InvestmentInterest) > 0) {
    computeWithTheElectionWhenItHelps(law, entries, engine);
  } else {
    computeFromTheDeductions(law, entries, engine);
  }
  fillShownValues(run);
  return run;
}

}  // namespace taxes
