/*
 * Checks the estate tax schedule, and the plan for two deaths built on it, against fixed amounts
 * under kEstateTaxEarly1993. One table feeds computeEstateTax, whose result keeps fractions of a
 * dollar; a second feeds planEstates, whose amounts are whole dollars and whose result is empty
 * when an amount does not fit. The rows become separately named tests through the two suite
 * instantiations. Plain tests cover exact half dollars, the growth factor, the floor under the
 * savings, refused amounts and the bounds of typed input. Only constant tables are shared, so the
 * tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>

#include "engine/estate_plan.h"
#include "engine/estate_tax.h"

namespace taxes {
namespace {

struct EstateCase {
  const char* name;
  std::int32_t estate;
  // Picks the rates: 1992 and earlier years share one schedule, 1993 has another. An estate of
  // 3,000,000 owes 1,097,999.9857 in 1950 as in 1992, but 1,083,000 in 1993.
  std::int32_t year;
  double tax;  // before the caller's rounding
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of EstateCase.
// Without it a failure would dump the bytes of the struct.
void PrintTo(const EstateCase& c, std::ostream* os) { *os << c.name; }

// Exact where the schedule gives whole or half dollars; otherwise checked to
// the cent, which is all the callers' rounding can see.
const EstateCase kSchedule[] = {
    {.name = "negative", .estate = -1, .year = 1993, .tax = 0},
    {.name = "exemption", .estate = 600'000, .year = 1993, .tax = 0},
    {.name = "one_over_exemption", .estate = 600'001, .year = 1993, .tax = 0.3705},
    {.name = "row2_bound", .estate = 750'000, .year = 1993, .tax = 55'500.0012},
    {.name = "one_million", .estate = 1'000'000, .year = 1993, .tax = 152'999.9964},
    {.name = "three_million_after_1992", .estate = 3'000'000, .year = 1993, .tax = 1'083'000},
    {.name = "three_million_1992", .estate = 3'000'000, .year = 1992, .tax = 1'097'999.9857},
    {.name = "row8_is_strict_1992", .estate = 3'000'001, .year = 1992, .tax = 1'098'000.55},
    {.name = "older_years_take_1992_rates", .estate = 3'000'000, .year = 1950, .tax = 1'097'999.9857},
    {.name = "surcharge_start_no_surcharge", .estate = 10'000'000, .year = 1993, .tax = 4'583'000},
    {.name = "surcharge_start_1992", .estate = 10'000'000, .year = 1992, .tax = 4'948'000.0834},
    // The surcharge of 0.45 is stored as 0 dollars; the result keeps its half dollar.
    {.name = "surcharge_rounded_result_not", .estate = 10'000'009, .year = 1993, .tax = 4'583'004.5},
    {.name = "surcharge_cap_after_1992", .estate = 20'000'000, .year = 1993, .tax = 10'000'000},
    {.name = "surcharge_under_1992_cap", .estate = 20'000'000, .year = 1992, .tax = 10'948'000.2027},
    {.name = "surcharge_cap_1992", .estate = 30'000'000, .year = 1992, .tax = 16'500'000.3219},
    {.name = "surcharge_cap_1993", .estate = 30'000'000, .year = 1993, .tax = 15'000'000},
    {.name = "largest_estate", .estate = 2'147'483'647, .year = 1993, .tax = 1'073'741'823.5},
};

class EstateScheduleTest : public testing::TestWithParam<EstateCase> {};

TEST_P(EstateScheduleTest, Schedule) {
  const EstateCase& c = GetParam();
  // The tolerance is fine enough to tell 55,500.0012 from a round 55,500, so the small excess that
  // the stored rates produce is part of what is checked.
  EXPECT_NEAR(computeEstateTax(c.estate, c.year, kEstateTaxEarly1993), c.tax, 0.0001);
}

// The row name becomes the end of the test name, as in Table/EstateScheduleTest.Schedule/negative.
// gtest accepts only letters, digits and underscores there and refuses duplicates, so a new row
// needs a unique name without spaces.
INSTANTIATE_TEST_SUITE_P(Table, EstateScheduleTest, testing::ValuesIn(kSchedule),
                         [](const testing::TestParamInfo<EstateCase>& info) { return std::string(info.param.name); });

// Halves are exact in binary, so these two compare without a tolerance. Above 10,000,000 the 1993
// rate is 50%: 9 dollars more add 4.5 to 4,583,000, and the surcharge of 9 x 5% adds nothing once
// rounded.
TEST(EstateScheduleTest, HalfDollarResultsAreExact) {
  EXPECT_EQ(computeEstateTax(10'000'009, 1993, kEstateTaxEarly1993), 4'583'004.5);
  EXPECT_EQ(computeEstateTax(2'147'483'647, 1993, kEstateTaxEarly1993), 1'073'741'823.5);
}

TEST(GrowthFactorTest, RoundedToSingleTwice) {
  EXPECT_EQ(growthFactorOf(6), 1.06f);
  EXPECT_EQ(growthFactorOf(-10), 0.9f);
  // Exactly 1, so an estate without growth keeps its amount however many years pass; the no_growth
  // row relies on this over 17 years.
  EXPECT_EQ(growthFactorOf(0), 1.0f);
  EXPECT_EQ(growthFactorOf(15), 1.15f);
  // Not the single nearest 0.01: the product 0.99 is rounded to single before 1 is added.
  EXPECT_EQ(static_cast<double>(growthFactorOf(-99)), 0.010000050067901611);
}

struct PlanCase {
  const char* name;
  EstatePlanInput input;
  // The rows leave growthFactor out; the test compares it with growthFactorOf instead.
  EstatePlan plan;
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

// Growth counts from 1993, so a first death in 1995 grows both estates twice. The trust then takes
// up to 600,000 of the first estate. estate1 is the survivor's total grown to the second death,
// estate2 the same total less the trust. In grown_each_year_rounded, 1,123,600 - 600,000 leaves
// 523,600, the total is 2,247,200, and five more years turn it into 3,007,260, or 2,204,325
// without the trust.
const PlanCase kPlans[] = {
    {.name = "deaths_in_1993",
     .input = {.spouse1 = 1'000'000, .spouse2 = 500'000, .firstDeathYear = 1993, .secondDeathYear = 1993, .growthRate = 6},
     .plan = {.spouse1Assets = 400'000, .spouse2Assets = 500'000, .survivorAssets = 1'500'000, .trustAmount = 600'000,
              .estate1 = 1'500'000, .estate2 = 900'000, .tax1 = 363'000, .tax2 = 114'000}},
    // Rounded every year: 1,059,999.94 becomes 1,060,000 before the second year.
    {.name = "grown_each_year_rounded",
     .input = {.spouse1 = 1'000'000, .spouse2 = 1'000'000, .firstDeathYear = 1995, .secondDeathYear = 2000, .growthRate = 6},
     .plan = {.spouse1Assets = 523'600, .spouse2Assets = 1'123'600, .survivorAssets = 2'247'200, .trustAmount = 600'000,
              .estate1 = 3'007'260, .estate2 = 2'204'325, .tax1 = 1'086'630, .tax2 = 688'119}},
    {.name = "decrease",
     .input = {.spouse1 = 2'000'000, .spouse2 = 1'000'000, .firstDeathYear = 1995, .secondDeathYear = 1998, .growthRate = -10},
     .plan = {.spouse1Assets = 1'020'000, .spouse2Assets = 810'000, .survivorAssets = 2'430'000, .trustAmount = 600'000,
              .estate1 = 1'771'470, .estate2 = 1'334'070, .tax1 = 485'161, .tax2 = 291'650}},
    {.name = "lowest_growth",
     .input = {.spouse1 = 1'000'000, .spouse2 = 1'000'000, .firstDeathYear = 1994, .secondDeathYear = 1995, .growthRate = -99},
     .plan = {.spouse1Assets = 0, .spouse2Assets = 10'000, .survivorAssets = 20'000, .trustAmount = 10'000,
              .estate1 = 200, .estate2 = 100, .tax1 = 0, .tax2 = 0}},
    {.name = "spouse1_below_trust_limit",
     .input = {.spouse1 = 400'000, .spouse2 = 500'000, .firstDeathYear = 1993, .secondDeathYear = 1993, .growthRate = 6},
     .plan = {.spouse1Assets = 0, .spouse2Assets = 500'000, .survivorAssets = 900'000, .trustAmount = 400'000,
              .estate1 = 900'000, .estate2 = 500'000, .tax1 = 114'000, .tax2 = 0}},
    {.name = "no_growth",
     .input = {.spouse1 = 1'500'000, .spouse2 = 700'000, .firstDeathYear = 1993, .secondDeathYear = 2010, .growthRate = 0},
     .plan = {.spouse1Assets = 900'000, .spouse2Assets = 700'000, .survivorAssets = 2'200'000, .trustAmount = 600'000,
              .estate1 = 2'200'000, .estate2 = 1'600'000, .tax1 = 686'000, .tax2 = 408'000}},
    {.name = "longest_highest_growth",
     .input = {.spouse1 = 1'000'000, .spouse2 = 2'000'000, .firstDeathYear = 2000, .secondDeathYear = 2015, .growthRate = 15},
     .plan = {.spouse1Assets = 2'060'020, .spouse2Assets = 5'320'039, .survivorAssets = 7'980'059, .trustAmount = 600'000,
              .estate1 = 64'934'220, .estate2 = 60'051'981, .tax1 = 32'467'110, .tax2 = 30'025'990}},
};

class EstatePlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(EstatePlanTest, BothScenarios) {
  const PlanCase& c = GetParam();
  const std::optional<EstatePlan> plan = planEstates(c.input, kEstateTaxEarly1993);
  // Must be an ASSERT: the lines below dereference the plan, which is undefined when it is empty.
  ASSERT_TRUE(plan.has_value());
  EXPECT_EQ(plan->growthFactor, growthFactorOf(c.input.growthRate));
  EXPECT_EQ(plan->spouse1Assets, c.plan.spouse1Assets);
  EXPECT_EQ(plan->spouse2Assets, c.plan.spouse2Assets);
  EXPECT_EQ(plan->survivorAssets, c.plan.survivorAssets);
  EXPECT_EQ(plan->trustAmount, c.plan.trustAmount);
  EXPECT_EQ(plan->estate1, c.plan.estate1);
  EXPECT_EQ(plan->estate2, c.plan.estate2);
  // Taxes are stored rounded, ties to even: in longest_highest_growth half of 60,051,981 is
  // 30,025,990.5 and tax2 is 30,025,990.
  EXPECT_EQ(plan->tax1, c.plan.tax1);
  EXPECT_EQ(plan->tax2, c.plan.tax2);
  // A plain difference is enough here because no row has tax2 above tax1; the floor at 0 has its
  // own test.
  EXPECT_EQ(plan->savings(), c.plan.tax1 - c.plan.tax2);
}

INSTANTIATE_TEST_SUITE_P(Table, EstatePlanTest, testing::ValuesIn(kPlans),
                         [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST(EstatePlanTest, SavingsNeverNegative) {
  EstatePlan plan;
  plan.tax1 = 0;
  plan.tax2 = 0;
  EXPECT_EQ(plan.savings(), 0);
  // The trust scenario costs 150 more here, which must show as no savings rather than as -150.
  plan.tax1 = 100;
  plan.tax2 = 250;
  EXPECT_EQ(plan.savings(), 0);
}

// An amount past 2,147,483,647 has to give an empty plan, not a wrapped number. At 15% a year,
// 1,000,000,000 passes that limit in the sixth year (about 2.31 billion), long before 2015. The
// last call totals 2,000,000,000, just under the limit, and shows that size alone is no reason to
// refuse.
TEST(EstatePlanTest, AmountsBeyond32BitsAreRefused) {
  // The two estates together exceed a 32-bit amount at the first death.
  EXPECT_FALSE(planEstates({.spouse1 = 2'000'000'000, .spouse2 = 2'000'000'000, .firstDeathYear = 1993, .secondDeathYear = 1993, .growthRate = 0}, kEstateTaxEarly1993));
  // One estate grows beyond it before the first death.
  EXPECT_FALSE(planEstates({.spouse1 = 1'000'000'000, .spouse2 = 0, .firstDeathYear = 2015, .secondDeathYear = 2015, .growthRate = 15}, kEstateTaxEarly1993));
  // The survivor's estate grows beyond it between the deaths.
  EXPECT_FALSE(planEstates({.spouse1 = 1'000'000'000, .spouse2 = 0, .firstDeathYear = 1993, .secondDeathYear = 2015, .growthRate = 15}, kEstateTaxEarly1993));
  // The same amounts without growth fit.
  EXPECT_TRUE(planEstates({.spouse1 = 1'000'000'000, .spouse2 = 1'000'000'000, .firstDeathYear = 1993, .secondDeathYear = 2015, .growthRate = 0}, kEstateTaxEarly1993));
}

// A year is checked as typed, so 2015.4 is after the last year even though
// it rounds to it; a rate as rounded.
TEST(PlannerChecks, YearsAsTypedAgainstTheirBoundsAndRatesAsRounded) {
  // Held as long double so that the fraction reaches the check: rounded first, 1992.9 would become
  // 1993 and pass. Both bounds are inclusive.
  const std::pair<long double, PlannerCheck> years[] = {
      {1992.9L, PlannerCheck::TooLow}, {1993, PlannerCheck::InRange}, {2015, PlannerCheck::InRange},
      {2015.4L, PlannerCheck::TooHigh}};
  for (const auto& [year, expected] : years) EXPECT_EQ(checkDeathYear(year, 1993), expected) << static_cast<double>(year);
  // The second argument is the earliest year allowed, so the second death is checked against the
  // first: 1999.6 would round to 2000 but lies before it.
  EXPECT_EQ(checkDeathYear(1999.6L, 2000), PlannerCheck::TooLow) << "the second death before the first";
  // Both ends, -99 and 15, are allowed; -99 still leaves a positive growth factor, while -100
  // would wipe out the estate.
  const std::pair<long double, PlannerCheck> rates[] = {
      {-100, PlannerCheck::TooLow}, {-99, PlannerCheck::InRange}, {15, PlannerCheck::InRange}, {16, PlannerCheck::TooHigh}};
  for (const auto& [rate, expected] : rates) EXPECT_EQ(checkGrowthRate(rate), expected) << static_cast<double>(rate);
}

}  // namespace
}  // namespace taxes
