// Income, adjustments and adjusted gross income.
#include <algorithm>
#include <cmath>

#include "engine/income_tax.h"
#include "engine/rounding.h"
#include "law/entry_limits.h"

namespace taxes {

using namespace engine_detail;
using enum Item;

namespace {

// Self-employed health insurance: at most a quarter of the whole medical
// insurance, and never more than the self-employment income after Keogh.
std::int32_t selfEmployedHealthDeduction(const IncomeTaxLaw& law, const TaxEntries& entries) {
  const std::int32_t claimed = entries.item(SelfEmployedHealthInsurance);
  // The limits apply in turn: with insurance of 1,000 and a claim of 400 the quarter allows 250,
  // and an income base of 100 then cuts that to 100.
  const std::int32_t insurance = entries.item(MedicalInsurance);
  // Without medical insurance nothing is allowed.
  std::int32_t deduction = insurance == 0 && claimed > 0 ? 0 : claimed;
  const Ext quarter = ext(law.selfEmployedHealthShare) * insurance;
  if (insurance > 0 && quarter < claimed) deduction = roundDollars(quarter, "self-employed health deduction");
  // A net loss, or a Keogh entry above the income, makes the base 0 and so the deduction too.
  const Wide base = std::max<Wide>(0, Wide{entries.seIncomeHusband} + entries.seIncomeWife - entries.item(Keogh));
  if (base < deduction) deduction = static_cast<std::int32_t>(base);
  return deduction;
}

std::int32_t incomeSubtotal(const TaxEntries& entries, const EngineValues& engine) {
  const std::int32_t wages = fit(Wide{entries.wagesWife} + entries.wagesHusband, "wages");
  // Wages and the capital result are rounded together here; the items below are then added as
  // whole dollars.
  const std::int32_t withGain = roundDollars(ext(wages) + engine.netCapitalGainLoss, "total income");
  Wide sum = withGain;
  for (Item item : {TaxableInterest, Dividends, StateTaxRefunds, NetOrdinaryGain, TaxablePensions,
                    OtherBusinessIncome, OtherIncome})
    sum += entries.item(item);
  // Only the finished sum is checked, so a partial sum may pass the 32-bit range if later losses
  // bring it back.
  return fit(sum, "total income");
}

// The active rental loss allowance: all of it (at most 25,000) up to an
// income of 100,000, half a dollar less per dollar above, none from 150,000.
void allowRentalLoss(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  // A reference into the entries: the cap below overwrites the typed loss. Losses are negative, so
  // "less than" means a larger loss.
  std::int32_t& loss = entries.item(ActiveRentalLoss);
  if (loss == 0) {
    engine.allowedRentalLoss = 0;
  } else {
    if (loss < -law.rentalLossAllowance) loss = -law.rentalLossAllowance;
    // The adjustments include half the self-employment tax by now, but not yet the IRA deduction.
    engine.rentalTestIncome = fit(Wide{engine.incomeSubtotal} - engine.adjustmentsTotal, "rental test income");
    if (engine.rentalTestIncome >= law.rentalPhaseOutEnd) {
      engine.allowedRentalLoss = 0;
    } else if (engine.rentalTestIncome <= law.rentalPhaseOutStart) {
      engine.allowedRentalLoss = loss;
    } else {
      // At an income of 130,000 this gives (130,000 - 150,000) / 2 = -10,000. The larger of two
      // negatives is the smaller loss, so a loss of 12,000 is cut to 10,000 and one of 4,000
      // stays.
      const Ext allowed = ext(Wide{engine.rentalTestIncome} - law.rentalPhaseOutEnd) / law.rentalPhaseOutDivisor;
      engine.allowedRentalLoss = std::max(loss, roundDollars(allowed, "allowed rental loss"));
    }
  }
  // Changes the subtotal in place, so this may run only once for each fresh subtotal.
  engine.incomeSubtotal = fit(Wide{engine.incomeSubtotal} + engine.allowedRentalLoss, "total income");
}

// A spouse's contribution, limited to that spouse's earned income.
float iraAllowance(std::int32_t contribution, std::int32_t seIncome, std::int32_t wages) {
  // A self-employment loss offsets wages: a contribution of 2,000 with wages of 1,500 and a loss
  // of 300 allows 1,200. Below zero the allowance is 0.
  return single(ext(std::max<Wide>(0, std::min<Wide>(contribution, Wide{seIncome} + wages))));
}

// The phase-out limit of one spouse, worked as the 16-bit integers and the
// double-precision product of the original arithmetic.
std::int16_t phasedOutIraLimit(const IncomeTaxLaw& law, float allowance, Wide remaining) {
  const Ext whole = wholeOf(ext(allowance));
  // Checked before the narrowing to 16 bits below.
  if (whole > INT16_MAX) overflow("IRA allowance");
  const double share = static_cast<double>(remaining) / static_cast<double>(law.iraPhaseOutRange);
  const double scaled = static_cast<double>(static_cast<std::int16_t>(whole)) * share;
  // Rounds to a whole number first, then climbs to the next multiple of the step: with a step of
  // 10, 666.6 becomes 667 and then 670.
  int limit = static_cast<int>(std::rint(scaled));
  while (limit % law.iraLimitStep != 0) ++limit;
  if (limit > INT16_MAX) overflow("IRA allowance");
  // The floor can exceed a small allowance; the caller applies the limit only where it is lower.
  if (limit < law.iraLimitFloor) limit = law.iraLimitFloor;
  return static_cast<std::int16_t>(limit);
}

// A spouse's own dollar limit: the spousal one on a joint return where the
// other spouse has no IRA and no earned income, as the entry dialogs hold it.
std::int32_t iraDollarLimit(const TaxEntries& entries, bool husband) {
  const std::int32_t otherIra = husband ? entries.iraWife : entries.iraHusband;
  const std::int32_t otherWages = husband ? entries.wagesWife : entries.wagesHusband;
  const std::int32_t otherSeIncome = husband ? entries.seIncomeWife : entries.seIncomeHusband;
  // Wages and self-employment income are tested separately, not netted: wages of 5,000 beside a
  // loss of 6,000 still rule out the spousal limit.
  const bool spousal = entries.joint() && otherIra <= 0 && otherWages <= 0 && otherSeIncome <= 0;
  return spousal ? kEntryLimits.spousalIraLimit : kEntryLimits.iraLimit;
}

// The dollar limit less its share of the income into the range, the
// reduction rounded down to a multiple of 10 (so the limit rounds up), and
// not below the floor.
std::int32_t reducedIraLimit(const IncomeTaxLaw& law, std::int32_t dollarLimit, Wide intoRange) {
  // The integer divisions must keep this order, as each one truncates. For a limit of 2,000, a
  // range of 10,000, a step of 10 and 3,333 into the range: 666, then 660, leaving 1,340.
  const Wide reduction = Wide{dollarLimit} * intoRange / law.iraPhaseOutRange / law.iraLimitStep * law.iraLimitStep;
  return static_cast<std::int32_t>(std::max<Wide>(dollarLimit - reduction, law.iraLimitFloor));
}

std::int32_t iraDeduction(const IraAllowances& allowances) {
  return roundDollars(ext(allowances.husband) + allowances.wife, "IRA deduction");
}

}  // namespace

// Works in a fixed order, because adjustmentsTotal and incomeSubtotal are running totals that the
// helpers read as they stand at the time of the call. Results go both to the engine values and
// back into the entries.
void computeIncomeAndAgi(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine) {
  // Cleared first, so that a deduction from an earlier run does not survive when neither spouse
  // has an IRA now.
  entries.item(IraDeduction) = 0;
  engine.selfEmployedHealthDeduction = selfEmployedHealthDeduction(law, entries);
  engine.incomeSubtotal = incomeSubtotal(entries, engine);
  engine.adjustmentsTotal = fit(Wide{entries.item(Keogh)} + entries.item(ReimbursedEmployeeExpenses) +
                                    entries.item(EarlyWithdrawalPenalty) + entries.item(AlimonyPaid) +
                                    engine.selfEmployedHealthDeduction,
                                "total adjustments");
  computeSelfEmploymentTax(law, entries, engine);
  entries.item(HalfSelfEmploymentTax) =
      engine.selfEmploymentTax > 0
          ? roundDollars(ext(law.selfEmploymentTaxHalf) * engine.selfEmploymentTax, "half of the self-employment tax")
          : 0;
  // Added before the rental test, whose income it lowers.
  engine.adjustmentsTotal = fit(Wide{engine.adjustmentsTotal} + entries.item(HalfSelfEmploymentTax), "total adjustments");
  allowRentalLoss(law, entries, engine);

  // The IRA test needs taxable benefits before the IRA deduction is known, so this first pass
  // works on adjustments without it.
  const std::int32_t firstPassBenefits =
      entries.item(SocialSecurityBenefits) > 0 ? computeTaxableSocialSecurity(law, entries, engine) : 0;
  engine.iraTestIncome =
      fit(Wide{firstPassBenefits} + engine.incomeSubtotal - engine.adjustmentsTotal, "IRA test income");
  if (entries.iraHusband != 0 || entries.iraWife != 0) {
    IraAllowances allowances{iraAllowance(entries.iraHusband, entries.seIncomeHusband, entries.wagesHusband),
                             iraAllowance(entries.iraWife, entries.seIncomeWife, entries.wagesWife)};
    // Stored in full first, since limitIraDeduction returns without writing when no limit applies.
    entries.item(IraDeduction) = iraDeduction(allowances);
    limitIraDeduction(law, entries, engine, allowances);
  }
  engine.adjustmentsTotal = fit(Wide{engine.adjustmentsTotal} + entries.item(IraDeduction), "total adjustments");

  // Second pass, now with the IRA deduction among the adjustments; it can tax less of the benefits
  // than the first pass did.
  engine.taxableSocialSecurity = computeTaxableSocialSecurity(law, entries, engine);
  engine.totalIncome = fit(Wide{engine.taxableSocialSecurity} + engine.incomeSubtotal, "total income");
  entries.item(TotalIncome) = engine.totalIncome;
  // The entry holds the adjustments as a negative number, while the engine value stays positive.
  entries.item(TotalAdjustments) = fit(-Wide{engine.adjustmentsTotal}, "total adjustments");
  engine.adjustedGrossIncome = fit(Wide{engine.totalIncome} - engine.adjustmentsTotal, "adjusted gross income");
  entries.item(AdjustedGrossIncome) = engine.adjustedGrossIncome;
}

std::int32_t computeTaxableSocialSecurity(const IncomeTaxLaw& law, const TaxEntries& entries,
                                          const EngineValues& engine) {
  const std::int32_t pensionsLeftOut =
      law.provisionalIncome == ProvisionalIncome::LessTaxablePensions ? entries.item(TaxablePensions) : 0;
  const Wide otherIncome =
      Wide{entries.item(TaxExemptInterest)} + engine.incomeSubtotal - pensionsLeftOut - engine.adjustmentsTotal;
  const Ext halfBenefits = ext(law.socialSecurityShare) * entries.item(SocialSecurityBenefits);
  const std::int32_t provisional = roundDollars(halfBenefits + otherIncome, "provisional income");
  // With a share of one half, a base of 32,000, benefits of 10,000 and other income of 31,000,
  // provisional income is 36,000 and the excess share 2,000. That is below half the benefits,
  // 5,000, so 2,000 is taxable.
  const Ext excessShare = ext(Wide{provisional} - law.socialSecurityBase(entries.filingStatus)) * law.socialSecurityShare;
  const std::int32_t excess = std::max(0, roundDollars(excessShare, "taxable Social Security"));
  if (halfBenefits < excess) return roundDollars(halfBenefits, "taxable Social Security");
  return excess;
}

void limitIraDeduction(const IncomeTaxLaw& law, TaxEntries& entries, const EngineValues& engine,
                       IraAllowances& allowances) {
  if (entries.item(PensionParticipant) == -1) return;
  const std::int32_t endPoint = law.iraPhaseOutEnd(entries.filingStatus);
  // Income exactly at the start of the range still keeps the full deduction.
  if (engine.iraTestIncome <= endPoint - law.iraPhaseOutRange) return;
  if (engine.iraTestIncome >= endPoint) {
    // From the end point on nothing is allowed, and the floor does not apply.
    allowances = IraAllowances{};
  } else {
    // Here remaining lies strictly between 0 and the width of the range.
    const Wide remaining = Wide{endPoint} - engine.iraTestIncome;
    if (law.iraPhaseOut == IraPhaseOut::ReducedLimit) {
      for (const bool husband : {true, false}) {
        float& allowance = husband ? allowances.husband : allowances.wife;
        const std::int32_t limit =
            reducedIraLimit(law, iraDollarLimit(entries, husband), law.iraPhaseOutRange - remaining);
        // A limit only ever lowers an allowance, so a small contribution is never raised to it.
        if (limit < allowance) allowance = static_cast<float>(limit);
      }
    } else {
      for (float* allowance : {&allowances.husband, &allowances.wife}) {
        const std::int16_t limit = phasedOutIraLimit(law, *allowance, remaining);
        if (limit < *allowance) *allowance = limit;
      }
    }
  }
  // Replaces the full deduction stored by the caller with the sum of the limited allowances.
  entries.item(IraDeduction) = iraDeduction(allowances);
}

}  // namespace taxes
