// The 1993 federal individual income tax law (as known in March 1993), as
// the engine applies it. Rates are single-precision constants on purpose:
// the last dollar of a tie depends on 0.075 being held slightly above 0.075.
#pragma once

#include <cstdint>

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

// B1 = top of the 15% bracket, T1 = tax at B1; B2 = top of the 28% bracket,
// T2 = tax at B2; above B2 the rate is 31%.
struct RateSchedule {
  std::int32_t top15, taxAtTop15, top28, taxAtTop28;
};

struct IncomeTaxLaw {
  // Entry limits (the dialogs apply them).
  std::int32_t exemptionAmount = 2350;  // dollars per personal exemption
  std::int32_t iraLimit = 2000;         // IRA contribution per person
  std::int32_t spousalIraLimit = 2250;  // one IRA when the spouse has no income or IRA

  // Income and adjustments.
  std::int32_t capitalLossLimit = 3000;  // net capital loss deductible in one year
  float selfEmployedHealthShare = 0.25f;  // part of the medical insurance deductible by the self-employed
  float selfEmploymentTaxHalf = 0.5f;     // half of the self-employment tax is an adjustment
  std::int32_t rentalLossAllowance = 25000;    // most active rental loss allowed
  std::int32_t rentalPhaseOutStart = 100000;   // income at which the allowance starts to fall
  std::int32_t rentalPhaseOutEnd = 150000;     // income at which nothing is allowed
  std::int32_t rentalPhaseOutDivisor = 2;      // one dollar of allowance lost per two of income
  ByStatus socialSecurityBase{25000, 25000, 32000};  // provisional income above which benefits are taxed
  float socialSecurityShare = 0.5f;  // half the benefits count, half the excess is taxed, at most half the benefits
  ByStatus iraPhaseOutEnd{35000, 35000, 50000};  // income at which an active participant's IRA deduction is gone
  std::int32_t iraPhaseOutRange = 10000;  // the deduction falls over this much income below the end point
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

  // Regular tax.
  RateSchedule singleSchedule{22100, 3315, 53500, 12107};
  RateSchedule headOfHouseholdSchedule{29600, 4440, 76400, 17544};
  RateSchedule jointSchedule{36900, 5535, 89150, 20165};
  float rate15 = 0.15f;
  float rate28 = 0.28f;
  float rate31 = 0.31f;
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
  float minimumTaxRate = 0.24f;
  float minimumTaxMedicalFloorRate = 0.1f;  // medical expenses count above 10% of AGI

  constexpr const RateSchedule& schedule(int filingStatus) const {
    if (filingStatus == kJoint) return jointSchedule;
    if (filingStatus == kHeadOfHousehold) return headOfHouseholdSchedule;
    return singleSchedule;
  }
};

inline constexpr IncomeTaxLaw kLaw1993{};

}  // namespace taxes
