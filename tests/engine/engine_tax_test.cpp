// The regular tax by the 1993 rate schedules with the 28% ceiling on capital
// gain, and the self-employment tax.
#include <gtest/gtest.h>

#include "engine_returns.h"
#include "engine/income_tax.h"

namespace taxes {
namespace {

using testing::computeQuietly;
using testing::returnOf;

// Runs small made-up returns through the tax engine and compares whole-dollar results with
// expected figures. The two table tests each call a single computation directly: the regular tax
// takes its income and gain from engine values the test fills in, the self-employment tax takes
// each spouse's amounts from the return's entries. Both build new entries and engine values for
// every row, so rows can be added or reordered freely. The last test computes a whole return
// instead and reads the results back from its numbered items.
struct RegularTaxCase {
  const char* name;
  int status;
  // Single precision, as the engine value it is copied to. A whole number that a float cannot hold
  // exactly, such as 16,777,217, does not compile in the braces below because the conversion
  // narrows.
  float taxableIncome;
  // May exceed the taxable income, as in the zero income row, where the tax must still be 0.
  std::int32_t ceilingGain;
  std::int32_t tax;
};

// With a gain, the ordinary part is taxable income less the gain, but at least the top of the 15%
// bracket; the rest is taxed at 28%. Head of household with 80,000 and a gain of 60,000: ordinary
// 20,000 is raised to 29,600, so 4,440 + 28% of 50,400 (14,112) = 18,552, where the schedule alone
// gives 18,660.
TEST(RegularTax, ScheduleBoundariesAndTheGainCeiling) {
  const RegularTaxCase cases[] = {
      {.name = "top of single 15%", .status = kSingle, .taxableIncome = 22100, .ceilingGain = 0, .tax = 3315},
      {.name = "28 cents round away", .status = kSingle, .taxableIncome = 22101, .ceilingGain = 0, .tax = 3315},
      {.name = "28% bracket", .status = kSingle, .taxableIncome = 22104, .ceilingGain = 0, .tax = 3316},
      {.name = "top of single 28%", .status = kSingle, .taxableIncome = 53500, .ceilingGain = 0, .tax = 12107},
      {.name = "31 cents round away", .status = kSingle, .taxableIncome = 53501, .ceilingGain = 0, .tax = 12107},
      {.name = "62 cents round up", .status = kSingle, .taxableIncome = 53502, .ceilingGain = 0, .tax = 12108},
      {.name = "top of head of household 15%", .status = kHeadOfHousehold, .taxableIncome = 29600, .ceilingGain = 0, .tax = 4440},
      {.name = "top of head of household 28%", .status = kHeadOfHousehold, .taxableIncome = 76400, .ceilingGain = 0, .tax = 17544},
      {.name = "top of joint 15%", .status = kJoint, .taxableIncome = 36900, .ceilingGain = 0, .tax = 5535},
      {.name = "top of joint 28%", .status = kJoint, .taxableIncome = 89150, .ceilingGain = 0, .tax = 20165},
      // 23,528.5 in decimal; the single-precision 0.31 lies above it.
      {.name = "joint 100,000 rounds up", .status = kJoint, .taxableIncome = 100000, .ceilingGain = 0, .tax = 23529},
      {.name = "zero income", .status = kSingle, .taxableIncome = 0, .ceilingGain = 5000, .tax = 0},
      {.name = "negative income", .status = kSingle, .taxableIncome = -5000, .ceilingGain = 0, .tax = 0},
      // 60,000 ordinary by the schedule (14,122) plus 28% of 40,000, not 26,522.
      {.name = "ordinary above the 15% bracket", .status = kSingle, .taxableIncome = 100000, .ceilingGain = 40000, .tax = 25322},
      // 3,315 plus 28% of 37,900 instead of the schedule's 14,122.
      {.name = "ordinary in the 15% bracket", .status = kSingle, .taxableIncome = 60000, .ceilingGain = 45000, .tax = 13927},
      {.name = "schedule stands up to the 28% top", .status = kSingle, .taxableIncome = 50000, .ceilingGain = 40000, .tax = 11127},
      {.name = "head of household at the 28% top", .status = kHeadOfHousehold, .taxableIncome = 76400, .ceilingGain = 60000, .tax = 17544},
      {.name = "head of household above it", .status = kHeadOfHousehold, .taxableIncome = 80000, .ceilingGain = 60000, .tax = 18552},
      // 28% of the gain is held as 4,200,000.5 (4,200,000.58 unrounded); with
      // the 14,122 on the ordinary 60,000 it ends in half a dollar: to even.
      {.name = "gain tax held in single precision", .status = kSingle, .taxableIncome = 15060002, .ceilingGain = 15000002, .tax = 4214122},
  };
  for (const auto& c : cases) {
    // Puts the row's name into a failure message; EXPECT_EQ does not stop the loop, so the later
    // rows still run.
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(c.status, 2);
    EngineValues engine;
    engine.taxableIncomeSingle = c.taxableIncome;
    engine.ceilingGain = c.ceilingGain;
    computeRegularTax(kIncomeTaxEarly1993, entries, engine);
    EXPECT_EQ(engine.regularTax, c.tax);
  }
}

struct SelfEmploymentCase {
  const char* name;
  int status;
  // C++20 wants designated initializers in declaration order, so moving a field here means
  // reordering every row below.
  std::int32_t seHusband, wagesHusband, seWife, wagesWife;
  std::int32_t tax;
};

// Net earnings are 92.35% of the income, rounded, and the 12.4% and 2.9% parts are rounded
// separately: 433 gives 400, then 49.6 and 11.6 become 50 + 12 = 62, where 15.3% at once would
// give 61. Wages use up the first base only: after 50,000 of wages 7,600 of 57,600 is left, so 942
// + 268 = 1,210. On a joint return each spouse has a separate 400 threshold and base; pooling 433
// and 432 would give 122, not 62.
TEST(SelfEmploymentTax, NetEarningsAndWageBases) {
  const SelfEmploymentCase cases[] = {
      {.name = "433 gives net earnings 400", .status = kSingle, .seHusband = 433, .wagesHusband = 0, .seWife = 0, .wagesWife = 0, .tax = 62},
      {.name = "432 gives 399, no tax", .status = kSingle, .seHusband = 432, .wagesHusband = 0, .seWife = 0, .wagesWife = 0, .tax = 0},
      {.name = "50,000 in full", .status = kSingle, .seHusband = 50000, .wagesHusband = 0, .seWife = 0, .wagesWife = 0, .tax = 7065},
      {.name = "both bases reached", .status = kSingle, .seHusband = 200000, .wagesHusband = 0, .seWife = 0, .wagesWife = 0, .tax = 11057},
      {.name = "wages fill the Social Security base", .status = kSingle, .seHusband = 10000, .wagesHusband = 60000, .seWife = 0, .wagesWife = 0, .tax = 268},
      {.name = "wages fill part of it", .status = kSingle, .seHusband = 10000, .wagesHusband = 50000, .seWife = 0, .wagesWife = 0, .tax = 1210},
      {.name = "a loss gives nothing", .status = kSingle, .seHusband = -5000, .wagesHusband = 0, .seWife = 0, .wagesWife = 0, .tax = 0},
      {.name = "joint, each spouse tested", .status = kJoint, .seHusband = 433, .wagesHusband = 0, .seWife = 432, .wagesWife = 0, .tax = 62},
      {.name = "joint, wife's own wages", .status = kJoint, .seHusband = 0, .wagesHusband = 60000, .seWife = 10000, .wagesWife = 0, .tax = 1413},
      {.name = "husband's loss does not offset", .status = kJoint, .seHusband = -5000, .wagesHusband = 0, .seWife = 433, .wagesWife = 0, .tax = 62},
      {.name = "single ignores the wife", .status = kSingle, .seHusband = 0, .wagesHusband = 0, .seWife = 50000, .wagesWife = 0, .tax = 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(c.status, 2);
    entries.seIncomeHusband = c.seHusband;
    entries.wagesHusband = c.wagesHusband;
    entries.seIncomeWife = c.seWife;
    entries.wagesWife = c.wagesWife;
    // Two distinct amounts, so that the sum of 30 checked below shows both items were counted.
    entries.item(37) = 10;
    entries.item(38) = 20;
    EngineValues engine;
    computeSelfEmploymentTax(kIncomeTaxEarly1993, entries, engine);
    EXPECT_EQ(engine.selfEmploymentTax, c.tax);
    // Holds in every row, taxed or not: the self-employment tax is kept apart from this sum.
    EXPECT_EQ(engine.additionalTaxes, 30);
  }
}

TEST(SelfEmploymentTax, HalfOfA50000TaxTiesToEven) {
  TaxEntries entries = returnOf(kSingle, 1);
  entries.seIncomeHusband = 50000;
  computeQuietly(entries);
  // Net earnings 46,175: 5,726 + 1,339 = 7,065, and half of it is 3,532.5.
  EXPECT_EQ(entries.item(113), 7065);
  // Rounding halves upward would give 3,533 here.
  EXPECT_EQ(entries.item(48), 3532);
  // The deduction is the same rounded half with its sign turned, so the two items must cancel
  // exactly.
  EXPECT_EQ(entries.item(102), -3532);
}

}  // namespace
}  // namespace taxes
