// The question sequences of exemptions, age and blindness, self-employment
// income, wages, IRA contributions and pension participation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/amount_dialog.h"
#include "ui/item_entry.h"
#include "ui/entry_sequences.h"
#include "ui/item_list.h"
#include "items_fixture.h"

namespace taxes {
namespace {

using Tones = std::vector<std::string>;

// Runs the items that ask more than one question or repeat a question until the answer is valid.
// The scripts hold the answers in the order the questions come, and the leftover keys show where a
// sequence stopped. Filing status decides much of this: on a joint return both spouses are asked,
// otherwise the taxpayer alone.
struct SequenceTest : testing::SessionFixture {
  // Changes the status directly, past the rule that a joint return cannot be left. Other entries
  // stay as they are, so a test can go from joint to single halfway.
  void status(int filingStatus) { s.entries.filingStatus = filingStatus; }
  // Selects an item as Enter in the list does, with the keys typed.
  bool enter(int code, std::string_view keys) {
    console.type(keys);
    return run([&] { enterItem(ui, s, code); });
  }
};

// The keys typed for the exemption count under one filing status, the count finally accepted, and
// a tone for each refusal before it.
struct ExemptionCase {
  const char* name;
  int status;
  const char* keys;
  std::int32_t count;
  Tones tones;
};

class ExemptionTest : public SequenceTest, public ::testing::WithParamInterface<ExemptionCase> {};

TEST_P(ExemptionTest, CountAskedUntilValid) {
  const ExemptionCase& c = GetParam();
  status(c.status);
  ASSERT_TRUE(enter(4, c.keys));
  EXPECT_EQ(s.entries.exemptionCount, c.count);
  // The count is stored next to its dollar amount, 2350 for each exemption, and the two must
  // change together. 3 exemptions give 7050 in item 4.
  EXPECT_EQ(s.entries.item(4), 2350 * c.count);
  EXPECT_EQ(console.tones, c.tones);
  EXPECT_EQ(console.keysLeft(), 0u);
}

// Two checks refuse a count, each with its own tone: "400 5" for text the amount field itself
// rejects, "450 4" for a number that is no valid count. 913822 x 2350 is 2,147,481,700 and still
// fits 32 bits; one more gives 2,147,484,050 and is refused. In ZeroRefused the Esc is refused as
// well, because it keeps the current value and that is 0 by then.
INSTANTIATE_TEST_SUITE_P(
    Counts, ExemptionTest,
    ::testing::Values(ExemptionCase{"SingleOne", kSingle, "1<Enter>", 1, {}},
                      ExemptionCase{"JointOneRefused", kJoint, "1<Enter>2<Enter>", 2, {"450 4"}},
                      ExemptionCase{"ZeroRefused", kHeadOfHousehold, "0<Enter><Esc>3<Enter>", 3, {"450 4", "450 4"}},
                      // Two characters wide at first: the third is dropped.
                      ExemptionCase{"FieldTwoWide", kSingle, "123<Enter>", 12, {}},
                      // After a sign refusal the field is eight wide.
                      ExemptionCase{"WideAfterSignRefusal", kSingle, "-1<Enter>123<Enter>", 123, {"400 5"}},
                      ExemptionCase{"LargestCount", kSingle, "-1<Enter>913822<Enter>", 913822, {"400 5"}},
                      // A count whose dollar amount does not fit 32 bits.
                      ExemptionCase{"DollarsTooLarge", kSingle, "-1<Enter>913823<Enter>4<Enter>", 4,
                                    {"400 5", "450 4"}},
                      ExemptionCase{"ExponentTooLarge", kJoint, "-1<Enter>1E9<Enter>2<Enter>", 2, {"400 5", "450 4"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, ExemptionRetryShowsZeroAsTheCurrentValue) {
  status(kJoint);
  s.entries.exemptionCount = 3;
  // 1 is too few for a joint return. The second dialog then shows 0, neither the 1 just refused
  // nor the earlier 3.
  ASSERT_TRUE(enter(4, "<Screen>1<Enter><Screen>2<Enter>"));
  EXPECT_EQ(snapshotRow(0, 11, 39, 57), "CURRENT VALUE:   3 ");
  EXPECT_EQ(snapshotRow(1, 11, 39, 57), "CURRENT VALUE:   0 ");
}

// Esc leaves each amount of a sequence as it was; a count still has to be
// valid before the exemptions can be left.
TEST_F(SequenceTest, EscKeepsTheEnteredAmounts) {
  status(kJoint);
  ASSERT_TRUE(enter(7, "80000<Enter>30000<Enter>"));
  // The first Esc leaves the husband's amount and goes on to the wife's question. There the typed
  // 12 is thrown away by the second Esc, so both earlier amounts stand.
  ASSERT_TRUE(enter(7, "<Esc>12<Esc>"));
  EXPECT_EQ(s.entries.wagesHusband, 80000);
  EXPECT_EQ(s.entries.wagesWife, 30000);
  ASSERT_TRUE(enter(4, "3<Enter>"));
  // Esc is enough here because the count kept, 3, is valid for a joint return.
  ASSERT_TRUE(enter(4, "<Esc>"));
  EXPECT_EQ(s.entries.exemptionCount, 3);
  EXPECT_EQ(s.entries.item(4), 3 * 2350);
  EXPECT_EQ(console.keysLeft(), 0u);
  EXPECT_TRUE(console.tones.empty());
}

TEST_F(SequenceTest, EscKeepsTheTaxpayersWages) {
  status(kSingle);
  ASSERT_TRUE(enter(7, "80000<Enter>"));
  // The wages are held twice, in wagesHusband and in item 7. Esc must leave both alone, or the
  // list and the computation could work from different amounts.
  ASSERT_TRUE(enter(7, "<Esc>"));
  EXPECT_EQ(s.entries.wagesHusband, 80000);
  EXPECT_EQ(s.entries.item(7), 80000);
  EXPECT_EQ(itemValueText(s.entries, 7), "        80,000");
}

TEST_F(SequenceTest, AgeBlindAsksTwoQuestionsAloneAndFourOnAJointReturn) {
  struct Case {
    int status;
    const char* answers;
    int count;
    std::size_t keysLeft;
  };
  // Four answers are typed each time; a return other than joint leaves two.
  const Case cases[] = {{kSingle, "Y<Enter>Y<Enter>Y<Enter>Y<Enter>", 2, 4},
                        {kHeadOfHousehold, "N<Enter>Y<Enter>Y<Enter>Y<Enter>", 1, 4},
                        {kJoint, "Y<Enter>N<Enter>N<Enter>Y<Enter>", 2, 0},
                        {kJoint, "N<Enter>N<Enter>N<Enter>N<Enter>", 0, 0}};
  // Each answer is two keys, so eight are typed for every case. A joint return reads all eight;
  // the others stop after two questions and leave four. The count is the number of Y answers that
  // were read: Y, N, N, Y gives 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    s.entries = {};
    status(c.status);
    // An old count that no set of answers can produce. The new answers must replace it, not add to
    // it.
    s.entries.ageBlindCount = 9;
    // Drops the four keys a case that is not joint leaves behind; otherwise they would answer the
    // next case's questions.
    console.reset();
    ASSERT_TRUE(enter(5, c.answers));
    EXPECT_EQ(s.entries.ageBlindCount, c.count);
    EXPECT_TRUE(s.entries.ageBlindAsked);
    EXPECT_EQ(console.keysLeft(), c.keysLeft);
    EXPECT_EQ(itemValueText(s.entries, 5), std::string(13, ' ') + (c.count > 0 ? "Y" : "N"));
  }
}

TEST_F(SequenceTest, AgeBlindQuestionTexts) {
  status(kJoint);
  // Each snapshot is taken before its question is answered. The order is fixed: age then blindness
  // for the taxpayer, then the same for the spouse.
  ASSERT_TRUE(enter(5, "<Screen>Y<Enter><Screen>Y<Enter><Screen>Y<Enter><Screen>Y<Enter>"));
  std::vector<std::string> questions;
  for (std::size_t shot = 0; shot < 4; ++shot) questions.push_back(snapshotRow(shot, 12, 40, 67));
  EXPECT_EQ(questions, (std::vector<std::string>{"Is the Taxpayer 65 or older?", "  Is the Taxpayer blind?    ",
                                                  "  Is spouse 65 or older?    ", "    Is spouse blind?        "}));
  // Row 11 holds the current value in an amount dialog; a yes or no question leaves it blank.
  EXPECT_EQ(snapshotRow(0, 11, 40, 74), std::string(35, ' '));
  EXPECT_EQ(snapshotRow(0, 15, 49, 56), "[Y or N]");
}

TEST_F(SequenceTest, JointSelfEmploymentAndWagesAskEachSpouseWithTheirOwnValue) {
  status(kJoint);
  s.entries.seIncomeHusband = 100;
  s.entries.seIncomeWife = 200;
  s.entries.wagesHusband = 300;
  s.entries.wagesWife = 400;
  // The four old amounts all differ, so a dialog that showed the wrong spouse's or the wrong
  // item's value would be noticed. Snapshots of both calls collect in one list: 0 and 1 are
  // self-employment income, 2 and 3 are wages.
  ASSERT_TRUE(enter(6, "<Screen>1000<Enter><Screen>2000<Enter>"));
  ASSERT_TRUE(enter(7, "<Screen>3000<Enter><Screen>4000<Enter>"));
  const std::vector<std::pair<std::string, std::string>> expected{
      {"(FOR HUSBAND)", "CURRENT VALUE:   100 "},
      {"(FOR WIFE)   ", "CURRENT VALUE:   200 "},
      {"(FOR HUSBAND)", "CURRENT VALUE:   300 "},
      {"(FOR WIFE)   ", "CURRENT VALUE:   400 "}};
  for (std::size_t shot = 0; shot < expected.size(); ++shot) {
    SCOPED_TRACE(shot);
    // The blanks after "(FOR WIFE)" are part of the check: the husband's caption is three
    // characters longer and nothing of it may remain.
    EXPECT_EQ(snapshotRow(shot, 12, 47, 59), expected[shot].first);
    EXPECT_EQ(snapshotRow(shot, 11, 39, 59), expected[shot].second);
  }
  EXPECT_EQ(snapshotRow(0, 15, 39, 69), "(Enter total S/E income--before");
  EXPECT_EQ(snapshotRow(1, 16, 39, 71), "deduction of half of the S/E tax)");
  EXPECT_EQ(snapshotRow(2, 15, 32, 74), std::string(43, ' ')) << "no hints for wages";
  EXPECT_EQ(s.entries.seIncomeHusband, 1000);
  EXPECT_EQ(s.entries.seIncomeWife, 2000);
  EXPECT_EQ(s.entries.wagesHusband, 3000);
  EXPECT_EQ(s.entries.wagesWife, 4000);
  // The list shows one figure for both spouses, the sum of the amounts just typed: 1000 + 2000
  // here and 3000 + 4000 for the wages.
  EXPECT_EQ(itemValueText(s.entries, 6), "         3,000");
  EXPECT_EQ(itemValueText(s.entries, 7), "         7,000");
}

TEST_F(SequenceTest, SingleWagesShowTheAmountTypedLastWithoutCaption) {
  status(kSingle);
  // Only item 7 is set, while wagesHusband is still 0. The dialog shows 5000, so on a single
  // return the current value comes from the item, although the new amount is stored in
  // wagesHusband.
  s.entries.item(7) = 5000;
  ASSERT_TRUE(enter(7, "<Screen>6000<Enter>"));
  EXPECT_EQ(snapshotRow(0, 11, 39, 60), "CURRENT VALUE:   5000 ");
  EXPECT_EQ(snapshotRow(0, 12, 32, 74), std::string(43, ' '));
  EXPECT_EQ(s.entries.wagesHusband, 6000);
  EXPECT_EQ(s.entries.wagesWife, 0);
}

// One run through the IRA questions. The wife's wages are the only income set, since they decide
// which limit applies; the keys hold a second entry for each amount that is refused.
struct IraCase {
  const char* name;
  int status;
  std::int32_t wagesWife;
  const char* keys;
  std::int32_t husband;
  std::int32_t wife;
  Tones tones;
};

class IraTest : public SequenceTest, public ::testing::WithParamInterface<IraCase> {};

TEST_P(IraTest, ContributionsHeldToTheirLimits) {
  const IraCase& c = GetParam();
  status(c.status);
  s.entries.wagesWife = c.wagesWife;
  // Marks self-employment income as already asked. Otherwise the first IRA entry would go on to
  // that question and the script would run out.
  s.entries.selfEmploymentAsked = true;
  ASSERT_TRUE(enter(19, c.keys));
  EXPECT_EQ(s.entries.iraHusband, c.husband);
  EXPECT_EQ(s.entries.iraWife, c.wife);
  EXPECT_EQ(console.tones, c.tones);
  EXPECT_EQ(console.keysLeft(), 0u);
}

// The limit is 2,250 or 2,000 depending on the other spouse. With no income for the wife, 2251 is
// refused and 2250 accepted, and the sequence ends there; with 2000 for the husband it goes on,
// and the wife's 2250 is refused. In the last case the 5 of 12345 is read but finds no room, so
// 1234 is stored and no key is left.
INSTANTIATE_TEST_SUITE_P(
    Limits, IraTest,
    ::testing::Values(
        // A joint return whose wife has nothing of her own: 2,250, and the
        // wife is not asked.
        IraCase{"SpousalLimit", kJoint, 0, "2250<Enter>", 2250, 0, {}},
        IraCase{"SpousalLimitExceeded", kJoint, 0, "2251<Enter>2250<Enter>", 2250, 0, {"450 2"}},
        // The wife earns: 2,000 each.
        IraCase{"WifeEarns", kJoint, 100, "2250<Enter>2000<Enter>2001<Enter>2000<Enter>", 2000, 2000,
                {"450 2", "450 2"}},
        // The husband has an IRA: the wife's limit is 2,000.
        IraCase{"HusbandTwoThousand", kJoint, 0, "2000<Enter>2250<Enter>1500<Enter>", 2000, 1500, {"450 2"}},
        // Nothing for the husband and nothing earned by him: the wife may put 2,250.
        IraCase{"WifeSpousalLimit", kJoint, 100, "0<Enter>2250<Enter>", 0, 2250, {}},
        IraCase{"SingleLimit", kSingle, 0, "2250<Enter>2000<Enter>", 2000, 0, {"450 2"}},
        // The husband's field is four characters wide.
        IraCase{"HusbandFieldFourWide", kSingle, 0, "12345<Enter>", 1234, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, IraHintsCaptionsAndTheWifesDefaultWidth) {
  status(kJoint);
  s.entries.selfEmploymentAsked = true;
  ASSERT_TRUE(enter(19, "<Screen>1000<Enter><Screen>500<Enter>"));
  // The hint follows the limit in force for each question: 2250 for the husband while the wife has
  // no income, then 2000 for the wife because he has put in 1000.
  EXPECT_EQ(snapshotRow(0, 16, 39, 60), "(MAY NOT EXCEED $2250)");
  EXPECT_EQ(snapshotRow(0, 12, 47, 59), "(FOR HUSBAND)");
  EXPECT_EQ(snapshotRow(1, 16, 39, 60), "(MAY NOT EXCEED $2000)");
  EXPECT_EQ(snapshotRow(1, 12, 47, 56), "(FOR WIFE)");
  // The husband's field ends at column 53, the wife's at column 57.
  EXPECT_EQ(snapshotRow(0, 13, 49, 53), "►    ");
  EXPECT_EQ(snapshotRow(1, 13, 49, 57), "►        ");
  EXPECT_EQ(itemValueText(s.entries, 19), "         1,500");
}

TEST_F(SequenceTest, FirstIraEntryIsFollowedBySelfEmploymentIncome) {
  status(kSingle);
  // The second amount answers the self-employment question that follows the first IRA entry. On a
  // single return that is one question.
  ASSERT_TRUE(enter(19, "500<Enter>7000<Enter>"));
  EXPECT_EQ(s.entries.iraHusband, 500);
  EXPECT_EQ(s.entries.seIncomeHusband, 7000);
  // The question has been asked by now, so one amount ends the sequence.
  ASSERT_TRUE(enter(19, "600<Enter>"));
  EXPECT_EQ(console.keysLeft(), 0u);
  EXPECT_EQ(s.entries.iraHusband, 600);
}

TEST_F(SequenceTest, PensionQuestion) {
  status(kJoint);
  // Any amount in item 21 brings up the line about the Keogh plan. It does not settle the answer:
  // N is still accepted and stored as -1.
  s.entries.item(21) = 1;
  ASSERT_TRUE(enter(47, "<Screen>N<Enter>"));
  EXPECT_EQ(snapshotRow(0, 11, 40, 74), "Is taxpayer (or spouse) an `active ");
  EXPECT_EQ(snapshotRow(0, 12, 40, 70), "participant' in a pension plan?");
  EXPECT_EQ(snapshotRow(0, 13, 40, 72), "(Your Keogh plan = participation)");
  EXPECT_EQ(s.entries.item(47), -1);
  EXPECT_EQ(itemValueText(s.entries, 47), "             N");

  // The second half checks that the wording follows the entries: without a spouse the question is
  // shorter, and with item 21 at 0 the Keogh line is blank. The snapshots were not cleared, so
  // this dialog is number 1.
  status(kSingle);
  s.entries.item(21) = 0;
  ASSERT_TRUE(enter(47, "<Screen>Y<Enter>"));
  EXPECT_EQ(snapshotRow(1, 11, 40, 74), "Is taxpayer an `active             ");
  EXPECT_EQ(snapshotRow(1, 13, 40, 74), std::string(35, ' '));
  // Y is stored as 1 and N as -1, which keeps an answered "no" apart from the 0 of a question not
  // yet asked.
  EXPECT_EQ(s.entries.item(47), 1);
}

}  // namespace
}  // namespace taxes
