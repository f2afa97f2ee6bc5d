// F3 in the item list: the computation with its questions answered by the
// dialogs, the summary screen, and a result too large for an amount.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "ui/income_tax_run.h"
#include "ui/summary_screen.h"
#include "ui/item_list.h"
#include "items_fixture.h"

namespace taxes {
namespace {

// Scripts the keyboard, runs a screen inside the fixture's run(), then compares rows of the screen
// text with what the user should see. Some tests fill the engine values by hand and show the
// summary alone, others call the questions directly, and the last two press F3 in the item list to
// go through the whole computation. Keys must be queued before run() starts, and entries set
// before the computation reads them. A <Screen> mark in the script keeps a snapshot of that
// moment, numbered from 0.
struct SummaryTest : testing::SessionFixture {
  bool browse(std::string_view keys) {
    console.type(keys);
    return run([&] { loadItemList(ui, s); });
  }
  // The amount of a summary row, columns 58-70.
  std::string amount(int r) const { return row(r, 58, 70); }
};

TEST_F(SummaryTest, AmountsRightAlignedInThirteenCharacters) {
  EngineValues& v = s.engine;
  v.totalIncome = 1234567;
  v.adjustmentsTotal = 2500;
  v.adjustedGrossIncome = 1232067;
  v.deductionUsed = 0;
  // The exemptions row is derived: 4,700 less the phase-out of 700 is 4,000, shown negated because
  // it is subtracted. Other taxes are summed the same way, 100 + 20 + 3 = 123. Taxable income is
  // given a value that does not follow from the rows above it, so the screen must print the field
  // and not recompute it.
  s.entries.item(4) = 4700;
  v.exemptionPhaseOut = 700;
  v.taxableIncome = -1200;
  v.regularTax = 0;
  v.allowedCredits = 15;
  v.selfEmploymentTax = 100;
  v.additionalTaxes = 20;
  v.minimumTax = 3;
  v.netTax = 108;
  console.type("x");
  ASSERT_TRUE(run([&] { showTaxSummary(ui, s.entries, s.engine); }));
  EXPECT_EQ(row(8, 42, 65), "1993 INCOME TAX SUMMARY:");
  // The rule fills columns 35 to 70, which is 36 characters. The code page 437 bytes are converted
  // because rows are compared as UTF-8.
  EXPECT_EQ(row(9, 35, 70), cp437ToUtf8(repeat(36, 205)));
  EXPECT_EQ(row(10, 35, 70), std::string("TOTAL INCOME:          ") + "    1,234,567");
  EXPECT_EQ(amount(11), "       -2,500");
  EXPECT_EQ(amount(13), "            0");
  EXPECT_EQ(amount(14), "       -4,000") << "exemptions less their phase-out";
  EXPECT_EQ(row(15, 35, 70), std::string("TAXABLE INCOME:        ") + "       -1,200");
  EXPECT_EQ(amount(16), "            0");
  EXPECT_EQ(amount(17), "          -15");
  EXPECT_EQ(row(18, 35, 70), std::string("   PLUS: OTHER TAXES:  ") + "          123");
  EXPECT_EQ(row(19, 35, 70), std::string("NET TAX LIABILITY:     ") + "          108");
  EXPECT_EQ(console.keysLeft(), 0u);
}

TEST_F(SummaryTest, FourteenCharacterAmountsTakeTheLabelsLastBlank) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Negating the smallest 32-bit value does not fit in 32 bits, so the screen has to widen before
  // it changes the sign. The sum of other taxes needs the same care: twice 2,147,483,647 is
  // 4,294,967,294.
  s.engine.adjustmentsTotal = kMin;  // shown negated: 2,147,483,648
  s.engine.taxableIncome = kMin;
  s.engine.selfEmploymentTax = kMax;
  s.engine.additionalTaxes = kMax;
  console.type("x");
  ASSERT_TRUE(run([&] { showTaxSummary(ui, s.entries, s.engine); }));
  EXPECT_EQ(row(11, 35, 70), std::string("   LESS:  ADJUSTMENTS: ") + "2,147,483,648");
  // The label is 22 characters here instead of 23, since the minus sign makes the amount 14 wide
  // and the row must still end at column 70.
  EXPECT_EQ(row(15, 35, 70), std::string("TAXABLE INCOME:       ") + "-2,147,483,648");
  EXPECT_EQ(row(18, 35, 70), std::string("   PLUS: OTHER TAXES:  ") + "4,294,967,294");
}

TEST_F(SummaryTest, InvestmentIncomeDialogFindsItsLabelOnAnEmptyView) {
  resetViewBuffer(s.view);
  s.entries.filingStatus = kSingle;
  // The snapshot is taken before the answer is typed, so it holds the dialog with its label and
  // question. The minus sign must be accepted, as the entry is expected to become -40.
  console.type("<Screen>-40<Enter>");
  ASSERT_TRUE(run([&] { askQuestions(ui, s, {.investmentIncome = true}, true); }));
  EXPECT_EQ(snapshotRow(0, 10, 39, 67), "►Net Invest. Income--(Other) ");
  EXPECT_EQ(snapshotRow(0, 15, 39, 67), "Investment income (other than");
  EXPECT_EQ(s.entries.item(45), -40);
}

// The item 45 question comes once per run of the program, and not while the
// previous computation found an investment income to limit the interest by.
TEST_F(SummaryTest, InvestmentIncomeAskedOncePerProgramRun) {
  resetViewBuffer(s.view);
  s.entries.filingStatus = kSingle;
  // Both start at 1 so that the zeros checked below can only come from the calls. One answer is
  // queued for two calls, which leaves the second nothing to read if it opened a dialog.
  std::int32_t first = 1, second = 1;
  console.type("0<Enter>");
  ASSERT_TRUE(run([&] {
    first = askQuestions(ui, s, {.investmentIncome = true}, true).investmentIncome;
    second = askQuestions(ui, s, {.investmentIncome = true}, true).investmentIncome;
  }));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(console.keysLeft(), 0u);
  EXPECT_TRUE(s.investmentIncomeAsked);

  Session fresh;
  // A nonzero interest limit from an earlier computation suppresses the question. The 5 and Enter
  // therefore stay in the queue as two keys, the result is 0 and not 5, and the asked flag stays
  // false.
  fresh.engine.allowedInvestmentInterest = 700;
  console.type("5<Enter>");
  EXPECT_EQ(askQuestions(ui, fresh, {.investmentIncome = true}, true).investmentIncome, 0);
  EXPECT_EQ(console.keysLeft(), 2u) << "no dialog";
  EXPECT_FALSE(fresh.investmentIncomeAsked);
}

// Self-employment income 10,000 and self-employed health insurance 1,000:
// answering 0 to the F3 question for the whole medical insurance allows what
// ITAX allows without asking, nothing.
TEST_F(SummaryTest, NoMedicalInsuranceGivesTheTaxOfTheReport) {
  s.entries.filingStatus = kSingle;
  s.entries.exemptionCount = 1;
  s.entries.item(4) = 2350;
  // Marking these questions as asked keeps their dialogs from taking the scripted keys, so the
  // first dialog after F3 is the one for medical insurance.
  s.entries.ageBlindAsked = true;
  s.entries.selfEmploymentAsked = true;
  s.entries.seIncomeHusband = 10000;
  s.entries.item(6) = 10000;
  s.entries.item(20) = 1000;
  // Copied before either computation, so both start from the same entries and a difference in the
  // results can only come from the way they are run.
  Session report = s;
  ASSERT_TRUE(run([&] { ASSERT_TRUE(runIncomeTax(ui, report, false)); }));
  ASSERT_FALSE(browse("<F3><Screen>0<Enter><Screen>x"));
  EXPECT_EQ(snapshotRow(0, 9, 39, 65), "ENTER AMOUNT FOR THIS ITEM:") << "F3 asks for the medical insurance";
  // None of the 706 is health insurance, whose deduction is checked as 0 below.
  EXPECT_EQ(snapshotRow(1, 11, 35, 70), std::string("   LESS:  ADJUSTMENTS: ") + "         -706");
  EXPECT_EQ(s.engine.adjustmentsTotal, report.engine.adjustmentsTotal);
  EXPECT_EQ(s.engine.netTax, report.engine.netTax);
  EXPECT_EQ(s.engine.selfEmployedHealthDeduction, 0);
}

TEST_F(SummaryTest, AResultTooLargeIsReportedAndEveryEntryKept) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  s.entries.filingStatus = kSingle;
  s.entries.exemptionCount = 1;
  s.entries.item(4) = 2350;
  s.entries.ageBlindAsked = true;
  s.entries.wagesHusband = kMax;
  s.entries.item(8) = kMax;
  // Taken before the run as the reference for the entries, which a failed computation must leave
  // as they were.
  const TaxEntries typed = s.entries;
  ASSERT_FALSE(browse("<F3><Screen>x<Screen>"));
  // Fatal on a wrong count, because the next checks index both snapshots: the message first, then
  // the list after x dismisses it.
  ASSERT_EQ(console.snapshots.size(), 2u);
  EXPECT_EQ(rowOf(console.snapshots[0], 10, 36, 62), "THE TAX CANNOT BE COMPUTED:");
  EXPECT_EQ(rowOf(console.snapshots[0], 16, 40, 66), "(Press any key to continue)");
  EXPECT_EQ(rowOf(console.snapshots[1], 8, 32, 74), cp437ToUtf8(repeat(43, 219))) << "the list is back";
  EXPECT_EQ(s.entries.item(8), typed.item(8));
  EXPECT_EQ(s.entries.wagesHusband, typed.wagesHusband);
  EXPECT_EQ(s.entries.exemptionCount, typed.exemptionCount);
}

}  // namespace
}  // namespace taxes
