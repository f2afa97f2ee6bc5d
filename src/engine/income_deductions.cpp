// Personal exemptions, itemized deductions, the standard deduction and
// taxable income.
#include <algorithm>
#include <cmath>

#include "engine/income_tax.h"
#include "engine/rounding.h"

namespace taxes {

using namespace engine_detail;
using enum Item;

namespace {

// Steps of 2,500 (or part of one) of AGI above the threshold, at most 50.
Ext exemptionPhaseOutSteps(const IncomeTaxLaw& law, const TaxEntries& entries, const EngineValues& engine) {
  // Taken in Wide, so a negative income less the threshold cannot overflow; a negative excess ends
  // as 0 steps through the clamp.
  const Wide excess = Wide{engine.adjustedGrossIncome} - law.exemptionPhaseOutStart(entries.filingStatus);
  // Rounding up makes a started step count whole: with a step of 2,500, an excess of 2,501 gives
  // 1.0004 and so 2 steps.
  const float steps = single(ext(excess) / law.exemptionPhaseOutStep);
  return std::clamp(ext(std::ceil(steps)), ext(0), ext(law.exemptionPhaseOutMaxSteps));
}

// The floor is applied as the rounded amount shown on the report.
void computeMedicalDeduction(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  // Stored negative, as a report line, so the sum below adds it rather than subtracting it.
  entries.item(MedicalFloor) = roundDollars(-(ext(engine.floorBase) * law.medicalFloorRate), "medical floor");
  entries.item(SelfEmployedHealthDeduction) =
      fit(-Wide{engine.selfEmployedHealthDeduction}, "self-employed health deduction");
  // Premiums already allowed as the self-employed deduction are taken out so they do not count
  // twice. For example, 5,000 + 1,000 - 400 with a floor of -3,000 leaves 2,600.
  const Wide medical = Wide{entries.item(OtherMedical)} + entries.item(MedicalInsurance) -
                       engine.selfEmployedHealthDeduction + entries.item(MedicalFloor);
  engine.medicalDeduction = fit(std::max<Wide>(0, medical), "medical deduction");
  entries.item(MedicalDeduction) = engine.medicalDeduction;
}

// Here the floor is subtracted unrounded.
void computeMiscDeduction(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  const Ext floor = ext(engine.floorBase) * law.miscFloorRate;
  entries.item(MiscFloor) = roundDollars(-floor, "miscellaneous floor");
  const Wide subject = Wide{entries.item(MiscInvestmentExpenses)} + entries.item(UnreimbursedEmployeeExpenses) +
                       entries.item(MiscOtherDeductions);
  // The floor can exceed the expenses; the result then stays at 0 instead of reducing the other
  // deductions.
  engine.netMiscDeduction = std::max(0, roundDollars(ext(subject) - floor, "miscellaneous deduction"));
  entries.item(NetMiscDeduction) = engine.netMiscDeduction;
}

// What a positive net capital gain adds to the investment income.
float gainAsInvestmentIncome(const IncomeTaxLaw& law, const EngineValues& engine) {
  // Otherwise only the gain outside the ceiling counts: a net gain of 10,000 with 7,000 under the
  // ceiling adds 3,000. Lowering ceilingGain by an election therefore raises this amount equally.
  if (law.gainAsInvestmentIncome == GainAsInvestmentIncome::WholeNetGain) return engine.netCapitalGainLoss;
  return std::max(0.0f, single(ext(engine.netCapitalGainLoss) - engine.ceilingGain));
}

// The investment income less the investment expenses that survived the 2%
// floor; below 0 when the expenses are the larger.
Wide investmentIncomeLessExpenses(const IncomeTaxLaw& law, const TaxEntries& entries, const EngineValues& engine) {
  // Reads netMiscDeduction, so computeMiscDeduction must have run. The floor is charged to the
  // other expenses first: of 1,000 in investment expenses, all survive a net deduction of 1,500,
  // but only 600 survive one of 600.
  const std::int32_t survivingExpenses = std::min(entries.item(MiscInvestmentExpenses), engine.netMiscDeduction);
  Wide income = Wide{entries.item(Dividends)} + entries.item(TaxableInterest) + entries.item(OtherInvestmentIncome);
  // A net capital loss is left out, so it does not lower the investment income.
  if (engine.netCapitalGainLoss > 0)
    income = roundDollars(ext(gainAsInvestmentIncome(law, engine)) + income, "net investment income");
  return income - survivingExpenses;
}

// Investment interest is deductible up to the net investment income.
void computeInvestmentInterest(const IncomeTaxLaw& law, const TaxEntries& entries, EngineValues& engine) {
  engine.netInvestmentIncome =
      fit(std::max<Wide>(0, investmentIncomeLessExpenses(law, entries, engine)), "net investment income");
  engine.allowedInvestmentInterest = std::min(entries.item(InvestmentInterest), engine.netInvestmentIncome);
}

void computeItemizedPhaseOut(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  // Casualty losses, medical costs and investment interest are shielded from the phase-out, so the
  // cap is a share of the remaining deductions only.
  const Wide reducible = Wide{engine.totalItemized} -
                         (Wide{engine.allowedCasualtyLoss} + engine.medicalDeduction + engine.allowedInvestmentInterest);
  engine.phaseOutCap = roundDollars(ext(law.itemizedPhaseOutCapRate) * reducible, "phase-out cap");
  engine.itemizedPhaseOut = 0;
  if (engine.floorBase > law.itemizedPhaseOutStart) {
    const std::int32_t excess = roundDollars(ext(engine.floorBase) - law.itemizedPhaseOutStart, "itemized phase-out");
    // The smaller amount wins: at a rate of 0.03 an excess of 20,000 gives 600, but a cap of 400
    // would hold it to 400.
    engine.itemizedPhaseOut =
        std::min(roundDollars(ext(excess) * law.itemizedPhaseOutRate, "itemized phase-out"), engine.phaseOutCap);
  }
  entries.item(NetItemized) = fit(-(Wide{engine.totalItemized} - engine.itemizedPhaseOut), "net itemized deductions");
  entries.item(ItemizedPhaseOut) = engine.itemizedPhaseOut;
}

}  // namespace

std::int32_t ceilingGainTheInterestCanUse(const IncomeTaxLaw& law, const TaxEntries& entries,
                                          const EngineValues& engine) {
  // Uses the income before it is raised to 0, because gain must first make up any excess of
  // expenses. Interest of 5,000 against -1,000 leaves a shortfall of 6,000, which a ceiling gain
  // of 4,000 limits to 4,000.
  const Wide shortfall = entries.item(InvestmentInterest) - investmentIncomeLessExpenses(law, entries, engine);
  return static_cast<std::int32_t>(std::clamp<Wide>(shortfall, 0, engine.ceilingGain));
}

void computeExemptionPhaseOut(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  const Ext steps = exemptionPhaseOutSteps(law, entries, engine);
  // The engine keeps the reduction positive while the exemptions are reported negative, so the net
  // line is their sum. At a rate of 0.02, exemptions of 9,400 and 2 steps give 376 and a net of
  // -9,024.
  engine.exemptionPhaseOut =
      roundDollars(ext(law.exemptionPhaseOutRate) * entries.item(Exemptions) * steps, "exemption phase-out");
  entries.item(ExemptionPhaseOut) = engine.exemptionPhaseOut;
  entries.item(ExemptionsDeducted) = fit(-Wide{entries.item(Exemptions)}, "personal exemptions");
  entries.item(NetExemptions) =
      fit(Wide{entries.item(ExemptionPhaseOut)} + entries.item(ExemptionsDeducted), "net personal exemptions");
}

void computeItemizedDeductions(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  // Every percentage floor and limit below uses this base. With a negative income, the floors
  // would otherwise turn into additions to the deductions.
  engine.floorBase = engine.adjustedGrossIncome < 0 ? 0.0f : single(engine.adjustedGrossIncome);
  computeMedicalDeduction(law, entries, engine);
  computeMiscDeduction(law, entries, engine);
  // Must follow the miscellaneous deduction, whose result decides how many investment expenses
  // count.
  computeInvestmentInterest(law, entries, engine);

  const Ext charitableLimit = ext(law.charitableLimitRate) * engine.floorBase;
  engine.allowedCharitable = entries.item(Charitable);
  // Compared unrounded; the entry is kept to the dollar unless it exceeds the limit.
  if (charitableLimit < entries.item(Charitable))
    engine.allowedCharitable = roundDollars(charitableLimit, "charitable deduction");
  engine.allowedCasualtyLoss =
      std::max(0, roundDollars(ext(entries.item(CasualtyLosses)) - ext(law.casualtyFloorRate) * engine.floorBase,
                               "casualty deduction"));

  engine.totalItemized =
      fit(Wide{entries.item(StateLocalTaxes)} + engine.medicalDeduction + entries.item(HomeMortgageInterest) +
              engine.allowedInvestmentInterest + engine.allowedCharitable + engine.allowedCasualtyLoss +
              entries.item(MovingExpenses) + engine.netMiscDeduction + entries.item(MiscNotSubjectToFloor),
          "itemized deductions");
  entries.item(TotalItemized) = fit(-Wide{engine.totalItemized}, "itemized deductions");
  // Comes last because it needs the total and the separately allowed parts.
  computeItemizedPhaseOut(law, entries, engine);
}

// Needs both phase-outs already computed, and leaves the deduction and taxable income that the
// regular and minimum tax start from.
void chooseDeduction(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  const Wide netItemized = Wide{engine.totalItemized} - engine.itemizedPhaseOut;
  const int status = entries.filingStatus;
  engine.standardDeduction = fit(
      Wide{law.standardDeduction(status)} + Wide{law.ageBlindAddition(status)} * entries.ageBlindCount,
      "standard deduction");
  entries.item(StandardDeduction) = fit(-Wide{engine.standardDeduction}, "standard deduction");
  // Equal amounts keep the itemized side.
  engine.deductionUsed = fit(std::max<Wide>(netItemized, engine.standardDeduction), "deduction");
  const Wide exemptions = Wide{entries.item(Exemptions)} - engine.exemptionPhaseOut;
  // Not held at 0: computeRegularTax treats a negative result as no tax, while the minimum tax
  // starts from the negative amount. An income of 50,000 less exemptions of 9,024 and a deduction
  // of 6,200 gives 34,776.
  engine.taxableIncome =
      fit(Wide{engine.adjustedGrossIncome} - (exemptions + engine.deductionUsed), "taxable income");
  // The rate schedules read this single-precision copy, which cannot hold every whole dollar above
  // 16,777,216.
  engine.taxableIncomeSingle = single(engine.taxableIncome);
  entries.item(TaxableIncome) = engine.taxableIncome;
}

}  // namespace taxes
