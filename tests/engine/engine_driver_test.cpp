// The driver: the questions a return asks, the Keogh rule, repeat runs, the
// shown values, and amounts that no longer fit 32 bits.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine_returns.h"
#include "engine/income_tax.h"

namespace taxes {
namespace {

using testing::computeQuietly;
using testing::returnOf;

// Feeds hand-built returns to the income tax driver and checks what it asks, stores, shows and
// refuses. questionsFor reads the entries and names the missing answers; computeIncomeTax then
// takes those answers and hands back a result with its own entries, computed values and shown
// lines, leaving the caller's entries alone. computeQuietly works on the entries it is given, so
// tests that use it look for results in the same object. Tests that need nothing asked start from
// returnOf, which yields a complete return.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(Driver, EveryMissingAnswerIsAskedAndKept) {
  TaxEntries entries;
  // Built from a bare TaxEntries instead of returnOf, so that all five questions are still open.
  entries.filingStatus = kSingle;
  entries.wagesHusband = 20000;
  entries.seIncomeHusband = 10000;
  entries.iraHusband = 1000;
  entries.item(20) = 1000;
  entries.item(28) = 500;
  const TaxEntries entered = entries;
  EXPECT_EQ(questionsFor(entries), (Questions{.exemptions = true,
                                              .ageBlind = true,
                                              .medicalInsurance = true,
                                              .pension = true,
                                              .investmentIncome = true}));
  // Medical costs of 8,000 allow up to a quarter, 2,000, so the 1,000 in item 20 passes whole.
  // Investment income of 300 cuts the 500 of interest in item 28 to 300. The -1 means no pension
  // plan, which keeps the IRA deduction at its full 1,000.
  const Answers answers{
      .exemptions = 2350, .ageBlindCount = 1, .medicalInsurance = 8000, .pension = -1, .investmentIncome = 300};
  const IncomeTaxResult first = computeIncomeTax(entries, answers, kIncomeTaxEarly1993);
  // 3,700 for a single filer plus 900 for the one age or blindness count.
  EXPECT_EQ(first.values.standardDeduction, 4600);
  EXPECT_EQ(first.values.selfEmployedHealthDeduction, 1000);
  EXPECT_EQ(first.values.allowedInvestmentInterest, 300);
  EXPECT_EQ(first.entries.item(19), 1000);
  // The answers are in the entries returned, not in those passed in.
  EXPECT_EQ(first.entries.item(4), 2350);
  EXPECT_EQ(first.entries.ageBlindCount, 1);
  EXPECT_EQ(first.entries.item(24), 8000);
  EXPECT_EQ(first.entries.item(47), -1);
  EXPECT_EQ(first.entries.item(45), 300);
  EXPECT_EQ(entries.itemValues, entered.itemValues);
  EXPECT_FALSE(entries.ageBlindAsked);

  // Every answer is kept: a second run asks nothing, reads no answer and
  // gives the same results.
  EXPECT_EQ(questionsFor(first.entries), Questions{});
  // Each value differs from the one kept by the first run, so an answer read by mistake would
  // change the items or the count compared below.
  const Answers ignored{
      .exemptions = 1, .ageBlindCount = 2, .medicalInsurance = 1, .pension = 1, .investmentIncome = 1};
  const IncomeTaxResult second = computeIncomeTax(first.entries, ignored, kIncomeTaxEarly1993);
  EXPECT_EQ(second.entries.itemValues, first.entries.itemValues);
  EXPECT_EQ(second.entries.ageBlindCount, 1);
}

struct QuestionCase {
  const char* name;
  std::function<void(TaxEntries&)> enter;
  // Flags not named in a case keep their default of not asked. The whole struct is compared, so a
  // superfluous question fails as well as a missing one.
  Questions asked;
};

// Each question comes with its condition and goes with its answer.
TEST(Driver, QuestionsDependOnTheEntriesAlone) {
  // For items 4, 24, 45 and 47 zero means not yet answered, which is why -5 in item 45 and -1 in
  // item 47 settle their questions. Age and blindness go by a separate flag. A 2 in item 47 is the
  // driver's own Keogh mark and counts as an answer only while item 21 holds a deduction.
  const QuestionCase cases[] = {
      {.name = "a complete return", .enter = [](TaxEntries&) {}, .asked = {}},
      {.name = "no exemptions", .enter = [](TaxEntries& e) { e.item(4) = 0; }, .asked = {.exemptions = true}},
      {.name = "age and blindness never asked",
       .enter = [](TaxEntries& e) { e.ageBlindAsked = false; },
       .asked = {.ageBlind = true}},
      {.name = "self-employed health without item 24",
       .enter = [](TaxEntries& e) { e.item(20) = 500; },
       .asked = {.medicalInsurance = true}},
      {.name = "self-employed health with item 24",
       .enter = [](TaxEntries& e) { e.item(20) = e.item(24) = 500; },
       .asked = {}},
      {.name = "an IRA without item 47", .enter = [](TaxEntries& e) { e.iraWife = 100; }, .asked = {.pension = true}},
      {.name = "an IRA answered",
       .enter = [](TaxEntries& e) { e.iraHusband = 100, e.item(47) = -1; },
       .asked = {}},
      {.name = "an IRA with a Keogh deduction",
       .enter = [](TaxEntries& e) { e.iraHusband = 100, e.item(21) = 100; },
       .asked = {}},
      {.name = "an IRA with the Keogh mark left behind",
       .enter = [](TaxEntries& e) { e.iraHusband = 100, e.item(47) = 2; },
       .asked = {.pension = true}},
      {.name = "investment interest without item 45",
       .enter = [](TaxEntries& e) { e.item(28) = 10; },
       .asked = {.investmentIncome = true}},
      {.name = "investment interest with item 45",
       .enter = [](TaxEntries& e) { e.item(28) = 10, e.item(45) = -5; },
       .asked = {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(kJoint, 2);
    c.enter(entries);
    EXPECT_EQ(questionsFor(entries), c.asked);
  }
}

// The three runs share one return, so their order matters: the mark is set, then cleared, then
// kept from replacing a typed answer.
TEST(Driver, KeoghMarksAParticipantUntilItIsRemoved) {
  TaxEntries entries = returnOf(kSingle, 1);
  entries.seIncomeHusband = 30000;
  entries.item(21) = 3000;
  computeQuietly(entries);
  EXPECT_EQ(entries.item(47), 2);
  entries.item(21) = 0;
  entries.item(47) = 2;
  computeQuietly(entries);
  // Back to 0, the unanswered state, so an IRA entered later brings the pension question up again.
  EXPECT_EQ(entries.item(47), 0);
  entries.item(21) = 3000;
  entries.item(47) = 1;  // a yes answer stays
  computeQuietly(entries);
  EXPECT_EQ(entries.item(47), 1);
}

struct OverflowCase {
  const char* name;
  std::function<void(TaxEntries&)> enter;
  // The amount named at the start of the exception's message.
  const char* value;
};

TEST(Driver, ResultsBeyond32BitsStopTheRun) {
  // Apart from the IRA case, each amount fits alone and only a sum overflows: two wages of
  // 2,000,000,000 make 4,000,000,000, above the limit of 2,147,483,647.
  const OverflowCase cases[] = {
      {.name = "wages of both spouses",
       .enter = [](TaxEntries& e) { e.wagesHusband = e.wagesWife = 2000000000; },
       .value = "wages"},
      {.name = "income items",
       .enter = [](TaxEntries& e) { e.item(8) = e.item(9) = kMax; },
       .value = "total income"},
      {.name = "adjustments",
       .enter = [](TaxEntries& e) { e.item(18) = e.item(22) = kMax; },
       .value = "total adjustments"},
      {.name = "itemized deductions",
       .enter = [](TaxEntries& e) { e.item(26) = e.item(27) = kMax; },
       .value = "itemized deductions"},
      {.name = "payments",
       .enter = [](TaxEntries& e) { e.item(119) = e.item(120) = kMax; },
       .value = "net tax due"},
      // The phase-out works the allowance as a 16-bit integer.
      {.name = "IRA allowance",
       .enter =
           [](TaxEntries& e) {
             // Wages of 45,000 fall inside the joint phase-out range of 40,000 to 50,000, and the
             // 1 in item 47 makes the range apply. The contribution of 40,000 is above 32,767, the
             // largest 16-bit value.
             e.wagesHusband = 45000;
             e.iraHusband = 40000;
             e.item(47) = 1;
           },
       .value = "IRA allowance"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(kJoint, 2);
    c.enter(entries);
    const TaxEntries entered = entries;
    try {
      computeQuietly(entries);
      // Reached only when nothing was thrown. The catch is written out so that the message can be
      // compared too.
      ADD_FAILURE() << "no AmountOverflow";
    } catch (const AmountOverflow& e) {
      EXPECT_EQ(std::string(e.what()), std::string(c.value) + " does not fit a 32-bit amount");
    }
    // A run that stops partway must not leave half-computed amounts in the caller's wages and
    // items.
    EXPECT_EQ(entries.wagesHusband, entered.wagesHusband);
    for (int code : {8, 9, 18, 22, 26, 27}) EXPECT_EQ(entries.item(code), entered.item(code));
  }
}

TEST(Driver, LargestAmountsThatFitAreComputed) {
  TaxEntries entries = returnOf(kSingle, 1);
  // The two items add up to exactly kMax; one dollar more would overflow.
  entries.item(8) = kMax - 1000;
  entries.item(9) = 1000;
  const EngineValues engine = computeQuietly(entries);
  EXPECT_EQ(entries.item(101), kMax);
  EXPECT_EQ(engine.adjustedGrossIncome, kMax);
}

TEST(Driver, ShownValuesLeaveTheEntriesAsTyped) {
  TaxEntries entries = returnOf(kJoint, 2);
  entries.wagesHusband = 90000;
  entries.wagesWife = 40000;
  entries.item(14) = 10000;  // benefits, partly taxable
  entries.item(15) = -30000;  // an active rental loss beyond its cap, phased out at this income
  entries.item(31) = 6000;   // a casualty loss under its floor
  entries.item(30) = 80000;  // charitable gifts beyond their limit
  entries.seIncomeHusband = 10000;
  entries.item(20) = 3000;  // self-employed health insurance above a quarter of item 24
  entries.item(24) = 8000;
  entries.item(28) = 5000;  // investment interest above the investment income
  entries.item(45) = 100;
  // Nothing is left to ask, since items 24 and 45 are filled and there is no IRA, so the empty
  // Answers has no effect.
  const IncomeTaxResult result = computeIncomeTax(entries, Answers{}, kIncomeTaxEarly1993);
  const auto shown = [&](int code) { return result.shown[static_cast<std::size_t>(code)]; };
  EXPECT_EQ(shown(7), 130000);
  EXPECT_EQ(shown(14), result.values.taxableSocialSecurity);
  EXPECT_EQ(shown(15), result.values.allowedRentalLoss);
  // A quarter of the 8,000 in item 24, below the 3,000 entered.
  EXPECT_EQ(shown(20), 2000);
  EXPECT_EQ(shown(28), result.values.allowedInvestmentInterest);
  EXPECT_EQ(shown(30), result.values.allowedCharitable);
  EXPECT_EQ(shown(31), result.values.allowedCasualtyLoss);
  // Proves that each limit really took effect; otherwise the checks above could pass with lines
  // merely copied from the entries.
  for (int code : {14, 20, 28, 30, 31}) EXPECT_NE(shown(code), entries.item(code)) << "item " << code;
  for (int code : {7, 14, 20, 28, 30, 31}) EXPECT_EQ(result.entries.item(code), entries.item(code)) << "item " << code;
  // The rental loss is taken at its cap, and the allowance shown apart.
  EXPECT_EQ(result.entries.item(15), -25000);
  // Item 15 changes twice: the entry goes from -30,000 to the cap of -25,000, and the shown line
  // also reflects the phase-out by income.
  EXPECT_NE(shown(15), -25000);
  // Every other line shows its values table entry.
  for (int code = 0; code < kItemCodes; ++code) {
    // The codes skipped are the ones checked one by one above; a line that gains its own shown
    // value must be added here.
    if (code != 7 && code != 14 && code != 15 && code != 20 && code != 28 && code != 30 && code != 31) {
      EXPECT_EQ(shown(code), result.entries.item(code)) << "item " << code;
    }
  }
}

}  // namespace
}  // namespace taxes
