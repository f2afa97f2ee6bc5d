// The 1993 federal individual income tax law as the engine applies it: one
// table for the law as known early in 1993 (March) and one for the law as
// enacted in August 1993 (retroactive to 1 January). Rates are
// single-precision constants on purpose: the last dollar of a tie depends on
// 0.075 being held slightly above 0.075.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "law/filing_status.h"

namespace taxes {

// A value that depends on the filing status: joint and head of household
// take their own, every other status (none chosen included) the single one.
struct ByStatus {
  std::int32_t single, headOfHousehold, joint;

  constexpr std::int32_t operator()(int filingStatus) const {
    if (filingStatus == kJoint) return joint;
    if (filingStatus == kHeadOfHousehold) return headOfHousehold;
    return single;
  }
};

// Above `over` the tax is (income - over) x rate + taxAtOver. The tax at the
// start of a bracket may end in half a dollar, held exactly.
struct RateBracket {
  std::int32_t over;
  double taxAtOver;
  float rate;
};

// Below the first bracket the income is taxed at the 15% rate. The brackets
// are tested in order, each one whose start the income exceeds replacing the
// result; the first starts at the top of the 15% bracket, the second at the
// top of the 28% bracket.
struct RateSchedule {
  std::span<const RateBracket> brackets;

  constexpr std::int32_t top15() const { return brackets[0].over; }
  constexpr double taxAtTop15() const { return brackets[0].taxAtOver; }
  constexpr std::int32_t top28() const { return brackets[1].over; }
  constexpr float rate28() const { return brackets[0].rate; }
};

// Which income the taxable part of the Social Security benefits is tested on.
enum class ProvisionalIncome : std::uint8_t {
  LessTaxablePensions,  // the subtotal without item 13
  WithTaxablePensions,  // the whole subtotal
};

// How an active participant's IRA deduction falls over the phase-out range.
enum class IraPhaseOut : std::uint8_t {
  ScaledAllowance,  // each spouse's allowed contribution scaled by the share of the range left
  ReducedLimit,     // the dollar limit reduced, and the lesser of it and the allowed contribution
};

// What a positive net capital gain adds to the investment income that limits
// the investment interest deduction.
enum class GainAsInvestmentIncome : std::uint8_t {
  WholeNetGain,
  GainBeyondCeilingGain,  // only the part not taxed under the 28% ceiling
};

// Tentative minimum tax: rate x base, and above higherRateAbove
// higherRate x base - higherRateReduction, held in single precision.
struct MinimumTaxRates {
  float rate;
  std::int32_t higherRateAbove;
  float higherRate;
  std::int32_t higherRateReduction;
};

inline constexpr RateBracket kSingleBracketsEarly1993[] = {{22100, 3315, 0.28f}, {53500, 12107, 0.31f}};
inline constexpr RateBracket kHeadOfHouseholdBracketsEarly1993[] = {{29600, 4440, 0.28f}, {76400, 17544, 0.31f}};
inline constexpr RateBracket kJointBracketsEarly1993[] = {{36900, 5535, 0.28f}, {89150, 20165, 0.31f}};

inline constexpr RateBracket kSingleBracketsEnacted1993[] = {
    {22100, 3315, 0.28f}, {53500, 12107, 0.31f}, {115000, 31172, 0.36f}, {250000, 79772, 0.396f}};
inline constexpr RateBracket kHeadOfHouseholdBracketsEnacted1993[] = {
    {29600, 4440, 0.28f}, {76400, 17544, 0.31f}, {127500, 33385, 0.36f}, {250000, 77485, 0.396f}};
inline constexpr RateBracket kJointBracketsEnacted1993[] = {
    {36900, 5535, 0.28f}, {89150, 20165, 0.31f}, {140000, 35928.5, 0.36f}, {250000, 75528.5, 0.396f}};

struct IncomeTaxLaw {
  // How the detailed report names the law, centred under its title.
  std::string_view reportBasis = "(BASED ON 1993 TAX LAWS AS OF 03/93)";

  // Income and adjustments.
  std::int32_t capitalLossLimit = 3000;  // net capital loss deductible in one year
  float selfEmployedHealthShare = 0.25f;  // part of the medical insurance deductible by the self-employed
  float selfEmploymentTaxHalf = 0.5f;     // half of the self-employment tax is an adjustment
  std::int32_t rentalLossAllowance = 25000;    // most active rental loss allowed
  std::int32_t rentalPhaseOutStart = 100000;   // income at which the allowance starts to fall
  std::int32_t rentalPhaseOutEnd = 150000;     // income at which nothing is allowed
  std::int32_t rentalPhaseOutDivisor = 2;      // one dollar of allowance lost per two of income
  ByStatus socialSecurityBase{25000, 25000, 32000};  // provisional income above which benefits are taxed
  ProvisionalIncome provisionalIncome = ProvisionalIncome::LessTaxablePensions;
  float socialSecurityShare = 0.5f;  // half the benefits count, half the excess is taxed, at most half the benefits
  ByStatus iraPhaseOutEnd{35000, 35000, 50000};  // income at which an active participant's IRA deduction is gone
  std::int32_t iraPhaseOutRange = 10000;  // the deduction falls over this much income below the end point
  IraPhaseOut iraPhaseOut = IraPhaseOut::ScaledAllowance;
  std::int32_t iraLimitStep = 10;         // a reduced limit is rounded up to a multiple of this
  std::int32_t iraLimitFloor = 200;       // a reduced limit is never below this

  // Personal exemptions.
  ByStatus exemptionPhaseOutStart{108450, 135600, 162700};  // AGI where the phase-out begins
  std::int32_t exemptionPhaseOutStep = 2500;  // each step of AGI (or part of one) above it...
  float exemptionPhaseOutRate = 0.02f;        // ...removes 2% of the exemptions
  std::int32_t exemptionPhaseOutMaxSteps = 50;  // 50 steps remove them all

  // Itemized and standard deductions.
  float medicalFloorRate = 0.075f;     // medical expenses deductible above 7.5% of AGI
  float miscFloorRate = 0.02f;         // miscellaneous deductions above 2% of AGI
  float charitableLimitRate = 0.5f;    // contributions limited to 50% of AGI
  float casualtyFloorRate = 0.1f;      // casualty losses above 10% of AGI
  std::int32_t itemizedPhaseOutStart = 108450;  // AGI above which itemized deductions fall (every status)
  float itemizedPhaseOutRate = 0.03f;           // by 3% of the excess...
  float itemizedPhaseOutCapRate = 0.8f;         // ...at most 80% of the deductions it may reduce
  ByStatus standardDeduction{3700, 5450, 6200};
  ByStatus ageBlindAddition{900, 900, 700};  // per "yes" to the age 65 and blindness questions

  // What a net capital gain adds to the income that limits investment interest.
  GainAsInvestmentIncome gainAsInvestmentIncome = GainAsInvestmentIncome::WholeNetGain;
  // Whether gain under the ceiling may be elected as investment income, the
  // ceiling given up on it; the election is made when it lowers the net tax.
  bool ceilingGainElection = false;

  // Regular tax.
  RateSchedule singleSchedule{kSingleBracketsEarly1993};
  RateSchedule headOfHouseholdSchedule{kHeadOfHouseholdBracketsEarly1993};
  RateSchedule jointSchedule{kJointBracketsEarly1993};
  float rate15 = 0.15f;
  float capitalGainCeilingRate = 0.28f;  // most that net capital gain is taxed at

  // Self-employment tax.
  float netEarningsFactor = 0.9235f;      // net earnings = 92.35% of self-employment income
  std::int32_t minimumNetEarnings = 400;  // below this no self-employment tax is due
  float socialSecurityRate = 0.124f;
  std::int32_t socialSecurityWageBase = 57600;  // less the same person's wages
  float medicareRate = 0.029f;
  std::int32_t medicareWageBase = 135000;  // less the same person's wages

  // Credits and alternative minimum tax.
  std::int32_t businessCreditThreshold = 25000;  // net regular tax above which the general business credit is cut...
  float businessCreditExcessRate = 0.25f;         // ...by 25% of the excess
  ByStatus minimumTaxExemption{30000, 30000, 40000};
  ByStatus minimumTaxPhaseOutStart{112500, 112500, 150000};  // income above which the exemption falls...
  float minimumTaxExemptionPhaseOutRate = 0.25f;              // ...by 25% of the excess
  // One rate at every base.
  MinimumTaxRates minimumTaxRates{0.24f, std::numeric_limits<std::int32_t>::max(), 0.24f, 0};
  float minimumTaxMedicalFloorRate = 0.1f;  // medical expenses count above 10% of AGI

  constexpr const RateSchedule& schedule(int filingStatus) const {
    if (filingStatus == kJoint) return jointSchedule;
    if (filingStatus == kHeadOfHousehold) return headOfHouseholdSchedule;
    return singleSchedule;
  }
};

// The law as known early in 1993: the program's default.
inline constexpr IncomeTaxLaw kIncomeTaxEarly1993{};

// The law as enacted in August 1993: two more brackets (36% and 39.6%), the
// minimum tax at 26% and 28% with higher exemptions, and a net capital gain
// counted as investment income only beyond the gain under the ceiling. It
// also follows the statute where the early program had rules of its own: the
// taxable pensions kept in the provisional income, the IRA limit, not the
// contribution, reduced over the phase-out range, and the election to count
// gain under the ceiling as investment income.
inline constexpr IncomeTaxLaw kIncomeTaxEnacted1993 = [] {
  IncomeTaxLaw law;
  law.reportBasis = "(BASED ON 1993 TAX LAWS AS ENACTED 8/93)";
  law.iraPhaseOut = IraPhaseOut::ReducedLimit;
  law.provisionalIncome = ProvisionalIncome::WithTaxablePensions;
  law.gainAsInvestmentIncome = GainAsInvestmentIncome::GainBeyondCeilingGain;
  law.ceilingGainElection = true;
  law.singleSchedule = RateSchedule{kSingleBracketsEnacted1993};
  law.headOfHouseholdSchedule = RateSchedule{kHeadOfHouseholdBracketsEnacted1993};
  law.jointSchedule = RateSchedule{kJointBracketsEnacted1993};
  law.minimumTaxExemption = ByStatus{33750, 33750, 45000};
  law.minimumTaxRates = MinimumTaxRates{0.26f, 175000, 0.28f, 3500};
  return law;
}();

}  // namespace taxes
