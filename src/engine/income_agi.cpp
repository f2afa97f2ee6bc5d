// Income, adjustments and adjusted gross income.
#include <algorithm>
#include <cmath>

#include "engine/income_tax.h"
#include "law/income_law.h"
#include "engine/rounding.h"

namespace taxes {

using namespace engine_detail;

namespace {

constexpr const IncomeTaxLaw& law = kLaw1993;

// Self-employed health insurance: at most a quarter of the whole medical
// insurance, and never more than the self-employment income after Keogh.
std::int32_t selfEmployedHealthDeduction(TaxEntries& entries, Interviewer& interviewer,
                                         const EngineOptions& options) {
  std::int32_t deduction = entries.item(20);
  if (entries.item(24) == 0 && entries.item(20) > 0) {
    if (options.fromItemList)
      interviewer.askMedicalInsurance();
    else
      deduction = 0;
  }
  const Ext quarter = ext(law.selfEmployedHealthShare) * entries.item(24);
  if (entries.item(24) > 0 && quarter < entries.item(20)) deduction = roundDollars(quarter, "self-employed health deduction");
  const Wide base = std::max<Wide>(0, Wide{entries.seIncomeHusband} + entries.seIncomeWife - entries.item(21));
  if (base < deduction) deduction = static_cast<std::int32_t>(base);
  return deduction;
}

std::int32_t incomeSubtotal(const TaxEntries& entries, const EngineValues& engine) {
  const std::int32_t wages = fit(Wide{entries.wagesWife} + entries.wagesHusband, "wages");
  const std::int32_t withGain = roundDollars(ext(wages) + engine.netCapitalGainLoss, "total income");
  Wide sum = withGain;
  for (int code : {8, 9, 10, 12, 13, 16, 17}) sum += entries.item(code);
  return fit(sum, "total income");
}

// The active rental loss allowance: all of it (at most 25,000) up to an
// income of 100,000, half a dollar less per dollar above, none from 150,000.
void allowRentalLoss(TaxEntries& entries, EngineValues& engine) {
  std::int32_t& loss = entries.item(15);
  if (loss == 0) {
    engine.allowedRentalLoss = 0;
  } else {
    if (loss < -law.rentalLossAllowance) loss = -law.rentalLossAllowance;
    engine.rentalTestIncome = fit(Wide{engine.incomeSubtotal} - engine.adjustmentsTotal, "rental test income");
    if (engine.rentalTestIncome >= law.rentalPhaseOutEnd) {
      engine.allowedRentalLoss = 0;
    } else if (engine.rentalTestIncome <= law.rentalPhaseOutStart) {
      engine.allowedRentalLoss = loss;
    } else {
      const Ext allowed = ext(Wide{engine.rentalTestIncome} - law.rentalPhaseOutEnd) / law.rentalPhaseOutDivisor;
      engine.allowedRentalLoss = std::max(loss, roundDollars(allowed, "allowed rental loss"));
    }
  }
  engine.incomeSubtotal = fit(Wide{engine.incomeSubtotal} + engine.allowedRentalLoss, "total income");
}

// A spouse's contribution, limited to that spouse's earned income.
float iraAllowance(std::int32_t contribution, std::int32_t seIncome, std::int32_t wages) {
  return single(ext(std::max<Wide>(0, std::min<Wide>(contribution, Wide{seIncome} + wages))));
}

// The phase-out limit of one spouse, worked as the 16-bit integers and the
// double-precision product of the original arithmetic.
std::int16_t phasedOutIraLimit(float allowance, Wide remaining) {
  const Ext whole = std::rint(ext(allowance));
  if (whole > INT16_MAX) overflow("IRA allowance");
  const double share = static_cast<double>(remaining) / static_cast<double>(law.iraPhaseOutRange);
  const double scaled = static_cast<double>(static_cast<std::int16_t>(whole)) * share;
  int limit = static_cast<int>(std::rint(scaled));
  while (limit % law.iraLimitStep != 0) ++limit;
  if (limit > INT16_MAX) overflow("IRA allowance");
  if (limit < law.iraLimitFloor) limit = law.iraLimitFloor;
  return static_cast<std::int16_t>(limit);
}

std::int32_t iraDeduction(const IraAllowances& allowances) {
  return roundDollars(ext(allowances.husband) + allowances.wife, "IRA deduction");
}

}  // namespace

void computeIncomeAndAgi(TaxEntries& entries, EngineValues& engine, Interviewer& interviewer,
                         const EngineOptions& options) {
  entries.item(19) = 0;
  engine.selfEmployedHealthDeduction = selfEmployedHealthDeduction(entries, interviewer, options);
  engine.incomeSubtotal = incomeSubtotal(entries, engine);
  engine.adjustmentsTotal = fit(Wide{entries.item(21)} + entries.item(18) + entries.item(22) + entries.item(23) +
                                    engine.selfEmployedHealthDeduction,
                                "total adjustments");
  computeSelfEmploymentTax(entries, engine);
  entries.item(48) = engine.selfEmploymentTax > 0
                         ? roundDollars(ext(law.selfEmploymentTaxHalf) * engine.selfEmploymentTax, "half of the self-employment tax")
                         : 0;
  engine.adjustmentsTotal = fit(Wide{engine.adjustmentsTotal} + entries.item(48), "total adjustments");
  allowRentalLoss(entries, engine);

  const std::int32_t firstPassBenefits = entries.item(14) > 0 ? computeTaxableSocialSecurity(entries, engine) : 0;
  if ((entries.iraHusband > 0 || entries.iraWife > 0) && entries.item(47) == 0) interviewer.askPension();
  engine.iraTestIncome =
      fit(Wide{firstPassBenefits} + engine.incomeSubtotal - engine.adjustmentsTotal, "IRA test income");
  if (entries.iraHusband != 0 || entries.iraWife != 0) {
    IraAllowances allowances{iraAllowance(entries.iraHusband, entries.seIncomeHusband, entries.wagesHusband),
                             iraAllowance(entries.iraWife, entries.seIncomeWife, entries.wagesWife)};
    entries.item(19) = iraDeduction(allowances);
    limitIraDeduction(entries, engine, allowances);
  }
  engine.adjustmentsTotal = fit(Wide{engine.adjustmentsTotal} + entries.item(19), "total adjustments");

  engine.taxableSocialSecurity = computeTaxableSocialSecurity(entries, engine);
  engine.totalIncome = fit(Wide{engine.taxableSocialSecurity} + engine.incomeSubtotal, "total income");
  entries.item(101) = engine.totalIncome;
  entries.item(102) = fit(-Wide{engine.adjustmentsTotal}, "total adjustments");
  engine.adjustedGrossIncome = fit(Wide{engine.totalIncome} - engine.adjustmentsTotal, "adjusted gross income");
  entries.item(103) = engine.adjustedGrossIncome;
}

std::int32_t computeTaxableSocialSecurity(const TaxEntries& entries, const EngineValues& engine) {
  const Wide otherIncome =
      Wide{entries.item(46)} + engine.incomeSubtotal - entries.item(13) - engine.adjustmentsTotal;
  const Ext halfBenefits = ext(law.socialSecurityShare) * entries.item(14);
  const std::int32_t provisional = roundDollars(halfBenefits + otherIncome, "provisional income");
  const Ext excessShare = ext(Wide{provisional} - law.socialSecurityBase(entries.filingStatus)) * law.socialSecurityShare;
  const std::int32_t excess = std::max(0, roundDollars(excessShare, "taxable Social Security"));
  if (halfBenefits < excess) return roundDollars(halfBenefits, "taxable Social Security");
  return excess;
}

void limitIraDeduction(TaxEntries& entries, const EngineValues& engine, IraAllowances& allowances) {
  if (entries.item(21) > 0 && entries.item(47) != 1) entries.item(47) = 2;
  if (entries.item(47) == -1) return;
  const std::int32_t endPoint = law.iraPhaseOutEnd(entries.filingStatus);
  if (engine.iraTestIncome <= endPoint - law.iraPhaseOutRange) return;
  if (engine.iraTestIncome >= endPoint) {
    allowances = IraAllowances{};
  } else {
    const Wide remaining = Wide{endPoint} - engine.iraTestIncome;
    for (float* allowance : {&allowances.husband, &allowances.wife}) {
      const std::int16_t limit = phasedOutIraLimit(*allowance, remaining);
      if (limit < *allowance) *allowance = limit;
    }
  }
  entries.item(19) = iraDeduction(allowances);
}

}  // namespace taxes
