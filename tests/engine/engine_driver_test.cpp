// The driver: the questions it asks and when, the Keogh rule, repeat runs,
// and amounts that no longer fit 32 bits.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "engine_scripted_interviewer.h"
#include "engine/income_tax.h"

namespace taxes {
namespace {

using testing::computeQuietly;
using testing::Question;
using testing::returnOf;
using testing::ScriptedInterviewer;

// The largest amount an entry can hold; adding anything positive to it takes a total out of range.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The entries leave five answers open, and the script lists them in the order the run asks. The
// investment interest of 500 is then held to the answered income of 300, and one yes lifts the
// standard deduction from 3,700 to 4,600.
TEST(Driver, AsksEveryMissingAnswerOnceInOrder) {
  TaxEntries entries;
  entries.filingStatus = kSingle;
  entries.wagesHusband = 20000;
  entries.seIncomeHusband = 10000;
  entries.iraHusband = 1000;
  entries.item(20) = 1000;
  entries.item(28) = 500;
  // Kept to show that computeIncomeTax works on a copy and leaves the caller's entries alone.
  const TaxEntries entered = entries;
  ScriptedInterviewer interviewer;
  interviewer.expect(Question::exemptions, 2350)
      .expect(Question::ageBlind, 1)
      .expect(Question::medicalInsurance, 8000)
      .expect(Question::pension, -1)
      .expect(Question::investmentIncome, 300);
  const IncomeTaxResult first = computeIncomeTax(entries, interviewer, kIncomeTaxEarly1993);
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

  // Every answer is kept: a second run asks nothing and gives the same results.
  ScriptedInterviewer none;
  // The run starts from the finished entries of the first one, so results already stored in the
  // items must not be counted again as input.
  const IncomeTaxResult second = computeIncomeTax(first.entries, none, kIncomeTaxEarly1993);
  EXPECT_EQ(second.entries.itemValues, first.entries.itemValues);
}

// Item 47 is 2 when the run itself marks a participant because of the Keogh amount in item 21, and
// 1 when the filer said yes. Only the run's own mark may be cleared once the Keogh is gone;
// clearing a 1 would lose an answer.
TEST(Driver, KeoghMarksAParticipantUntilItIsRemoved) {
  TaxEntries entries = returnOf(kSingle, 1);
  entries.seIncomeHusband = 30000;
  entries.item(21) = 3000;
  computeQuietly(entries);
  EXPECT_EQ(entries.item(47), 2);
  entries.item(21) = 0;
  entries.item(47) = 2;
  computeQuietly(entries);
  EXPECT_EQ(entries.item(47), 0);
  entries.item(21) = 3000;
  entries.item(47) = 1;  // a yes answer stays
  computeQuietly(entries);
  EXPECT_EQ(entries.item(47), 1);
}

// Each row fills in entries that overflow one particular total, and value is the name by which the
// error message must report it.
struct OverflowCase {
  const char* name;
  std::function<void(TaxEntries&)> enter;
  const char* value;
};

// Every amount fits on its own and only the result is too large: two wages of 2,000,000,000 make
// 4,000,000,000, above the limit of 2,147,483,647.
TEST(Driver, ResultsBeyond32BitsStopTheRun) {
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
             // Wages of 45,000 and the participant mark bring the phase-out into play, and 40,000
             // is beyond the 16-bit maximum of 32,767.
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
      // A non-fatal failure, so the remaining rows still run.
      ADD_FAILURE() << "no AmountOverflow";
    } catch (const AmountOverflow& e) {
      EXPECT_EQ(std::string(e.what()), std::string(c.value) + " does not fit a 32-bit amount");
    }
    // A run that throws must not leave half-computed results in the caller's entries.
    EXPECT_EQ(entries.wagesHusband, entered.wagesHusband);
    for (int code : {8, 9, 18, 22, 26, 27}) EXPECT_EQ(entries.item(code), entered.item(code));
  }
}

// The sum lands exactly on the 32-bit maximum. Single precision can't hold that number and would
// give 2,147,483,648, so the total has to be carried exactly.
TEST(Driver, LargestAmountsThatFitAreComputed) {
  TaxEntries entries = returnOf(kSingle, 1);
  entries.item(8) = kMax - 1000;
  entries.item(9) = 1000;
  const EngineValues engine = computeQuietly(entries);
  EXPECT_EQ(entries.item(101), kMax);
  EXPECT_EQ(engine.adjustedGrossIncome, kMax);
}

TEST(Driver, StoredReportValuesAreTheReportsAmountsOnEveryLine) {
  TaxEntries entries = returnOf(kJoint, 2);
  entries.wagesHusband = 30000;
  entries.wagesWife = 20000;
  entries.item(14) = 10000;  // benefits, partly taxable
  entries.item(31) = 6000;   // a casualty loss, less its floor
  entries.item(30) = 40000;  // charitable gifts beyond their limit
  const EngineValues engine = computeQuietly(entries);
  // A copy takes the stored values because reportValue below still needs the entries as the run
  // left them.
  TaxEntries stored = entries;
  storeReportValues(stored, engine);
  for (int code = 0; code < kItemCodes; ++code)
    EXPECT_EQ(stored.item(code), reportValue(entries, engine, code)) << "item " << code;
  // The lines above really show amounts apart from their entries.
  for (int code : {7, 14, 30, 31}) EXPECT_NE(entries.item(code), stored.item(code)) << "item " << code;
}

}  // namespace
}  // namespace taxes
