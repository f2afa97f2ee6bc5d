// Income and adjusted gross income: capital gain netting, the rental loss
// allowance, taxable Social Security, the IRA deduction and the
// self-employed health insurance limit.
#include <gtest/gtest.h>

#include "engine_returns.h"
#include "engine/income_tax.h"

namespace taxes {
namespace {

using testing::computeQuietly;
using testing::returnOf;

struct NettingCase {
  const char* name;
  std::int32_t longTerm, shortTerm;
  // ceilingGain is the part of the net gain that comes from long-term gain: the smaller of
  // longTerm and net, and 0 when either is negative.
  std::int32_t net, ceilingGain;
};

// The net is the sum of both gains, with a loss cut off at -3,000: 1,000 - 5,000 is -4,000 and is
// stored as -3,000. With 5,000 long and -2,000 short the net of 3,000 is below the long-term gain,
// so the ceiling gain is 3,000 too.
TEST(CapitalGainNetting, CasesByTheSignsOfTheGains) {
  const NettingCase cases[] = {
      {.name = "loss beyond the limit", .longTerm = 1000, .shortTerm = -5000, .net = -3000, .ceilingGain = 0},
      {.name = "both gains", .longTerm = 4000, .shortTerm = 1000, .net = 5000, .ceilingGain = 4000},
      {.name = "long loss, larger short gain", .longTerm = -1000, .shortTerm = 3000, .net = 2000, .ceilingGain = 0},
      {.name = "long gain, smaller short loss", .longTerm = 5000, .shortTerm = -2000, .net = 3000, .ceilingGain = 3000},
      {.name = "long gain, larger short loss", .longTerm = 1000, .shortTerm = -2000, .net = -1000, .ceilingGain = 0},
      {.name = "both losses", .longTerm = -2000, .shortTerm = -2000, .net = -3000, .ceilingGain = 0},
      {.name = "long gain only", .longTerm = 7000, .shortTerm = 0, .net = 7000, .ceilingGain = 7000},
      // The net gain is held in single precision: 2^24 + 1 is not representable.
      {.name = "single precision", .longTerm = 16777217, .shortTerm = 0, .net = 16777216, .ceilingGain = 16777216},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh return for every case, because the netting writes its results into the entries.
    TaxEntries entries = returnOf(kSingle, 1);
    entries.item(11) = c.longTerm;
    entries.item(95) = c.shortTerm;
    EngineValues engine;
    // Calls the netting step by itself rather than the whole computation, so the items and engine
    // values read below come from this step alone.
    netCapitalGains(kIncomeTaxEarly1993, entries, engine);
    EXPECT_EQ(entries.item(96), c.net);
    EXPECT_EQ(engine.ceilingGain, c.ceilingGain);
    // The ceiling gain is kept twice, in the engine values and in item 97, and the two must agree.
    EXPECT_EQ(entries.item(97), c.ceilingGain);
  }
}

struct RentalCase {
  const char* name;
  std::int32_t otherIncome, loss;
  // Losses are negative throughout. cappedLoss is what remains in item 15 after the 25,000 limit,
  // allowed what actually lowers income after the phase-out.
  std::int32_t cappedLoss, allowed;
};

// The allowance is half of what income lacks to 150,000, at most 25,000, and never more than the
// loss itself. At 120,001 half of 29,999 is 14,999.5, which goes to the even 15,000; at 120,003 it
// is 14,998.5 and goes to 14,998.
TEST(RentalLossAllowance, BandsOfIncome) {
  const RentalCase cases[] = {
      {.name = "full allowance, loss capped", .otherIncome = 100000, .loss = -30000, .cappedLoss = -25000, .allowed = -25000},
      {.name = "phase-out from just above 100,000", .otherIncome = 100002, .loss = -30000, .cappedLoss = -25000, .allowed = -24999},
      {.name = "half-dollar to even (down)", .otherIncome = 120001, .loss = -30000, .cappedLoss = -25000, .allowed = -15000},
      {.name = "half-dollar to even (up)", .otherIncome = 120003, .loss = -30000, .cappedLoss = -25000, .allowed = -14998},
      {.name = "smaller loss kept", .otherIncome = 140000, .loss = -2000, .cappedLoss = -2000, .allowed = -2000},
      {.name = "half a dollar goes to 0", .otherIncome = 149999, .loss = -2000, .cappedLoss = -2000, .allowed = 0},
      {.name = "no allowance at 150,000", .otherIncome = 150000, .loss = -30000, .cappedLoss = -25000, .allowed = 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(kSingle, 1);
    entries.item(17) = c.otherIncome;
    entries.item(15) = c.loss;
    const EngineValues engine = computeQuietly(entries);
    // The run overwrites the entered loss with the capped one, even where nothing is allowed: at
    // 150,000 item 15 holds -25,000 while the allowed loss is 0.
    EXPECT_EQ(entries.item(15), c.cappedLoss);
    EXPECT_EQ(engine.allowedRentalLoss, c.allowed);
    // The total takes the allowed loss, not the capped one: 120,001 - 15,000 gives 105,001.
    EXPECT_EQ(entries.item(101), c.otherIncome + c.allowed);
  }
}

struct BenefitsCase {
  const char* name;
  int status;
  std::int32_t benefits, otherIncome, taxExempt, pensionIncome;
  std::int32_t taxable;
};

// Provisional income is other income plus tax-exempt interest plus half the benefits. Half of its
// excess over the base, 25,000 single or 32,000 joint, is taxable, up to half the benefits. For
// 25,000 of other income and 10,000 of benefits that is 30,000, an excess of 5,000 and 2,500
// taxable; with 40,000 the half excess of 10,000 is cut to 5,000.
TEST(TaxableSocialSecurity, HalfTheExcessAtMostHalfTheBenefits) {
  const BenefitsCase cases[] = {
      {.name = "benefits alone", .status = kSingle, .benefits = 10000, .otherIncome = 0, .taxExempt = 0, .pensionIncome = 0, .taxable = 0},
      {.name = "half the excess", .status = kSingle, .benefits = 10000, .otherIncome = 25000, .taxExempt = 0, .pensionIncome = 0, .taxable = 2500},
      {.name = "half the benefits", .status = kSingle, .benefits = 10000, .otherIncome = 40000, .taxExempt = 0, .pensionIncome = 0, .taxable = 5000},
      {.name = "odd benefits, half to even", .status = kSingle, .benefits = 10001, .otherIncome = 50000, .taxExempt = 0, .pensionIncome = 0, .taxable = 5000},
      {.name = "excess 1.5 to even", .status = kSingle, .benefits = 10000, .otherIncome = 20003, .taxExempt = 0, .pensionIncome = 0, .taxable = 2},
      {.name = "joint base", .status = kJoint, .benefits = 10000, .otherIncome = 30000, .taxExempt = 0, .pensionIncome = 0, .taxable = 1500},
      {.name = "tax-exempt interest counts", .status = kSingle, .benefits = 10000, .otherIncome = 20000, .taxExempt = 5000, .pensionIncome = 0, .taxable = 2500},
      {.name = "pension income taken out", .status = kSingle, .benefits = 10000, .otherIncome = 0, .taxExempt = 0, .pensionIncome = 30000, .taxable = 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(c.status, c.status == kJoint ? 2 : 1);
    entries.item(14) = c.benefits;
    entries.item(17) = c.otherIncome;
    entries.item(46) = c.taxExempt;
    entries.item(13) = c.pensionIncome;
    // Makes sure that the empty Answers passed next leave no question open.
    EXPECT_EQ(questionsFor(entries), Questions{});
    // Called directly instead of through computeQuietly, which returns only the engine values,
    // because the shown column is checked as well.
    const IncomeTaxResult result = computeIncomeTax(entries, Answers{}, kIncomeTaxEarly1993);
    // Item 101 is read from entries below, so the computed items have to be copied back first.
    entries.itemValues = result.entries.itemValues;
    EXPECT_EQ(result.values.taxableSocialSecurity, c.taxable);
    EXPECT_EQ(result.shown[14], c.taxable);
    // Pension income is left out of the provisional income but still counts in the total;
    // tax-exempt interest is the reverse, counted in the test and absent here.
    EXPECT_EQ(entries.item(101), c.otherIncome + c.pensionIncome + c.taxable);
  }
}

// The two amounts depend on each other: the IRA test needs income with the taxable benefits in it,
// and the benefits depend on income after the IRA deduction. A first pass supplies the test
// income, a second settles the benefits.
TEST(TaxableSocialSecurity, SecondPassSeesTheIraDeduction) {
  TaxEntries entries = returnOf(kSingle, 1);
  entries.item(14) = 10000;
  entries.wagesHusband = 30000;
  entries.iraHusband = 2000;
  entries.item(47) = -1;  // not a participant: no phase-out
  const EngineValues engine = computeQuietly(entries);
  // First pass: provisional 35,000, 5,000 taxable, so the IRA test income is
  // 35,000. Second pass after the 2,000 deduction: provisional 33,000.
  EXPECT_EQ(engine.iraTestIncome, 35000);
  EXPECT_EQ(entries.item(19), 2000);
  // Half of the 8,000 above the base, now under the 5,000 cap. Stopping after the first pass would
  // leave 5,000 here and an adjusted income 1,000 too high.
  EXPECT_EQ(engine.taxableSocialSecurity, 4000);
  EXPECT_EQ(entries.item(103), 30000 + 4000 - 2000);
}

struct IraCase {
  const char* name;
  int status;
  std::int32_t wagesHusband, wagesWife, iraHusband, iraWife, keogh;
  // 1 for an active participant in a pension plan, -1 for none. Either value counts as an answer,
  // so the run does not ask.
  int pension;
  std::int32_t deduction;
};

// A participant's allowance shrinks over the last 10,000 of income before 35,000 single or 50,000
// joint. The scaled amount is rounded to a dollar, raised to a multiple of 10 and then to at least
// 200, but never above the allowance. At 33,333 single, 2,000 x 0.1667 is 333.4, then 333, then
// 340. On the joint return with 45,000 each spouse keeps half of 2,000.
TEST(IraDeduction, PhaseOutForActiveParticipants) {
  const IraCase cases[] = {
      {.name = "below the range", .status = kSingle, .wagesHusband = 25000, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .keogh = 0, .pension = 1, .deduction = 2000},
      {.name = "half way", .status = kSingle, .wagesHusband = 30000, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .keogh = 0, .pension = 1, .deduction = 1000},
      {.name = "up to a multiple of 10", .status = kSingle, .wagesHusband = 33333, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .keogh = 0, .pension = 1, .deduction = 340},
      {.name = "floor of 200", .status = kSingle, .wagesHusband = 34990, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .keogh = 0, .pension = 1, .deduction = 200},
      {.name = "allowance below the floor kept", .status = kSingle, .wagesHusband = 34990, .wagesWife = 0, .iraHusband = 150, .iraWife = 0, .keogh = 0, .pension = 1, .deduction = 150},
      {.name = "at the end point", .status = kSingle, .wagesHusband = 35000, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .keogh = 0, .pension = 1, .deduction = 0},
      {.name = "not a participant", .status = kSingle, .wagesHusband = 40000, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .keogh = 0, .pension = -1, .deduction = 2000},
      // Keogh 100 lowers the test income to 40,000 and overrides the N.
      {.name = "Keogh makes a participant", .status = kSingle, .wagesHusband = 40100, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .keogh = 100, .pension = -1, .deduction = 0},
      {.name = "limited to earned income", .status = kSingle, .wagesHusband = 1500, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .keogh = 0, .pension = 1, .deduction = 1500},
      {.name = "joint, each spouse scaled", .status = kJoint, .wagesHusband = 40000, .wagesWife = 5000, .iraHusband = 2000, .iraWife = 2000, .keogh = 0, .pension = 1, .deduction = 2000},
      // The limit is n x (remaining / 10000) in double precision: 1500 x 0.167
      // is 250.5 in decimal (to even: 250) but a little more in double (260).
      {.name = "double product above a half", .status = kSingle, .wagesHusband = 33330, .wagesWife = 0, .iraHusband = 1500, .iraWife = 0, .keogh = 0, .pension = 1, .deduction = 260},
      // 2250 x 0.858 is exactly 1930.5 in double (1930); long double lies above it.
      {.name = "double product at a half", .status = kJoint, .wagesHusband = 41420, .wagesWife = 0, .iraHusband = 2250, .iraWife = 0, .keogh = 0, .pension = 1, .deduction = 1930},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(c.status, c.status == kJoint ? 2 : 1);
    entries.wagesHusband = c.wagesHusband;
    entries.wagesWife = c.wagesWife;
    entries.iraHusband = c.iraHusband;
    entries.iraWife = c.iraWife;
    entries.item(21) = c.keogh;
    entries.item(47) = c.pension;
    // The returned engine values are not needed; the results are read from the items that the call
    // writes back.
    computeQuietly(entries);
    EXPECT_EQ(entries.item(19), c.deduction);
    // Item 102 holds the adjustments as a negative sum, so Keogh 100 with no IRA deduction gives
    // -100.
    EXPECT_EQ(entries.item(102), -(c.keogh + c.deduction));
  }
}

// The answer must travel with the returned entries; otherwise every later run of the same return
// would ask again.
TEST(IraDeduction, PensionQuestionOnlyWithoutAnAnswer) {
  TaxEntries entries = returnOf(kSingle, 1);
  entries.wagesHusband = 40000;
  entries.iraHusband = 2000;
  EXPECT_EQ(questionsFor(entries), Questions{.pension = true});
  // Keeps the complete returned entries. The -1 matters at this income: 40,000 is past the end of
  // the phase-out, where a participant would get 0.
  TaxEntries answered = computeIncomeTax(entries, Answers{.pension = -1}, kIncomeTaxEarly1993).entries;
  EXPECT_EQ(answered.item(19), 2000);
  // Answered now: the next run asks nothing.
  computeQuietly(answered);
  // Computing a return that has already been computed must not change the deduction.
  EXPECT_EQ(answered.item(19), 2000);
}

struct HealthCase {
  const char* name;
  std::int32_t healthInsurance, medicalInsurance, seIncome, keogh;
  std::int32_t deduction;
};

// The deduction is the smallest of the health insurance, a quarter of item 24 and the
// self-employment income left after Keogh, and never below 0. For 3,000, 8,000 and 2,500 less
// 2,000 the candidates are 3,000, 2,000 and 500, so 500 is allowed.
TEST(SelfEmployedHealth, QuarterOfTheInsuranceAndTheIncomeLimit) {
  const HealthCase cases[] = {
      {.name = "quarter of item 24", .healthInsurance = 3000, .medicalInsurance = 8000, .seIncome = 50000, .keogh = 0, .deduction = 2000},
      {.name = "below the quarter", .healthInsurance = 1000, .medicalInsurance = 8000, .seIncome = 50000, .keogh = 0, .deduction = 1000},
      {.name = "quarter 1000.5 to even", .healthInsurance = 3000, .medicalInsurance = 4002, .seIncome = 50000, .keogh = 0, .deduction = 1000},
      {.name = "quarter 1001.5 to even", .healthInsurance = 3000, .medicalInsurance = 4006, .seIncome = 50000, .keogh = 0, .deduction = 1002},
      {.name = "no item 24 under ITAX", .healthInsurance = 3000, .medicalInsurance = 0, .seIncome = 50000, .keogh = 0, .deduction = 0},
      {.name = "income after Keogh", .healthInsurance = 3000, .medicalInsurance = 8000, .seIncome = 2500, .keogh = 2000, .deduction = 500},
      {.name = "Keogh above the income", .healthInsurance = 3000, .medicalInsurance = 8000, .seIncome = 2000, .keogh = 2500, .deduction = 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(kSingle, 1);
    entries.item(20) = c.healthInsurance;
    entries.item(24) = c.medicalInsurance;
    entries.seIncomeHusband = c.seIncome;
    entries.item(21) = c.keogh;
    // computeQuietly tolerates the open item 24 question and leaves it unanswered, which is how
    // the case without item 24 ends at 0.
    const EngineValues engine = computeQuietly(entries);
    EXPECT_EQ(engine.selfEmployedHealthDeduction, c.deduction);
    // Stored with the sign reversed, as an amount that reduces income.
    EXPECT_EQ(entries.item(118), -c.deduction);
  }
}

// Health insurance without item 24 raises the question, since the quarter cannot be worked out
// without it. The income of 50,000 is high enough not to limit the result, so the 2,000 comes from
// 8,000 / 4 alone.
TEST(SelfEmployedHealth, ItemListAsksForTheMedicalInsurance) {
  TaxEntries entries = returnOf(kSingle, 1);
  entries.item(20) = 3000;
  entries.seIncomeHusband = 50000;
  EXPECT_EQ(questionsFor(entries), Questions{.medicalInsurance = true});
  const IncomeTaxResult result = computeIncomeTax(entries, Answers{.medicalInsurance = 8000}, kIncomeTaxEarly1993);
  EXPECT_EQ(result.values.selfEmployedHealthDeduction, 2000);
  // The answer is recorded as the item itself, as if it had been entered.
  EXPECT_EQ(result.entries.item(24), 8000);
}

}  // namespace
}  // namespace taxes
