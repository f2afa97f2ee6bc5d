// The regular tax by the rate schedules, with the 28% ceiling on capital
// gain, and the self-employment tax.
#include <algorithm>

#include "engine/income_tax.h"
#include "engine/rounding.h"

namespace taxes {

using namespace engine_detail;

namespace {

// The tax of an income at or above the top of the 15% bracket: the last
// bracket whose start the income exceeds.
std::int32_t taxAbove15(float income, const RateSchedule& schedule) {
  const RateBracket* bracket = &schedule.brackets.front();
  for (const RateBracket& above : schedule.brackets.subspan(1))
    if (income > above.over) bracket = &above;
  return roundDollars((ext(income) - bracket->over) * bracket->rate + bracket->taxAtOver, "regular tax");
}

std::int32_t scheduleTax(const IncomeTaxLaw& law, float income, const RateSchedule& schedule) {
  if (income > schedule.top15()) return taxAbove15(income, schedule);
  return roundDollars(ext(law.rate15) * income, "regular tax");
}

// The ordinary part by the schedule plus 28% of the gain; an ordinary part in
// the 15% bracket instead taxes everything above that bracket at 28%.
std::int32_t taxWithGainCeiling(const IncomeTaxLaw& law, float income, std::int32_t gain,
                                std::int32_t fullScheduleTax, const RateSchedule& schedule) {
  const float gainTax = single(ext(law.capitalGainCeilingRate) * gain);
  const float ordinary = single(ext(income) - gain);
  if (ordinary >= schedule.top15())
    return roundDollars(ext(gainTax) + taxAbove15(ordinary, schedule), "regular tax");
  if (income <= schedule.top28()) return fullScheduleTax;
  const std::int32_t above15 = roundDollars(ext(income) - schedule.top15(), "regular tax");
  return roundDollars(ext(above15) * schedule.rate28() + schedule.taxAtTop15(), "regular tax");
}

// One spouse's tax on net earnings, each wage base reduced by the same
// spouse's wages.
Wide spouseSelfEmploymentTax(const IncomeTaxLaw& law, std::int32_t income, std::int32_t wages) {
  Wide earnings = income;
  if (earnings > 0) earnings = roundDollars(ext(law.netEarningsFactor) * earnings, "net earnings");
  if (earnings < law.minimumNetEarnings) return 0;
  const auto partBase = [&](std::int32_t wageBase) {
    const Wide base = std::min<Wide>(earnings, wageBase);
    const Wide taxedWages = std::min<Wide>(wages, wageBase);
    return taxedWages + base > wageBase ? wageBase - taxedWages : base;
  };
  const std::int32_t medicare =
      roundDollars(ext(partBase(law.medicareWageBase)) * law.medicareRate, "self-employment tax");
  const std::int32_t socialSecurity =
      roundDollars(ext(partBase(law.socialSecurityWageBase)) * law.socialSecurityRate, "self-employment tax");
  return Wide{socialSecurity} + medicare;
}

}  // namespace

void computeRegularTax(const IncomeTaxLaw& law, const TaxEntries& entries, EngineValues& engine) {
  const float income = engine.taxableIncomeSingle;
  if (!(income > 0)) {
    engine.regularTax = 0;
    return;
  }
  const RateSchedule& schedule = law.schedule(entries.filingStatus);
  const std::int32_t tax = scheduleTax(law, income, schedule);
  engine.regularTax =
      engine.ceilingGain > 0 ? taxWithGainCeiling(law, income, engine.ceilingGain, tax, schedule) : tax;
}

void computeSelfEmploymentTax(const IncomeTaxLaw& law, const TaxEntries& entries, EngineValues& engine) {
  Wide tax = spouseSelfEmploymentTax(law, entries.seIncomeHusband, entries.wagesHusband);
  if (entries.joint()) tax += spouseSelfEmploymentTax(law, entries.seIncomeWife, entries.wagesWife);
  engine.selfEmploymentTax = fit(tax, "self-employment tax");
  engine.additionalTaxes =
      fit(Wide{entries.item(Item::CreditsRecaptured)} + entries.item(Item::RetirementPlanPenaltyTax), "additional taxes");
}

}  // namespace taxes
