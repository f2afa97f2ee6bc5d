// Personal exemptions, itemized deductions, the standard deduction and
// taxable income.
#include <algorithm>
#include <cmath>

#include "engine/income_tax.h"
#include "law/income_law.h"
#include "engine/rounding.h"

namespace taxes {

using namespace engine_detail;

namespace {

constexpr const IncomeTaxLaw& law = kLaw1993;

// Steps of 2,500 (or part of one) of AGI above the threshold, at most 50.
Ext exemptionPhaseOutSteps(const TaxEntries& entries, const EngineValues& engine) {
  const Wide excess = Wide{engine.adjustedGrossIncome} - law.exemptionPhaseOutStart(entries.filingStatus);
  const float steps = single(ext(excess) / law.exemptionPhaseOutStep);
  return std::clamp(ext(std::ceil(steps)), ext(0), ext(law.exemptionPhaseOutMaxSteps));
}

// The floor is applied as the rounded amount shown on the report.
void computeMedicalDeduction(TaxEntries& entries, EngineValues& engine) {
  entries.item(104) = roundDollars(-(ext(engine.floorBase) * law.medicalFloorRate), "medical floor");
  entries.item(118) = fit(-Wide{engine.selfEmployedHealthDeduction}, "self-employed health deduction");
  const Wide medical =
      Wide{entries.item(25)} + entries.item(24) - engine.selfEmployedHealthDeduction + entries.item(104);
  engine.medicalDeduction = fit(std::max<Wide>(0, medical), "medical deduction");
  entries.item(105) = engine.medicalDeduction;
}

// Asked once per program run, and only while the previous run found nothing
// to limit the investment interest by.
void askInvestmentIncomeOnce(TaxEntries& entries, EngineValues& engine, Interviewer& interviewer) {
  if (engine.investmentIncomeAsked || entries.item(45) != 0 || entries.item(28) <= 0 ||
      engine.allowedInvestmentInterest != 0)
    return;
  interviewer.askInvestmentIncome();
  engine.investmentIncomeAsked = true;
}

// Here the floor is subtracted unrounded.
void computeMiscDeduction(TaxEntries& entries, EngineValues& engine) {
  const Ext floor = ext(engine.floorBase) * law.miscFloorRate;
  entries.item(106) = roundDollars(-floor, "miscellaneous floor");
  const Wide subject = Wide{entries.item(34)} + entries.item(33) + entries.item(35);
  engine.netMiscDeduction = std::max(0, roundDollars(ext(subject) - floor, "miscellaneous deduction"));
  entries.item(107) = engine.netMiscDeduction;
}

// Investment interest is deductible up to the net investment income, less
// the investment expenses that survived the 2% floor.
void computeInvestmentInterest(const TaxEntries& entries, EngineValues& engine) {
  const std::int32_t survivingExpenses = std::min(entries.item(34), engine.netMiscDeduction);
  Wide income = Wide{entries.item(9)} + entries.item(8) + entries.item(45);
  if (engine.netCapitalGainLoss > 0)
    income = roundDollars(ext(engine.netCapitalGainLoss) + income, "net investment income");
  engine.netInvestmentIncome = fit(std::max<Wide>(0, income - survivingExpenses), "net investment income");
  engine.allowedInvestmentInterest = std::min(entries.item(28), engine.netInvestmentIncome);
}

void computeItemizedPhaseOut(TaxEntries& entries, EngineValues& engine) {
  const Wide reducible = Wide{engine.totalItemized} -
                         (Wide{engine.allowedCasualtyLoss} + engine.medicalDeduction + engine.allowedInvestmentInterest);
  engine.phaseOutCap = roundDollars(ext(law.itemizedPhaseOutCapRate) * reducible, "phase-out cap");
  engine.itemizedPhaseOut = 0;
  if (engine.floorBase > law.itemizedPhaseOutStart) {
    const std::int32_t excess = roundDollars(ext(engine.floorBase) - law.itemizedPhaseOutStart, "itemized phase-out");
    engine.itemizedPhaseOut =
        std::min(roundDollars(ext(excess) * law.itemizedPhaseOutRate, "itemized phase-out"), engine.phaseOutCap);
  }
  entries.item(99) = fit(-(Wide{engine.totalItemized} - engine.itemizedPhaseOut), "net itemized deductions");
  entries.item(100) = engine.itemizedPhaseOut;
}

}  // namespace

void computeExemptionPhaseOut(TaxEntries& entries, EngineValues& engine) {
  const Ext steps = exemptionPhaseOutSteps(entries, engine);
  engine.exemptionPhaseOut =
      roundDollars(ext(law.exemptionPhaseOutRate) * entries.item(4) * steps, "exemption phase-out");
  entries.item(114) = engine.exemptionPhaseOut;
  entries.item(110) = fit(-Wide{entries.item(4)}, "personal exemptions");
  entries.item(98) = fit(Wide{entries.item(114)} + entries.item(110), "net personal exemptions");
}

void computeItemizedDeductions(TaxEntries& entries, EngineValues& engine, Interviewer& interviewer) {
  engine.floorBase = engine.adjustedGrossIncome < 0 ? 0.0f : single(engine.adjustedGrossIncome);
  computeMedicalDeduction(entries, engine);
  askInvestmentIncomeOnce(entries, engine, interviewer);
  computeMiscDeduction(entries, engine);
  computeInvestmentInterest(entries, engine);

  const Ext charitableLimit = ext(law.charitableLimitRate) * engine.floorBase;
  engine.allowedCharitable = entries.item(30);
  if (charitableLimit < entries.item(30)) engine.allowedCharitable = roundDollars(charitableLimit, "charitable deduction");
  engine.allowedCasualtyLoss = std::max(
      0, roundDollars(ext(entries.item(31)) - ext(law.casualtyFloorRate) * engine.floorBase, "casualty deduction"));

  engine.totalItemized = fit(Wide{entries.item(26)} + engine.medicalDeduction + entries.item(27) +
                                 engine.allowedInvestmentInterest + engine.allowedCharitable +
                                 engine.allowedCasualtyLoss + entries.item(32) + engine.netMiscDeduction +
                                 entries.item(36),
                             "itemized deductions");
  entries.item(108) = fit(-Wide{engine.totalItemized}, "itemized deductions");
  computeItemizedPhaseOut(entries, engine);
}

void chooseDeduction(TaxEntries& entries, EngineValues& engine) {
  const Wide netItemized = Wide{engine.totalItemized} - engine.itemizedPhaseOut;
  const int status = entries.filingStatus;
  engine.standardDeduction = fit(
      Wide{law.standardDeduction(status)} + Wide{law.ageBlindAddition(status)} * entries.ageBlindCount,
      "standard deduction");
  entries.item(109) = fit(-Wide{engine.standardDeduction}, "standard deduction");
  // Equal amounts keep the itemized side.
  engine.deductionUsed = fit(std::max<Wide>(netItemized, engine.standardDeduction), "deduction");
  const Wide exemptions = Wide{entries.item(4)} - engine.exemptionPhaseOut;
  engine.taxableIncome =
      fit(Wide{engine.adjustedGrossIncome} - (exemptions + engine.deductionUsed), "taxable income");
  engine.taxableIncomeSingle = single(engine.taxableIncome);
  entries.item(111) = engine.taxableIncome;
}

}  // namespace taxes
