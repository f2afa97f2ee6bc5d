// The 1993 law as enacted, worked by hand at the edges where it departs from
// the law as known early in 1993; each case also gives the early figure, so
// a step that ignores the table it is given fails.
#include <gtest/gtest.h>

#include "engine_returns.h"
#include "engine/corporate_tax.h"
#include "engine/estate_tax.h"
#include "engine/income_tax.h"

namespace taxes {
namespace {

using testing::computeQuietly;
using testing::returnOf;

// The ceilingGain is the part of taxableIncome taxed at no more than 28%. Both expected taxes are
// whole dollars, one for each law table.
struct ScheduleCase {
  const char* name;
  int status;
  float taxableIncome;
  std::int32_t ceilingGain;
  std::int32_t enacted, early;
};

// The rows a dollar either side of an edge show that the schedule doesn't jump there; a dollar at
// 31% or 36% rounds to the same tax, so the rows further in prove the rate. Single at 125,000:
// 31,172 + 36% of 10,000 = 34,772, against 34,272 at 31%. At 300,000: 79,772 + 39.6% of 50,000 =
// 99,572.
TEST(EnactedLaw, RateScheduleAboveThe31PercentBracket) {
  const ScheduleCase cases[] = {
      {.name = "single below 36%", .status = kSingle, .taxableIncome = 114999, .ceilingGain = 0, .enacted = 31172, .early = 31172},
      {.name = "single at 36%", .status = kSingle, .taxableIncome = 115000, .ceilingGain = 0, .enacted = 31172, .early = 31172},
      {.name = "single above 36%", .status = kSingle, .taxableIncome = 115001, .ceilingGain = 0, .enacted = 31172, .early = 31172},
      {.name = "single in 36%", .status = kSingle, .taxableIncome = 125000, .ceilingGain = 0, .enacted = 34772, .early = 34272},
      {.name = "single below 39.6%", .status = kSingle, .taxableIncome = 249999, .ceilingGain = 0, .enacted = 79772, .early = 73022},
      {.name = "single at 39.6%", .status = kSingle, .taxableIncome = 250000, .ceilingGain = 0, .enacted = 79772, .early = 73022},
      {.name = "single above 39.6%", .status = kSingle, .taxableIncome = 250001, .ceilingGain = 0, .enacted = 79772, .early = 73022},
      {.name = "single in 39.6%", .status = kSingle, .taxableIncome = 300000, .ceilingGain = 0, .enacted = 99572, .early = 88522},
      {.name = "head of household below 36%", .status = kHeadOfHousehold, .taxableIncome = 127499, .ceilingGain = 0, .enacted = 33385, .early = 33385},
      {.name = "head of household at 36%", .status = kHeadOfHousehold, .taxableIncome = 127500, .ceilingGain = 0, .enacted = 33385, .early = 33385},
      {.name = "head of household above 36%", .status = kHeadOfHousehold, .taxableIncome = 127501, .ceilingGain = 0, .enacted = 33385, .early = 33385},
      {.name = "head of household in 36%", .status = kHeadOfHousehold, .taxableIncome = 137500, .ceilingGain = 0, .enacted = 36985, .early = 36485},
      {.name = "head of household below 39.6%", .status = kHeadOfHousehold, .taxableIncome = 249999, .ceilingGain = 0, .enacted = 77485, .early = 71360},
      {.name = "head of household at 39.6%", .status = kHeadOfHousehold, .taxableIncome = 250000, .ceilingGain = 0, .enacted = 77485, .early = 71360},
      {.name = "head of household above 39.6%", .status = kHeadOfHousehold, .taxableIncome = 250001, .ceilingGain = 0, .enacted = 77485, .early = 71360},
      {.name = "head of household in 39.6%", .status = kHeadOfHousehold, .taxableIncome = 300000, .ceilingGain = 0, .enacted = 97285, .early = 86860},
      // The joint amounts end in half a dollar: 35,928.50 and 75,528.50.
      {.name = "joint below 36%", .status = kJoint, .taxableIncome = 139999, .ceilingGain = 0, .enacted = 35928, .early = 35928},
      {.name = "joint at 36%", .status = kJoint, .taxableIncome = 140000, .ceilingGain = 0, .enacted = 35929, .early = 35929},
      {.name = "joint above 36%", .status = kJoint, .taxableIncome = 140001, .ceilingGain = 0, .enacted = 35929, .early = 35929},
      {.name = "joint in 36%", .status = kJoint, .taxableIncome = 150000, .ceilingGain = 0, .enacted = 39529, .early = 39029},
      {.name = "joint below 39.6%", .status = kJoint, .taxableIncome = 249999, .ceilingGain = 0, .enacted = 75528, .early = 70028},
      {.name = "joint at 39.6%", .status = kJoint, .taxableIncome = 250000, .ceilingGain = 0, .enacted = 75529, .early = 70029},
      {.name = "joint above 39.6%", .status = kJoint, .taxableIncome = 250001, .ceilingGain = 0, .enacted = 75529, .early = 70029},
      {.name = "joint in 39.6%", .status = kJoint, .taxableIncome = 300000, .ceilingGain = 0, .enacted = 95328, .early = 85529},
      // The ordinary 200,000 by the schedule (61,772) plus 28% of the gain.
      {.name = "gain under the 28% ceiling", .status = kSingle, .taxableIncome = 300000, .ceilingGain = 100000, .enacted = 89772, .early = 85522},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The tables go in by address so that both pairs have one type, which the braced list needs,
    // and no table is copied.
    for (const auto& [law, tax] : {std::pair{&kIncomeTaxEnacted1993, c.enacted}, std::pair{&kIncomeTaxEarly1993, c.early}}) {
      TaxEntries entries = returnOf(c.status, 2);
      // Only the taxable income and the gain are set, so the schedule is tested apart from the
      // deductions and the minimum tax. Each law gets its own values, so a result of the first
      // can't pass for one of the second.
      EngineValues engine;
      engine.taxableIncomeSingle = c.taxableIncome;
      engine.ceilingGain = c.ceilingGain;
      computeRegularTax(*law, entries, engine);
      // The trace names the row but not the law, so the message adds it.
      EXPECT_EQ(engine.regularTax, tax) << (law == &kIncomeTaxEnacted1993 ? "enacted" : "early");
    }
  }
}

// The credits tests define another struct of this name, and so do the corporate tests with
// CorporateCase. The unnamed namespaces keep them apart when the files are linked into one
// program.
struct MinimumTaxCase {
  const char* name;
  std::int32_t adjustments;  // item 42, on top of wages of 50,000
  float enactedTentative, earlyTentative;
  std::int32_t enactedMinimumTax, earlyMinimumTax;
};

// Single, wages 50,000 and the standard deduction: a regular tax of 9,433
// and a minimum tax income of 50,000 plus item 42. At 189,500 the exemption
// of 33,750 has fallen to 14,500, leaving a base of 175,000 where 26% gives
// way to 28% less 3,500 (the early law: 30,000 falls to 10,750, and 24%).
TEST(EnactedLaw, MinimumTaxRatesAndExemption) {
  // At a base of 175,000 both formulas meet: 26% is 45,500, and 28% less 3,500 is 45,500 too. With
  // 200,000 added the income is 250,000 and the exemption is used up, so the tax is 70,000 - 3,500
  // = 66,500, against 24% or 60,000 early. The minimum tax is what exceeds the regular tax: 66,500
  // - 9,433 = 57,067.
  const MinimumTaxCase cases[] = {
      {.name = "base 174,999", .adjustments = 139499, .enactedTentative = 45499.73828125f, .earlyTentative = 42899.7578125f, .enactedMinimumTax = 36067, .earlyMinimumTax = 33467},
      {.name = "base 175,000", .adjustments = 139500, .enactedTentative = 45500, .earlyTentative = 42900, .enactedMinimumTax = 36067, .earlyMinimumTax = 33467},
      {.name = "base 175,001", .adjustments = 139501, .enactedTentative = 45500.28125f, .earlyTentative = 42900.23828125f, .enactedMinimumTax = 36067, .earlyMinimumTax = 33467},
      {.name = "exemption gone", .adjustments = 200000, .enactedTentative = 66500, .earlyTentative = 60000, .enactedMinimumTax = 57067, .earlyMinimumTax = 50567},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(kSingle, 1);
    entries.wagesHusband = 50000;
    entries.item(42) = c.adjustments;
    // Copied before the first run, because computeQuietly writes its results into the entries it
    // is given.
    TaxEntries early = entries;
    const EngineValues enacted = computeQuietly(entries, kIncomeTaxEnacted1993);
    EXPECT_EQ(enacted.regularTax, 9433);
    // Compared exactly, not within a tolerance: the expected fractions are values a float can hold
    // at this size, so a change in the order of the single-precision steps can show up here.
    EXPECT_EQ(enacted.tentativeMinimumTax, c.enactedTentative);
    EXPECT_EQ(entries.item(115), c.enactedMinimumTax);
    // Without a table argument computeQuietly applies the early law. This call also fills item 115
    // of the copy, so it must come before the check below.
    EXPECT_EQ(computeQuietly(early).tentativeMinimumTax, c.earlyTentative);
    EXPECT_EQ(early.item(115), c.earlyMinimumTax);
  }
}

// Wages 10,000, taxable pensions 20,000 and benefits 12,000: with the
// pensions the provisional income is 36,000 and half the 11,000 above 25,000
// is taxed; without them it is 16,000 and nothing is.
TEST(EnactedLaw, TaxablePensionsCountInTheProvisionalIncome) {
  TaxEntries entries = returnOf(kSingle, 1);
  entries.wagesHusband = 10000;
  entries.item(13) = 20000;
  entries.item(14) = 12000;
  // The early run needs entries that the enacted run has not yet written to.
  TaxEntries early = entries;
  // Half the benefits count in the provisional income: 10,000 + 20,000 + 6,000 = 36,000, which is
  // 11,000 above 25,000, and half of that is 5,500.
  EXPECT_EQ(computeQuietly(entries, kIncomeTaxEnacted1993).taxableSocialSecurity, 5500);
  // The taxable benefits join the other income: 10,000 + 20,000 + 5,500.
  EXPECT_EQ(entries.item(103), 35500);
  EXPECT_EQ(computeQuietly(early).taxableSocialSecurity, 0);
}

struct IraCase {
  const char* name;
  int status;
  std::int32_t wagesHusband, wagesWife, iraHusband, iraWife;
  std::int32_t enacted, early;  // the deduction, item 19
};

// An active participant. The enacted law reduces the $2,000 limit ($2,250
// with a spouse who has no IRA or earned income) by its share of the income
// into the 10,000 range, the reduction rounded down to $10, the limit not
// below $200, and allows the lesser of it and the contribution; the early
// program scales the contribution instead.
TEST(EnactedLaw, IraLimitReducedOverThePhaseOutRange) {
  const IraCase cases[] = {
      {.name = "single at the start", .status = kSingle, .wagesHusband = 25000, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .enacted = 2000, .early = 2000},
      // 1,000 into the range: the limit 1,500 allows all of 1,500.
      {.name = "single near the start", .status = kSingle, .wagesHusband = 27500, .wagesWife = 0, .iraHusband = 1500, .iraWife = 0, .enacted = 1500, .early = 1130},
      {.name = "single in the middle", .status = kSingle, .wagesHusband = 30000, .wagesWife = 0, .iraHusband = 1000, .iraWife = 0, .enacted = 1000, .early = 500},
      {.name = "single, the whole limit in the middle", .status = kSingle, .wagesHusband = 30000, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .enacted = 1000, .early = 1000},
      // 1,666.60 reduction to 1,660: the limit 340.
      {.name = "single, the reduction rounded down", .status = kSingle, .wagesHusband = 33333, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .enacted = 340, .early = 340},
      {.name = "single, the limit at 200", .status = kSingle, .wagesHusband = 34000, .wagesWife = 0, .iraHusband = 1000, .iraWife = 0, .enacted = 200, .early = 200},
      {.name = "single, the floor of 200", .status = kSingle, .wagesHusband = 34100, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .enacted = 200, .early = 200},
      {.name = "single, a contribution below the floor", .status = kSingle, .wagesHusband = 34500, .wagesWife = 0, .iraHusband = 150, .iraWife = 0, .enacted = 150, .early = 150},
      {.name = "single a dollar before the end", .status = kSingle, .wagesHusband = 34999, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .enacted = 200, .early = 200},
      {.name = "single at the end", .status = kSingle, .wagesHusband = 35000, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .enacted = 0, .early = 0},
      {.name = "head of household at the start", .status = kHeadOfHousehold, .wagesHusband = 25000, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .enacted = 2000, .early = 2000},
      // 1,469 reduction to 1,460: the limit 540 holds a contribution of 800.
      {.name = "head of household in the middle", .status = kHeadOfHousehold, .wagesHusband = 32345, .wagesWife = 0, .iraHusband = 800, .iraWife = 0, .enacted = 540, .early = 220},
      {.name = "head of household, the floor of 200", .status = kHeadOfHousehold, .wagesHusband = 34990, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .enacted = 200, .early = 200},
      {.name = "head of household at the end", .status = kHeadOfHousehold, .wagesHusband = 35000, .wagesWife = 0, .iraHusband = 2000, .iraWife = 0, .enacted = 0, .early = 0},
      {.name = "joint at the start", .status = kJoint, .wagesHusband = 30000, .wagesWife = 10000, .iraHusband = 2000, .iraWife = 2000, .enacted = 4000, .early = 4000},
      // Each spouse's limit is 1,000: the wife's 500 is allowed whole.
      {.name = "joint in the middle", .status = kJoint, .wagesHusband = 30000, .wagesWife = 15000, .iraHusband = 2000, .iraWife = 500, .enacted = 1500, .early = 1250},
      // 2,250 less 1,125 rounded down to 1,120.
      {.name = "joint spousal in the middle", .status = kJoint, .wagesHusband = 45000, .wagesWife = 0, .iraHusband = 1500, .iraWife = 0, .enacted = 1130, .early = 750},
      {.name = "joint spousal, the wife's", .status = kJoint, .wagesHusband = 0, .wagesWife = 45000, .iraHusband = 0, .iraWife = 1500, .enacted = 1130, .early = 750},
      {.name = "joint spousal near the end", .status = kJoint, .wagesHusband = 48000, .wagesWife = 0, .iraHusband = 2250, .iraWife = 0, .enacted = 450, .early = 450},
      {.name = "joint spousal, the floor of 200", .status = kJoint, .wagesHusband = 49500, .wagesWife = 0, .iraHusband = 2250, .iraWife = 0, .enacted = 200, .early = 200},
      {.name = "joint, both spouses at the floor", .status = kJoint, .wagesHusband = 40000, .wagesWife = 9900, .iraHusband = 2000, .iraWife = 2000, .enacted = 400, .early = 400},
      {.name = "joint at the end", .status = kJoint, .wagesHusband = 30000, .wagesWife = 20000, .iraHusband = 2000, .iraWife = 2000, .enacted = 0, .early = 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(c.status, c.status == kJoint ? 2 : 1);
    entries.wagesHusband = c.wagesHusband;
    entries.wagesWife = c.wagesWife;
    entries.iraHusband = c.iraHusband;
    entries.iraWife = c.iraWife;
    entries.item(47) = 1;
    TaxEntries early = entries;
    computeQuietly(entries, kIncomeTaxEnacted1993);
    EXPECT_EQ(entries.item(19), c.enacted);
    EXPECT_EQ(entries.item(103), c.wagesHusband + c.wagesWife - c.enacted);
    computeQuietly(early);
    EXPECT_EQ(early.item(19), c.early);
  }
}

// The two gains are entered separately because only the long-term one can fall under the 28%
// ceiling; the expected figures are the interest allowed.
struct InvestmentCase {
  const char* name;
  std::int32_t longTerm, shortTerm;
  std::int32_t enacted, early;
};

// The enacted law without the election of gain under the ceiling.
constexpr IncomeTaxLaw kEnactedWithoutElection = [] {
  IncomeTaxLaw law = kIncomeTaxEnacted1993;
  law.ceilingGainElection = false;
  return law;
}();

// Interest 1,000, other investment income 500 and investment interest 8,000:
// the enacted law counts only the net gain beyond the gain under the ceiling
// (unless the gain is elected, below).
TEST(EnactedLaw, NetCapitalGainAsInvestmentIncome) {
  const InvestmentCase cases[] = {
      {.name = "all of the gain under the ceiling", .longTerm = 10000, .shortTerm = 0, .enacted = 1500, .early = 8000},
      {.name = "short-term gain beyond it", .longTerm = 10000, .shortTerm = 3000, .enacted = 4500, .early = 8000},
      {.name = "a net loss adds nothing", .longTerm = -2000, .shortTerm = 0, .enacted = 1500, .early = 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(kSingle, 1);
    entries.wagesHusband = 50000;
    entries.item(8) = 1000;
    entries.item(45) = 500;
    entries.item(28) = 8000;
    entries.item(11) = c.longTerm;
    entries.item(95) = c.shortTerm;
    TaxEntries early = entries;
    EXPECT_EQ(computeQuietly(entries, kEnactedWithoutElection).allowedInvestmentInterest, c.enacted);
    EXPECT_EQ(computeQuietly(early).allowedInvestmentInterest, c.early);
  }
}

struct ElectionCase {
  const char* name;
  std::int32_t wages, interest, longTerm, investmentInterest, investmentExpenses;
  std::int32_t netTax, allowed, taxableIncome, ceilingGain;  // enacted, the election made when it helps
  std::int32_t netTaxWithoutElection, earlyNetTax;
};

// Single, long-term gain only. The planner elects the gain under the ceiling
// that the interest not yet allowed can use, and keeps it when the net tax
// is lower: the gain leaves the 28% ceiling and the interest is deducted.
TEST(EnactedLaw, CapitalGainElectedWhenItLowersTheTax) {
  const ElectionCase cases[] = {
      // 10,000 elected: the interest of 12,000 is allowed and itemized.
      {.name = "helps, all the gain", .wages = 50000, .interest = 2000, .longTerm = 10000, .investmentInterest = 15000, .investmentExpenses = 0,
       .netTax = 10469, .allowed = 12000, .taxableIncome = 47650, .ceilingGain = 0, .netTaxWithoutElection = 12793, .earlyNetTax = 10469},
      // 13,000 of 20,000 elected; 7,000 stays under the ceiling.
      {.name = "gain beyond the interest", .wages = 50000, .interest = 2000, .longTerm = 20000, .investmentInterest = 15000, .investmentExpenses = 0,
       .netTax = 12429, .allowed = 15000, .taxableIncome = 54650, .ceilingGain = 7000, .netTaxWithoutElection = 15593, .earlyNetTax = 12429},
      // The investment expenses left after the 2% floor (1,800) exceed the
      // investment income: 4,800 is elected, to deduct all 3,000.
      {.name = "expenses beyond the income", .wages = 50000, .interest = 0, .longTerm = 10000, .investmentInterest = 3000, .investmentExpenses = 3000,
       .netTax = 11925, .allowed = 3000, .taxableIncome = 52850, .ceilingGain = 5200, .netTaxWithoutElection = 12233, .earlyNetTax = 11925},
      // The standard deduction stays larger, and 1,000 out of the ceiling
      // would be taxed at 36%: not elected.
      {.name = "does not help at 36%", .wages = 200000, .interest = 0, .longTerm = 10000, .investmentInterest = 1000, .investmentExpenses = 0,
       .netTax = 63088, .allowed = 0, .taxableIncome = 205877, .ceilingGain = 10000, .netTaxWithoutElection = 63088, .earlyNetTax = 59044},
      // In the 15% bracket the ceiling saves nothing and the standard
      // deduction stays: the same tax, so no election.
      {.name = "changes nothing at 15%", .wages = 10000, .interest = 0, .longTerm = 10000, .investmentInterest = 1000, .investmentExpenses = 0,
       .netTax = 2093, .allowed = 0, .taxableIncome = 13950, .ceilingGain = 10000, .netTaxWithoutElection = 2093, .earlyNetTax = 2093},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(kSingle, 1);
    entries.wagesHusband = c.wages;
    entries.item(8) = c.interest;
    entries.item(11) = c.longTerm;
    entries.item(28) = c.investmentInterest;
    entries.item(34) = c.investmentExpenses;
    // The item 45 question is answered 0: no other investment income.
    const IncomeTaxResult result = computeIncomeTax(entries, Answers{}, kIncomeTaxEnacted1993);
    EXPECT_EQ(result.values.netTax, c.netTax);
    // The report's investment interest line shows the allowed amount.
    EXPECT_EQ(result.shown[static_cast<std::size_t>(Item::InvestmentInterest)], c.allowed);
    EXPECT_EQ(result.entries.item(Item::TaxableIncome), c.taxableIncome);
    EXPECT_EQ(result.entries.item(Item::CeilingGain), c.ceilingGain);
    EXPECT_EQ(computeIncomeTax(entries, Answers{}, kEnactedWithoutElection).values.netTax, c.netTaxWithoutElection);
    EXPECT_EQ(computeIncomeTax(entries, Answers{}, kIncomeTaxEarly1993).values.netTax, c.earlyNetTax);
  }
}

struct CorporateCase {
  const char* name;
  std::int32_t income;
  bool serviceCorporation;
  std::int32_t enacted, early;
};

TEST(EnactedLaw, CorporateRatesAbove10Million) {
  const CorporateCase cases[] = {
      {.name = "below 10 M", .income = 9'999'999, .serviceCorporation = false, .enacted = 3'400'000, .early = 3'400'000},
      {.name = "at 10 M", .income = 10'000'000, .serviceCorporation = false, .enacted = 3'400'000, .early = 3'400'000},
      {.name = "above 10 M", .income = 10'000'001, .serviceCorporation = false, .enacted = 3'400'000, .early = 3'400'000},
      {.name = "35% above 10 M", .income = 12'000'000, .serviceCorporation = false, .enacted = 4'100'000, .early = 4'080'000},
      {.name = "below 15 M", .income = 14'999'999, .serviceCorporation = false, .enacted = 5'150'000, .early = 5'100'000},
      {.name = "at 15 M", .income = 15'000'000, .serviceCorporation = false, .enacted = 5'150'000, .early = 5'100'000},
      {.name = "above 15 M", .income = 15'000'001, .serviceCorporation = false, .enacted = 5'150'000, .early = 5'100'000},
      {.name = "38% above 15 M", .income = 17'000'000, .serviceCorporation = false, .enacted = 5'910'000, .early = 5'780'000},
      {.name = "below the flat 35%", .income = 18'333'332, .serviceCorporation = false, .enacted = 6'416'666, .early = 6'233'333},
      // 6,416,666.55: 35% as 0.35f would give 6,416,666.44.
      {.name = "flat 35% from 18,333,333", .income = 18'333'333, .serviceCorporation = false, .enacted = 6'416'667, .early = 6'233'333},
      {.name = "above it", .income = 18'333'334, .serviceCorporation = false, .enacted = 6'416'667, .early = 6'233'334},
      // 6,416,672.50 exactly: the half dollar goes to the even dollar, as every stored amount does.
      {.name = "a half dollar at 35%", .income = 18'333'350, .serviceCorporation = false, .enacted = 6'416'672, .early = 6'233'339},
      {.name = "100 M", .income = 100'000'000, .serviceCorporation = false, .enacted = 35'000'000, .early = 34'000'000},
      {.name = "2,000 M", .income = 2'000'000'000, .serviceCorporation = false, .enacted = 700'000'000, .early = 680'000'007},
      {.name = "the largest amount", .income = 2'147'483'647, .serviceCorporation = false, .enacted = 751'619'276, .early = 730'144'448},
      {.name = "personal service", .income = 100'000, .serviceCorporation = true, .enacted = 35'000, .early = 34'000},
      {.name = "personal service 18,333,333", .income = 18'333'333, .serviceCorporation = true, .enacted = 6'416'667, .early = 6'233'333},
      {.name = "personal service 100 M", .income = 100'000'000, .serviceCorporation = true, .enacted = 35'000'000, .early = 34'000'000},
      {.name = "personal service 2,000 M", .income = 2'000'000'000, .serviceCorporation = true, .enacted = 700'000'000, .early = 680'000'007},
      {.name = "personal service half dollar", .income = 30, .serviceCorporation = true, .enacted = 10, .early = 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(corporateTax(c.income, c.serviceCorporation, kCorporateTaxEnacted1993), c.enacted);
    EXPECT_EQ(corporateTax(c.income, c.serviceCorporation, kCorporateTaxEarly1993), c.early);
  }
}

// The expected taxes are doubles and keep their cents and smaller fractions, unlike the
// whole-dollar corporate ones.
struct EstateCase {
  const char* name;
  std::int32_t estate;
  double enacted, early;  // for a death in 1993
};

// The 53% and 55% brackets stay for deaths after 1992, and with them the
// surcharge up to 21,040,000 that recaptures the lower rates and the credit.
TEST(EnactedLaw, EstateTopRatesAndSurchargeStayAfter1992) {
  // At 3,000,000 the enacted tax is 833,000 + 53% of 500,000 = 1,098,000, and the early one, at
  // 50%, is 1,083,000. The next 7,000,000 at 55% bring it to 4,948,000. From there to 21,040,000
  // come 55%, or 6,072,000, and a 5% surcharge of 552,000, in all 11,572,000. That is exactly 55%
  // of the whole estate, so nothing is left to recapture and the surcharge stops.
  const EstateCase cases[] = {
      {.name = "below 2.5 M", .estate = 2'499'999, .enacted = 832'999.514768362, .early = 832'999.514768362},
      {.name = "at 2.5 M", .estate = 2'500'000, .enacted = 833'000.0047683716, .early = 833'000.0047683716},
      {.name = "above 2.5 M", .estate = 2'500'001, .enacted = 833'000.5299999714, .early = 833'000.5},
      {.name = "below 3 M", .estate = 2'999'999, .enacted = 1'097'999.4556949139, .early = 1'082'999.5},
      {.name = "at 3 M", .estate = 3'000'000, .enacted = 1'097'999.9856948853, .early = 1'083'000},
      {.name = "above 3 M", .estate = 3'000'001, .enacted = 1'098'000.550000012, .early = 1'083'000.5},
      {.name = "below 10 M", .estate = 9'999'999, .enacted = 4'947'999.533446491, .early = 4'582'999.5},
      {.name = "at 10 M", .estate = 10'000'000, .enacted = 4'948'000.083446503, .early = 4'583'000},
      {.name = "above 10 M", .estate = 10'000'001, .enacted = 4'948'000.633446515, .early = 4'583'000.5},
      {.name = "below 21.04 M", .estate = 21'039'999, .enacted = 11'571'999.665053546, .early = 10'519'999.5},
      {.name = "at 21.04 M", .estate = 21'040'000, .enacted = 11'572'000.215053558, .early = 10'520'000},
      {.name = "above 21.04 M", .estate = 21'040'001, .enacted = 11'572'000.76505357, .early = 10'520'000.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The tolerance is far smaller than the fractions in the table, such as the 0.0048 in
    // 833,000.0047683716, so the way the rates are rounded is checked along with the tax.
    EXPECT_NEAR(computeEstateTax(c.estate, 1993, kEstateTaxEnacted1993), c.enacted, 0.0001);
    // A much later year must give the same tax, which shows that the enacted top rates do not
    // lapse with the year of death.
    EXPECT_NEAR(computeEstateTax(c.estate, 2010, kEstateTaxEnacted1993), c.enacted, 0.0001);
    EXPECT_NEAR(computeEstateTax(c.estate, 1993, kEstateTaxEarly1993), c.early, 0.0001);
  }
}

}  // namespace
}  // namespace taxes
