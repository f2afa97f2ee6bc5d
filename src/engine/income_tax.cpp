// The driver: the fixed order of the steps and the questions between them.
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

void askMissingAnswers(TaxEntries& entries, Interviewer& interviewer) {
  if (entries.item(Exemptions) == 0) entries.item(Exemptions) = interviewer.askExemptions();
  entries.item(PensionParticipant) = pensionAnswerWithKeogh(entries.item(Keogh), entries.item(PensionParticipant));
  // The flag, not the count, marks the question as asked, since 0 yes answers is a valid count.
  if (!entries.ageBlindAsked) {
    entries.ageBlindCount = interviewer.askAgeBlind();
    entries.ageBlindAsked = true;
  }
}

}  // namespace

// The mark 2 replaces both 0 and -1, and clearing it gives 0, so an earlier -1 is not restored.
// Applying the rule to its own result changes nothing.
std::int32_t pensionAnswerWithKeogh(std::int32_t keogh, std::int32_t pensionAnswer) {
  if (keogh > 0 && pensionAnswer != 1) return 2;
  if (pensionAnswer == 2 && keogh == 0) return 0;
  return pensionAnswer;
}

// Applies the Keogh rule itself, since a run may not have done so yet.
bool asksPension(const TaxEntries& entries) {
  return (entries.iraHusband > 0 || entries.iraWife > 0) &&
         pensionAnswerWithKeogh(entries.item(Keogh), entries.item(PensionParticipant)) == 0;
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

IncomeTaxResult computeIncomeTax(const TaxEntries& entered, Interviewer& interviewer, const IncomeTaxLaw& law) {
  // The steps work on this copy, so the caller's entries stay as they were even when a step
  // throws.
  IncomeTaxResult run(entered);
  TaxEntries& entries = run.entries;
  EngineValues& engine = run.values;
  askMissingAnswers(entries, interviewer);
  netCapitalGains(law, entries, engine);
  computeIncomeAndAgi(law, entries, engine, interviewer);
  computeExemptionPhaseOut(law, entries, engine);
  computeItemizedDeductions(law, entries, engine, interviewer);
  chooseDeduction(law, entries, engine);
  computeRegularTax(law, entries, engine);
  // Both tax steps take the entries as const, so the driver copies their results into the table.
  entries.item(RegularTax) = engine.regularTax;
  computeSelfEmploymentTax(law, entries, engine);
  entries.item(SelfEmploymentTax) = engine.selfEmploymentTax;
  computeCreditsAndMinimumTax(law, entries, engine);
  settleBalance(entries, engine);
  return run;
}

namespace {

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
std::int32_t bothWages(const TaxEntries& entries) {
  return fit(Wide{entries.wagesHusband} + entries.wagesWife, "wages");
}

}  // namespace

std::int32_t reportValue(const TaxEntries& entries, const EngineValues& engine, int code) {
  if (code == static_cast<int>(Wages)) return bothWages(entries);
  for (const AllowedAmount& amount : kAllowedAmounts)
    if (code == static_cast<int>(amount.item)) return engine.*amount.allowed;
  // The code indexes the table unchecked, so it must be from 0 to kItemCodes - 1.
  return entries.item(code);
}

// Overwrites entered amounts with allowed ones, so the table no longer holds the input for another
// run: of 60000 in contributions with 50000 allowed, only the 50000 remains.
void storeReportValues(TaxEntries& entries, const EngineValues& engine) {
  entries.item(Wages) = bothWages(entries);
  for (const AllowedAmount& amount : kAllowedAmounts) entries.item(amount.item) = engine.*amount.allowed;
}

}  // namespace taxes
