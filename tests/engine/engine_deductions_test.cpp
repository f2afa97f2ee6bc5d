// Personal exemptions and their phase-out, itemized deductions with their
// floors, limits and 3% phase-out, the standard deduction and taxable income.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine_returns.h"
#include "engine/income_tax.h"

namespace taxes {
namespace {

using testing::returnOf;

// Checks the deduction steps of the engine one at a time on hand-filled returns, plus one whole
// run for the investment income question. Each step reads the entries and the `EngineValues`, then
// writes its results to one or both, so many checks compare an engine value with the numbered item
// that repeats it. Amounts that reduce income are negative in the items but positive in the engine
// values. As the steps run alone, a test has to set whatever the step reads from the engine, above
// all the adjusted gross income.
struct PhaseOutCase {
  const char* name;
  int status;
  int exemptions;
  std::int32_t agi;
  std::int32_t phaseOut;
};

TEST(ExemptionPhaseOut, StepsOf2500AboveTheThreshold) {
  // Each 2,500 above the threshold, or part of it, removes 2% of the exemptions, 47 of 2,350. An
  // income of 110,951 is 2,501 above 108,450, which makes two steps and 94; with three exemptions
  // it is 4% of 7,050, or 282. At 230,951 the excess of 122,501 starts the fiftieth step and
  // nothing is left, so further steps must not count.
  const PhaseOutCase cases[] = {
      {.name = "at the threshold", .status = kSingle, .exemptions = 1, .agi = 108450, .phaseOut = 0},
      {.name = "one dollar above", .status = kSingle, .exemptions = 1, .agi = 108451, .phaseOut = 47},
      {.name = "a full step is one step", .status = kSingle, .exemptions = 1, .agi = 110950, .phaseOut = 47},
      {.name = "a dollar more is two", .status = kSingle, .exemptions = 1, .agi = 110951, .phaseOut = 94},
      {.name = "three exemptions, two steps", .status = kSingle, .exemptions = 3, .agi = 110951, .phaseOut = 282},
      {.name = "fifty steps remove all", .status = kSingle, .exemptions = 1, .agi = 230951, .phaseOut = 2350},
      {.name = "never more than fifty", .status = kSingle, .exemptions = 1, .agi = 400000, .phaseOut = 2350},
      {.name = "head of household threshold", .status = kHeadOfHousehold, .exemptions = 1, .agi = 135600, .phaseOut = 0},
      {.name = "head of household above", .status = kHeadOfHousehold, .exemptions = 1, .agi = 135601, .phaseOut = 47},
      {.name = "joint threshold", .status = kJoint, .exemptions = 2, .agi = 162700, .phaseOut = 0},
      {.name = "joint above", .status = kJoint, .exemptions = 2, .agi = 162701, .phaseOut = 94},
      {.name = "negative income", .status = kSingle, .exemptions = 1, .agi = -50000, .phaseOut = 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(c.status, c.exemptions);
    EngineValues engine;
    engine.adjustedGrossIncome = c.agi;
    computeExemptionPhaseOut(kIncomeTaxEarly1993, entries, engine);
    EXPECT_EQ(engine.exemptionPhaseOut, c.phaseOut);
    EXPECT_EQ(entries.item(114), c.phaseOut);
    EXPECT_EQ(entries.item(110), -2350 * c.exemptions);
    // Item 98 is the exemptions left after the phase-out, still negative: three exemptions at two
    // steps give 282 - 7,050 = -6,768.
    EXPECT_EQ(entries.item(98), c.phaseOut - 2350 * c.exemptions);
  }
}

using Read = std::int32_t (*)(const TaxEntries&, const EngineValues&);
// The readers share one signature so that a table row can name its result, whether it lies in an
// item, in an engine value or in both.
std::int32_t medicalFloor(const TaxEntries& e, const EngineValues&) { return e.item(104); }
// Item 105 repeats the deduction with the same sign. A mismatch is reported without stopping, and
// the engine's value is still returned for the row's own check.
std::int32_t medical(const TaxEntries& e, const EngineValues& v) {
  EXPECT_EQ(e.item(105), v.medicalDeduction);
  return v.medicalDeduction;
}
std::int32_t miscFloor(const TaxEntries& e, const EngineValues&) { return e.item(106); }
std::int32_t netMisc(const TaxEntries& e, const EngineValues& v) {
  EXPECT_EQ(e.item(107), v.netMiscDeduction);
  return v.netMiscDeduction;
}
std::int32_t investmentInterest(const TaxEntries&, const EngineValues& v) {
  return v.allowedInvestmentInterest;
}
std::int32_t charitable(const TaxEntries&, const EngineValues& v) {
  return v.allowedCharitable;
}
std::int32_t casualty(const TaxEntries&, const EngineValues& v) {
  return v.allowedCasualtyLoss;
}
// Signs differ here: the phase-out is positive in item 100, while the totals before and after it
// are negative. A total of 100,000 with a phase-out of 3,000 gives -100,000 in item 108 and
// -97,000 in item 99.
std::int32_t phaseOut(const TaxEntries& e, const EngineValues& v) {
  EXPECT_EQ(e.item(100), v.itemizedPhaseOut);
  EXPECT_EQ(e.item(99), -(v.totalItemized - v.itemizedPhaseOut));
  EXPECT_EQ(e.item(108), -v.totalItemized);
  return v.itemizedPhaseOut;
}

// The two members with defaults can be left out of a row. Designated initializers must follow the
// order of declaration, so moving a member here breaks the rows that name it.
struct ItemizedCase {
  const char* name;
  std::int32_t agi;
  std::vector<std::pair<int, std::int32_t>> items;
  std::int32_t selfEmployedHealth = 0;
  float netCapitalGain = 0;
  Read read;
  std::int32_t expected;
};

// The two rows on single precision depend on the type of the rates. With an exact 3%, 1.5 would
// round to 2 instead of the expected 1, so computing in double changes results by a dollar.
TEST(ItemizedDeductions, FloorsLimitsAndPhaseOut) {
  // Medical: 5,000 + 1,000 less 2,000 and the 3,000 floor leaves 1,000. Investment expenses count
  // only as far as they survive the 2% floor: 1,500 - 800 = 700, which lowers the limit from 3,000
  // to 2,300. The phase-out is the smaller of 3% of the income above 108,450 and 80% of the
  // reducible deductions: 3,000 against 80,000 in one row, 800 against 3,000 in the next. Medical
  // expenses are not reducible, so they give 0.
  const ItemizedCase cases[] = {
      // 7.5% of 60 is 4.5, but the single-precision rate lies above 0.075.
      {.name = "medical floor at AGI 60", .agi = 60, .items = {{25, 10}}, .read = medicalFloor, .expected = -5},
      {.name = "medical above the rounded floor", .agi = 60, .items = {{25, 10}}, .read = medical, .expected = 5},
      {.name = "medical net of self-employed part", .agi = 40000, .items = {{24, 5000}, {25, 1000}}, .selfEmployedHealth = 2000, .read = medical, .expected = 1000},
      {.name = "medical below the floor", .agi = 40000, .items = {{25, 2999}}, .read = medical, .expected = 0},
      {.name = "2% floor", .agi = 40000, .items = {{33, 1000}}, .read = miscFloor, .expected = -800},
      {.name = "miscellaneous above 2%", .agi = 40000, .items = {{33, 1000}}, .read = netMisc, .expected = 200},
      {.name = "investment interest to net investment income", .agi = 40000, .items = {{28, 10000}, {9, 2000}, {8, 1000}}, .read = investmentInterest, .expected = 3000},
      {.name = "surviving investment expenses reduce it", .agi = 40000, .items = {{28, 10000}, {9, 2000}, {8, 1000}, {34, 1500}}, .read = investmentInterest, .expected = 2300},
      {.name = "net capital gain is investment income", .agi = 40000, .items = {{28, 10000}, {9, 2000}}, .netCapitalGain = 1500, .read = investmentInterest, .expected = 3500},
      {.name = "interest below the limit", .agi = 40000, .items = {{28, 500}, {9, 2000}}, .read = investmentInterest, .expected = 500},
      {.name = "charitable to 50% of AGI", .agi = 50000, .items = {{30, 30000}}, .read = charitable, .expected = 25000},
      {.name = "charitable with negative AGI", .agi = -1000, .items = {{30, 100}}, .read = charitable, .expected = 0},
      {.name = "casualty under the 10% floor", .agi = 30000, .items = {{31, 3000}}, .read = casualty, .expected = 0},
      {.name = "casualty above the floor", .agi = 30000, .items = {{31, 5000}}, .read = casualty, .expected = 2000},
      {.name = "3% of the excess", .agi = 208450, .items = {{26, 50000}, {27, 50000}}, .read = phaseOut, .expected = 3000},
      {.name = "capped at 80% of the reducible", .agi = 208450, .items = {{26, 1000}}, .read = phaseOut, .expected = 800},
      {.name = "nothing reducible", .agi = 208450, .items = {{25, 50000}}, .read = phaseOut, .expected = 0},
      {.name = "AGI exactly at 108,450", .agi = 108450, .items = {{26, 50000}}, .read = phaseOut, .expected = 0},
      // 3% of 50 is 1.5 in decimal; the single-precision 0.03 lies below it.
      {.name = "3% just below a half", .agi = 108500, .items = {{26, 50000}}, .read = phaseOut, .expected = 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(kSingle, 1);
    for (const auto& [code, value] : c.items) entries.item(code) = value;
    EngineValues engine;
    // These three values are read by the step but not computed by it, so they have to be in place
    // before the call.
    engine.adjustedGrossIncome = c.agi;
    engine.selfEmployedHealthDeduction = c.selfEmployedHealth;
    engine.netCapitalGainLoss = c.netCapitalGain;
    computeItemizedDeductions(kIncomeTaxEarly1993, entries, engine);
    // The reader may make checks of its own, so a row can fail here even when the returned amount
    // is right.
    EXPECT_EQ(c.read(entries, engine), c.expected);
  }
}

// `otherInvestmentIncome` is item 45 as entered, where 0 counts as not given.
struct InvestmentQuestionCase {
  const char* name;
  std::int32_t investmentInterest, otherInvestmentIncome;
  bool asked;
  std::int32_t allowed;
};

// A whole run: item 45 is answered before it.
TEST(ItemizedDeductions, InvestmentIncomeAskedWithInterestAndNoItem45) {
  // With wages as the only income, item 45 alone sets the limit: 600 from the answer or 800 as
  // entered, against interest of 10,000.
  const InvestmentQuestionCase cases[] = {
      {.name = "the answer limits the interest", .investmentInterest = 10000, .otherInvestmentIncome = 0, .asked = true, .allowed = 600},
      {.name = "item 45 given", .investmentInterest = 10000, .otherInvestmentIncome = 800, .asked = false, .allowed = 800},
      {.name = "no investment interest", .investmentInterest = 0, .otherInvestmentIncome = 0, .asked = false, .allowed = 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(kSingle, 1);
    entries.wagesHusband = 40000;
    entries.item(28) = c.investmentInterest;
    entries.item(45) = c.otherInvestmentIncome;
    // This has to be asked of the entries before the run, while item 45 still shows whether an
    // amount was given.
    EXPECT_EQ(questionsFor(entries).investmentIncome, c.asked);
    // The answer of 600 is passed in every case, so the cases that do not ask for it also show
    // that it is ignored.
    const IncomeTaxResult result = computeIncomeTax(entries, Answers{.investmentIncome = 600}, kIncomeTaxEarly1993);
    EXPECT_EQ(result.values.allowedInvestmentInterest, c.allowed);
    // An answer that was asked for ends up in item 45 of the returned entries; otherwise the item
    // stays as entered.
    EXPECT_EQ(result.entries.item(45), c.asked ? 600 : c.otherInvestmentIncome);
  }
}

struct StandardCase {
  const char* name;
  int status;
  int ageBlind;
  std::int32_t standard;
};

TEST(ChooseDeduction, StandardDeductionByStatus) {
  // `ageBlind` counts yes answers, and for a single return one of them adds 900: 3,700 becomes
  // 4,600.
  const StandardCase cases[] = {
      {.name = "single", .status = kSingle, .ageBlind = 0, .standard = 3700},
      {.name = "single, one yes", .status = kSingle, .ageBlind = 1, .standard = 4600},
      {.name = "head of household, two yes", .status = kHeadOfHousehold, .ageBlind = 2, .standard = 7250},
      {.name = "joint, four yes", .status = kJoint, .ageBlind = 4, .standard = 9000},
      {.name = "no status takes single", .status = kNoStatus, .ageBlind = 0, .standard = 3700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(c.status, 2);
    entries.ageBlindCount = c.ageBlind;
    EngineValues engine;
    engine.adjustedGrossIncome = 50000;
    // Kept below each standard deduction in the table, so the standard one must be chosen.
    engine.totalItemized = 1000;
    chooseDeduction(kIncomeTaxEarly1993, entries, engine);
    EXPECT_EQ(engine.standardDeduction, c.standard);
    EXPECT_EQ(entries.item(109), -c.standard);
    EXPECT_EQ(engine.deductionUsed, c.standard);
    // The phase-out was left unset, so both exemptions count in full: a single return gives 50,000
    // - 4,700 - 3,700 = 41,600.
    EXPECT_EQ(entries.item(111), 50000 - 4700 - c.standard);
  }
}

// Itemized deductions compete after their phase-out, not before: 4,000 - 300 only ties with 3,700.
// Taxable income is then 1,000 - 2,303 - 3,700 = -5,003 and must stay negative.
TEST(ChooseDeduction, NetItemizedAgainstStandard) {
  TaxEntries entries = returnOf(kSingle, 1);
  EngineValues engine;
  engine.adjustedGrossIncome = 1000;
  engine.exemptionPhaseOut = 47;
  engine.totalItemized = 4000;
  engine.itemizedPhaseOut = 300;  // 3,700 net, equal to the standard deduction
  chooseDeduction(kIncomeTaxEarly1993, entries, engine);
  EXPECT_EQ(engine.deductionUsed, 3700);
  // Not floored at 0.
  EXPECT_EQ(engine.taxableIncome, 1000 - (2350 - 47) - 3700);
  EXPECT_EQ(entries.item(111), engine.taxableIncome);
  // The same amount kept as a float, so the two must be updated together.
  EXPECT_EQ(engine.taxableIncomeSingle, static_cast<float>(engine.taxableIncome));
  // The same values go through a second time with the phase-out gone. The choice has to be made
  // afresh from its inputs, and 4,000 now beats 3,700.
  engine.itemizedPhaseOut = 0;
  chooseDeduction(kIncomeTaxEarly1993, entries, engine);
  EXPECT_EQ(engine.deductionUsed, 4000);
}

}  // namespace
}  // namespace taxes
