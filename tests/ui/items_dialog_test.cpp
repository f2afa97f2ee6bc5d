// The item entry dispatcher and the amount dialog: filing status choices, the
// sign rules, rounding, the refusal of numbers too large to store, and the
// chains from one item to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/amount_dialog.h"
#include "ui/item_entry.h"
#include "ui/item_list.h"
#include "items_fixture.h"

namespace taxes {
namespace {

using Tones = std::vector<std::string>;

// Drives the item dialogs from a scripted console. A test sets the entries it needs, queues keys
// through enter(), and then looks at three things the routine leaves behind: the stored amounts,
// the tones in the order they sounded, and the keys nobody read. The count of unread keys matters
// as much as the amounts, because it shows how many questions were really asked.
struct DialogTest : testing::SessionFixture {
  // Fills the view with the item list, as the list does before any dialog.
  void loadList() {
    // The list loop returns on Esc, so the key has to be queued before the load. Keys join the end
    // of the queue, so loadList() belongs before a test queues keys of its own.
    console.type("<Esc>");
    loadItemList(ui, s);
    // A test that compares the whole tone list must start from an empty one, whatever the list
    // sounded while loading.
    console.tones.clear();
  }
  // Selects an item as Enter in the list does, with the keys typed.
  bool enter(int code, std::string_view keys) {
    // The new keys go behind any still unread. A false result means enterItem asked for more keys
    // than the script held; a true result with keys left over means it asked for fewer.
    console.type(keys);
    return run([&] { enterItem(ui, s, code); });
  }
};

// One change of filing status: the status stored before, the item code chosen, the status expected
// afterwards, and whether the choice is turned down. Codes 1 to 3 are the status numbers as well,
// so both use the same scale.
struct StatusCase {
  const char* name;
  int from;
  int chosen;
  int expected;
  bool refused;
};

class FilingStatusTest : public DialogTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(FilingStatusTest, JointIsFinalAndOnlyFromNone) {
  const StatusCase& c = GetParam();
  loadList();
  s.entries.filingStatus = c.from;
  // The pointer row holds the line chosen; its label is shown in the notice.
  s.view.last = 25 + c.chosen;
  // The single "x" is there for the notice that waits for a key. An accepted choice reads it; a
  // refused one sounds its tone and returns at once, leaving it in the queue. That is how the two
  // branches below tell the outcomes apart.
  ASSERT_TRUE(enter(c.chosen, "x"));
  EXPECT_EQ(s.entries.filingStatus, c.expected);
  if (c.refused) {
    EXPECT_EQ(console.tones, Tones{"425 3"});
    EXPECT_EQ(console.keysLeft(), 1u) << "a refusal waits for no key";
  } else {
    EXPECT_TRUE(console.tones.empty());
    EXPECT_EQ(row(11, 40, 62), "FILING STATUS SELECTED:");
    EXPECT_EQ(console.keysLeft(), 0u);
  }
}

// From no status, all three choices are accepted, and single and head of household can replace
// each other. Joint can be reached from no status alone and cannot be left: even choosing it again
// (3 to 3) is refused, and the stored status stays at the "from" value in each refused case.
INSTANTIATE_TEST_SUITE_P(
    Transitions, FilingStatusTest,
    ::testing::Values(StatusCase{"NoneToSingle", 0, 1, 1, false}, StatusCase{"NoneToHead", 0, 2, 2, false},
                      StatusCase{"NoneToJoint", 0, 3, 3, false}, StatusCase{"SingleToHead", 1, 2, 2, false},
                      StatusCase{"HeadToSingle", 2, 1, 1, false}, StatusCase{"SingleAgain", 1, 1, 1, false},
                      StatusCase{"SingleToJoint", 1, 3, 1, true}, StatusCase{"HeadToJoint", 2, 3, 2, true},
                      StatusCase{"JointToSingle", 3, 1, 3, true}, StatusCase{"JointToHead", 3, 2, 3, true},
                      StatusCase{"JointAgain", 3, 3, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, StatusSelectedShowsTheLabelUnderThePointer) {
  loadList();
  s.view.last = 27;
  ASSERT_TRUE(enter(2, "x"));
  EXPECT_EQ(row(14, 39, 67), "►Head of Household           ");
  EXPECT_EQ(row(16, 40, 66), "(Press any key to continue)");
}

TEST_F(DialogTest, ItemBeforeFilingStatusShowsTheNoticeAndBringsTheStatusLinesIntoView) {
  loadList();
  s.entries.item(8) = 12;
  // The "5" is read as the key that dismisses the notice, not as an amount. Enter stays unread and
  // item 8 keeps its 12, which shows that the amount dialog never opened.
  ASSERT_TRUE(enter(8, "5<Enter>"));
  EXPECT_EQ(row(13, 45, 61), "MUST FIRST SELECT");
  EXPECT_EQ(row(15, 46, 59), "FILING STATUS!");
  // The window is twelve lines high, so 17 to 28 puts the three status lines, 26 to 28, on its
  // bottom rows, with the joint return on the pointer row.
  EXPECT_EQ(s.view.first, 17);
  EXPECT_EQ(s.view.last, 28);
  EXPECT_EQ(s.entries.item(8), 12) << "the value is not asked";
  EXPECT_EQ(console.keysLeft(), 1u) << "only one key is awaited";
}

TEST_F(DialogTest, DialogLayout) {
  loadList();
  s.entries.filingStatus = kSingle;
  s.entries.item(35) = -7;  // not reachable by typing; shows the minus sign
  // The snapshot is taken when the dialog asks for its first key, so it shows the dialog complete
  // but with the field still empty. The later check of row 9 reads the live screen instead, after
  // the dialog has gone.
  ASSERT_TRUE(enter(35, "<Screen>1<Enter>"));
  EXPECT_EQ(snapshotRow(0, 9, 39, 65), "ENTER AMOUNT FOR THIS ITEM:");
  EXPECT_EQ(snapshotRow(0, 10, 39, 67), "►Miscellaneous Other Deduct. ");
  EXPECT_EQ(snapshotRow(0, 11, 39, 58), "CURRENT VALUE:  -7  ");
  // The pointer takes column 49 and the default field of eight characters takes columns 50 to 57.
  EXPECT_EQ(snapshotRow(0, 13, 49, 57), "►        ");
  EXPECT_EQ(snapshotRow(0, 15, 39, 74), "(SUBJECT TO 2% OF AGI LIMIT)        ");
  EXPECT_EQ(snapshotRow(0, 16, 39, 74), "(Tax prep. expense, professional    ");
  EXPECT_EQ(snapshotRow(0, 17, 39, 74), "dues & publications, etc.)          ");
  EXPECT_EQ(snapshotRow(0, 19, 40, 74), "(CANNOT BE NEGATIVE NUMBER)        ");
  EXPECT_EQ(s.entries.item(35), 1);
  EXPECT_EQ(row(9, 32, 74), std::string(43, ' ')) << "the interior is cleared on return";
}

TEST_F(DialogTest, LabelRowIsEmptyWhenTheViewHoldsNoSuchItem) {
  // With the view emptied there is no line to take a label from. The dialog must still open, show
  // the current value and accept an amount; only its label row stays blank, pointer included.
  resetViewBuffer(s.view);
  s.entries.filingStatus = kSingle;
  console.type("<Screen>1<Enter>");
  ASSERT_TRUE(enter(8, ""));
  EXPECT_EQ(snapshotRow(0, 10, 32, 74), std::string(43, ' '));
  EXPECT_EQ(snapshotRow(0, 11, 39, 57), "CURRENT VALUE:   0 ");
}

// One typed entry for an item that held 77 beforehand: the keys, the amount expected in the item
// afterwards, and the tones in order. A refusal needs a second entry in the keys, or the script
// runs out and the test fails.
struct TypedCase {
  const char* name;
  int code;
  const char* keys;
  std::int32_t stored;
  Tones tones;
};

class TypedValueTest : public DialogTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedValueTest, StoredRoundedOrRefused) {
  const TypedCase& c = GetParam();
  s.entries.filingStatus = kSingle;
  // 77 differs from every amount typed in the table, so finding it afterwards proves that nothing
  // was stored.
  s.entries.item(c.code) = 77;
  ASSERT_TRUE(enter(c.code, c.keys));
  EXPECT_EQ(s.entries.item(c.code), c.stored);
  EXPECT_EQ(console.tones, c.tones);
  EXPECT_EQ(console.keysLeft(), 0u);
}

// The tone tells which check refused the text. For the rental loss, 0.4 is turned down with "400
// 3" although it would round to 0, while -0.4 passes and is stored as 0. -9E9 has the right sign
// for that item but does not fit, so it gets "400 5", the tone also used for unreadable text and
// for a negative amount where none is allowed.
INSTANTIATE_TEST_SUITE_P(
    SignRulesAndRounding, TypedValueTest,
    ::testing::Values(
        // Rental loss (15) must not be positive; the test looks at the value
        // before rounding.
        TypedCase{"RentalPositiveRefused", 15, "500<Enter>-500<Enter>", -500, {"400 3"}},
        TypedCase{"RentalZero", 15, "0<Enter>", 0, {}},
        TypedCase{"RentalPointFourRefused", 15, "0.4<Enter>-0.4<Enter>", 0, {"400 3"}},
        TypedCase{"NotNegativeRefusesMinusOne", 8, "-1<Enter>5<Enter>", 5, {"400 5"}},
        TypedCase{"EitherSign", 11, "-700<Enter>", -700, {}},
        TypedCase{"TieToEvenDown", 8, "2.5<Enter>", 2, {}},
        TypedCase{"TieToEvenUp", 8, "3.5<Enter>", 4, {}},
        TypedCase{"ThousandsSeparators", 8, "68,500<Enter>", 68500, {}},
        TypedCase{"NegativeWithSeparators", 11, "-2,500<Enter>", -2500, {}},
        // Text that is not wholly a number is refused like a number that
        // does not fit; blanks around it do not count.
        TypedCase{"DollarSignRefused", 8, "$5<Enter>5<Enter>", 5, {"400 5"}},
        TypedCase{"BadGroupingRefused", 8, "68,50<Enter>1,2345<Enter> 42 <Enter>", 42, {"400 5", "400 5"}},
        TypedCase{"TrailingLetterRefused", 8, "12X<Enter>12<Enter>", 12, {"400 5"}},
        TypedCase{"BlankFieldIsZero", 8, " <Enter>", 0, {}},
        // Esc leaves the item as it was.
        TypedCase{"EscKeepsTheValue", 8, "12<Esc>", 77, {}},
        TypedCase{"EscAfterARefusalKeepsTheValue", 15, "5<Enter><Esc>", 77, {"400 3"}},
        TypedCase{"Exponent", 8, "1.5E3<Enter>", 1500, {}},
        TypedCase{"NearTheLargest", 12, "2.147E9<Enter>", 2147000000, {}},
        TypedCase{"NearTheSmallest", 12, "-2.147E9<Enter>", -2147000000, {}},
        // Numbers a 32-bit amount cannot hold are refused with the sign
        // error tone and read again.
        TypedCase{"TooLarge", 8, "1E12<Enter>7<Enter>", 7, {"400 5"}},
        TypedCase{"TooSmall", 11, "-1E12<Enter>-3<Enter>", -3, {"400 5"}},
        TypedCase{"AboveTheLargest", 12, "2.148E9<Enter>1<Enter>", 1, {"400 5"}},
        TypedCase{"BelowTheSmallest", 12, "-2.148E9<Enter>1<Enter>", 1, {"400 5"}},
        TypedCase{"Infinite", 12, "1E99999<Enter>-1D99999<Enter>2<Enter>", 2, {"400 5", "400 5"}},
        TypedCase{"HugeLossUnderTheNegativeRule", 15, "-9E9<Enter>-9<Enter>", -9, {"400 5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ExactLimitsOfAnAmountInAWideField) {
  // Calls askAmount directly because the default field of eight characters could not hold these
  // texts; the longest, "-2147483648.5", has 13. The tie at 2147483647.5 goes up to the even
  // 2147483648 and is refused, while -2147483648.5 goes to the even -2147483648 and is accepted.
  // The lower limit is written as a subtraction because 2147483648 on its own does not fit a
  // 32-bit int.
  struct Case {
    const char* typed;
    bool accepted;
    std::int32_t stored;
  };
  // Rounded before the range test: ties go to the even neighbour.
  const Case cases[] = {{"2147483647", true, 2147483647},   {"2147483647.4", true, 2147483647},
                        {"2147483647.5", false, 0},         {"2147483648", false, 0},
                        {"-2147483648", true, -2147483647 - 1}, {"-2147483648.5", true, -2147483647 - 1},
                        {"-2147483649", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    console.tones.clear();
    // A refused number needs a further entry for the dialog to return. The 0 typed for it is the
    // amount the table expects in those cases.
    console.type(std::string(c.typed) + (c.accepted ? "<Enter>" : "<Enter>0<Enter>"));
    std::int32_t stored = 77;
    ASSERT_TRUE(run([&] { stored = askAmount(ui, {.signRule = SignRule::EitherSign, .firstWidth = 14}); }));
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(console.tones, c.accepted ? Tones{} : Tones{"400 5"});
    EXPECT_EQ(console.keysLeft(), 0u);
  }
}

TEST_F(DialogTest, FieldIsReadAgainAtTheDefaultWidthAfterARefusal) {
  // "-1" fills the two-character first field and is refused, which also shows that amounts may not
  // be negative when no sign rule is given. The second field has the default width of eight, so
  // the 9 of 123456789 is dropped and 12345678 is stored.
  console.type("-1<Enter>123456789<Enter>");
  std::int32_t stored = 0;
  ASSERT_TRUE(run([&] { stored = askAmount(ui, {.firstWidth = 2}); }));
  EXPECT_EQ(stored, 12345678);
}

TEST_F(DialogTest, SocialSecurityLeadsOnToTaxExemptAndPrivateActivityUntilTheyAgree) {
  loadList();
  s.entries.filingStatus = kSingle;
  // Each dialog is photographed before its amount is typed.
  ASSERT_TRUE(enter(14, "<Screen>3000<Enter><Screen>300<Enter><Screen>400<Enter>"
                        "<Screen>200<Enter><Screen>150<Enter>"));
  // One snapshot was taken for each dialog, so the labels give the order of the questions: item
  // 14, then 46 and 43 in turn until the private activity part is no greater than the tax-exempt
  // interest. Here that holds at 150 against 200.
  std::vector<std::string> labels;
  for (std::size_t shot = 0; shot < console.snapshots.size(); ++shot) labels.push_back(snapshotRow(shot, 10, 40, 67));
  EXPECT_EQ(labels, (std::vector<std::string>{"Social Security Benefits    ", "Tax-Exempt Interest Income  ",
                                               "Exempt `Priv. Activ.' Bonds ", "Tax-Exempt Interest Income  ",
                                               "Exempt `Priv. Activ.' Bonds "}));
  // 400 above 300 goes back to tax-exempt interest; 200 below 400 back to
  // the private activity part.
  EXPECT_EQ(console.tones, (Tones{"530 3", "400 3"}));
  EXPECT_EQ(s.entries.item(14), 3000);
  EXPECT_EQ(s.entries.item(46), 200);
  EXPECT_EQ(s.entries.item(43), 150);
}

TEST_F(DialogTest, SocialSecurityDoesNotAskForTaxExemptInterestOnceEntered) {
  s.entries.filingStatus = kSingle;
  // An amount already in item 46 stops the chain after item 14, so one entry is enough.
  s.entries.item(46) = 50;
  ASSERT_TRUE(enter(14, "3000<Enter>"));
  EXPECT_EQ(console.keysLeft(), 0u);
  EXPECT_EQ(s.entries.item(14), 3000);
}

TEST_F(DialogTest, BusinessItemsAskForSelfEmploymentIncomeTheFirstTimeOnly) {
  for (int code : {16, 20, 21}) {
    SCOPED_TRACE(code);
    // Clears selfEmploymentAsked from the previous code. Without this the second and third codes
    // would no longer bring up the follow-up question.
    s.entries = {};
    s.entries.filingStatus = kSingle;
    ASSERT_TRUE(enter(code, "100<Enter>900<Enter>"));
    EXPECT_EQ(s.entries.item(code), 100);
    EXPECT_EQ(s.entries.seIncomeHusband, 900);
    EXPECT_TRUE(s.entries.selfEmploymentAsked);
    // The flag is now set, so a single amount completes the entry and the 900 from the first time
    // stays.
    ASSERT_TRUE(enter(code, "200<Enter>"));
    EXPECT_EQ(console.keysLeft(), 0u);
    EXPECT_EQ(s.entries.seIncomeHusband, 900);
  }
}

TEST_F(DialogTest, CodesOutsideTheValuesTableEnterNothing) {
  s.entries.filingStatus = kSingle;
  // Takes in both ends: 0 and -1 below the items, kItemCodes and 999 above them. The script is
  // empty, so a request for any key would make enter() return false.
  for (int code : {0, -1, kItemCodes, 999}) {
    ASSERT_TRUE(enter(code, ""));
    EXPECT_EQ(s.entries.filingStatus, kSingle);
  }
  EXPECT_TRUE(console.tones.empty());
}

}  // namespace
}  // namespace taxes
