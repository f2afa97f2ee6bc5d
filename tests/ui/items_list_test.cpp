// The item list of ENTR and the shared key loop: loading, the value column,
// movement keys, the end corrections with their tones, selection and F3.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "report/catalogue.h"
#include "ui/item_list.h"
#include "ui/text_browser.h"
#include "report/money.h"
#include "items_fixture.h"

namespace taxes {
namespace {

using Tones = std::vector<std::string>;

// A row of the list window as drawn: marker, 28-character label, value.
std::string listRow(const char* marker, std::string_view label, std::string_view value) {
  // Builds the 43 columns from 32 to 74: one for the marker, 28 for the label and 14 for the
  // value. A longer label is cut. The value must not exceed 14 characters, because the subtraction
  // below is unsigned and would wrap round.
  std::string text(label);
  text.resize(28, ' ');
  return marker + text + std::string(14 - value.size(), ' ') + std::string(value);
}

struct ListTest : testing::SessionFixture {
  // Browses the list with the keys; the list returns on Esc.
  bool browse(std::string_view keys) {
    console.type(keys);
    // False is the usual result here: the keys ran out while the list was still waiting, so the
    // screen shows the list as the last key left it. It returns true when the script ends the list
    // with Esc.
    return run([&] { loadItemList(ui, s); });
  }
  // The list rows 8-19 as the window shows them, columns 32-74.
  std::vector<std::string> windowRows() const {
    // Index 0 is screen row 8 and index 11 is row 19, the pointer row.
    std::vector<std::string> rows;
    for (int r = 8; r <= 19; ++r) rows.push_back(row(r, 32, 74));
    return rows;
  }
};

TEST_F(ListTest, LoadsTheInputAndTextLinesOfTheCatalogue) {
  ASSERT_TRUE(browse("<Esc>"));
  const std::string blocks = std::string(43, '\xDB');
  for (int n : {1, 2, 3, 4, 7, 8, 10, 110, 131}) EXPECT_EQ(s.view.line(n), blocks) << n;
  EXPECT_EQ(s.view.line(5), "       Press Up/Down cursor keys to");
  EXPECT_EQ(s.view.line(9), "       Use PG-UP / PG-DN for paging");
  EXPECT_EQ(s.view.line(11), std::string(43, ' ')) << "an empty catalogue line";
  // An input line has its label in 28 places, then a backslash and the three-digit item code. A
  // list-only line has a bar between the two, as in the Long-Term line below. The code tells the
  // list which dialog Enter opens.
  EXPECT_EQ(s.view.line(26), "Single                      \\001");
  EXPECT_EQ(s.view.line(41), "Long-Term Capital Gain/Loss \\|011") << "list-only line";
  EXPECT_EQ(s.view.line(43), "Net Ordinary Gain (Loss)    \\012") << "the computed net capital gain is left out";
  EXPECT_EQ(s.view.line(98), std::string(42, '\xCD'));
  EXPECT_EQ(s.view.line(99), "MISC. ITEMS THAT MAY AFFECT TAX LIABILITY:") << "the report's end line is left out";
  EXPECT_EQ(s.view.line(108), "Participant in Pension Plan?\\047");
  EXPECT_EQ(s.view.line(109), std::string(43, ' '));
  EXPECT_EQ(s.view.length, 109);
  EXPECT_EQ(row(23, 39, 67), "Press <ENTER> to select ►Item");
}

TEST_F(ListTest, StartsWithTheBannerAndTheFirstItemsOnTheLowerRows) {
  // With no keys at all, the list loads, draws and stops at its first request for a key, which
  // leaves the opening screen to look at.
  ASSERT_FALSE(browse(""));
  EXPECT_EQ(s.view.first, 4);
  EXPECT_EQ(s.view.last, 15);
  const std::vector<std::string> rows = windowRows();
  EXPECT_EQ(rows[0], cp437ToUtf8(std::string(43, '\xDB')));
  // The first of the 43 columns is the marker's and is blank here, then come the 35 characters of
  // the line and 7 blanks. Block lines differ: they fill the marker column too.
  EXPECT_EQ(rows[1], " " + cp437ToUtf8("       Press Up/Down cursor keys to") + std::string(7, ' '));
  EXPECT_EQ(rows[11], " " + cp437ToUtf8(std::string(42, '\xC4'))) << "the rule under the list's title";
}

TEST_F(ListTest, PointerOnlyBesideAnInputLineOnTheLastRow) {
  // Lines 15-26 in view: "Single" on the pointer row.
  ASSERT_FALSE(browse("<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><Down>"));
  EXPECT_EQ(s.view.last, 26);
  EXPECT_EQ(row(19, 32, 74), listRow("►", "Single", ""));
  // The list-only lines carry their backslash in the 29th place as well.
  console.reset();
  s.view.first = 31;
  s.view.last = 42;
  drawItemList(ui, s.view, s.entries);
  EXPECT_EQ(row(19, 32, 61), "►Short-Term Capital Gain/Loss ");
  EXPECT_EQ(row(18, 32, 32), " ");
}

// Keys pressed from the opening window, the first line expected afterwards, and the tones. The
// last line is not listed, since it must be eleven below the first.
struct MoveCase {
  const char* name;
  const char* keys;
  int first;
  Tones tones;
};

class ListMoveTest : public ListTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ListMoveTest, WindowAfterTheKeys) {
  const MoveCase& c = GetParam();
  ASSERT_FALSE(browse(c.keys));
  EXPECT_EQ(s.view.first, c.first);
  EXPECT_EQ(s.view.last, c.first + 11);
  EXPECT_EQ(console.tones, c.tones);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ListMoveTest,
    ::testing::Values(MoveCase{"Down", "<Down>", 5, {}}, MoveCase{"Up", "<Up>", 3, {}},
                      MoveCase{"SpacePlusMinus", " ++-", 6, {}},
                      MoveCase{"KeypadDigits", "2228", 6, {}},
                      // The list pages by 11, keeping one line in view.
                      MoveCase{"PageDown", "<PgDn>", 15, {}}, MoveCase{"KeypadPageDown", "3", 15, {}},
                      MoveCase{"PageUpPastTheTop", "<PgUp>", 1, {"450 2"}},
                      MoveCase{"KeypadPageUp", "<PgDn><PgDn>9", 15, {}},
                      MoveCase{"Home", "<Home>", 11, {}}, MoveCase{"KeypadHome", "<PgDn><PgDn>7", 11, {}},
                      MoveCase{"End", "<End>", 98, {}}, MoveCase{"KeypadEnd", "1", 98, {}},
                      MoveCase{"UpAtTheTopBeepsEachTime", "<Up><Up><Up><Up><Up>", 1, {"450 2", "450 2"}},
                      MoveCase{"DownPastTheBottom", "<End><PgDn><Down><Down>", 109, {"550 3", "550 3"}},
                      MoveCase{"OtherKeysDoNothing", "x<Left><F1><F2>", 4, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListTest, EndShowsTheLastItemAboveAnEmptyPointerRow) {
  ASSERT_FALSE(browse("<End>"));
  EXPECT_EQ(row(18, 32, 74), listRow(" ", "Participant in Pension Plan?", "N"));
  EXPECT_EQ(row(19, 32, 74), std::string(43, ' '));
}

TEST_F(ListTest, BottomLimitShowsTheEmptyLineAboveTheBlocks) {
  ASSERT_FALSE(browse("<End><PgDn>"));
  EXPECT_EQ(row(8, 32, 74), std::string(43, ' '));
  for (int r = 9; r <= 19; ++r) EXPECT_EQ(row(r, 32, 74), cp437ToUtf8(std::string(43, '\xDB'))) << r;
}

TEST_F(ListTest, EnterOnAListOnlyLineOpensItsDialog) {
  s.entries.filingStatus = kSingle;
  // Lines 30-41 in view: "Long-Term Capital Gain/Loss" on the pointer row.
  s.entries.item(11) = 5;
  // Two pages and four Downs take the first line from 4 to 30 and the last to 41. Enter opens the
  // dialog of item 11, which reads "-250", and the list is drawn again with the new value before
  // the keys run out.
  ASSERT_FALSE(browse("<PgDn><PgDn><Down><Down><Down><Down><Enter>-250<Enter>"));
  EXPECT_EQ(s.entries.item(11), -250);
  EXPECT_EQ(row(19, 32, 74), listRow("►", "Long-Term Capital Gain/Loss", "-250"));
}

TEST_F(ListTest, EnterOnAHeadingOrRuleDoesNothing) {
  // A heading, then a rule, on the pointer row.
  for (const char* keys : {"<Home><Enter>", "<Home><Down><Down><Down><Enter>"}) {
    console.reset();
    ASSERT_FALSE(browse(keys));
    // Row 11 is the fourth row of the window, hence first + 3. Text starts at column 33, after the
    // marker, so column 40 is index 7 of the line. These 23 columns are where the filing status
    // notice would write its heading, so finding list text there shows that no notice opened.
    EXPECT_EQ(row(11, 40, 62), cp437ToUtf8(std::string(s.view.line(s.view.first + 3)).substr(7, 23)))
        << "the list, not a dialog, is shown";
    EXPECT_EQ(s.entries.filingStatus, kNoStatus);
    EXPECT_TRUE(console.tones.empty());
  }
}

TEST_F(ListTest, ComputeHintOnlyOnceAFilingStatusIsChosen) {
  s.style.colourMode = 'Y';
  ASSERT_FALSE(browse(""));
  EXPECT_EQ(row(25, 1, 15), std::string(15, ' '));
  console.reset();
  s.entries.filingStatus = kSingle;
  // Lines 16-27: "Head of Household" on the pointer row.
  ASSERT_FALSE(browse("<Screen><PgDn><Down><Enter><Screen>x"));
  EXPECT_EQ(snapshotRow(0, 25, 1, 15), " F3-COMPUTE TAX");
  EXPECT_EQ(snapshotRow(1, 25, 1, 16), std::string(16, ' ')) << "the hint is removed while the dialog runs";
  EXPECT_EQ(console.snapshots[1].cell(25, 1).attr, 0x17);
  EXPECT_EQ(s.entries.filingStatus, kHeadOfHousehold);
  EXPECT_EQ(row(25, 1, 15), " F3-COMPUTE TAX");
  // The hint is drawn in two attributes: column 2 belongs to the key's name and column 4 to the
  // text after it.
  EXPECT_EQ(console.screen().cell(25, 2).attr, 0x4B);
  EXPECT_EQ(console.screen().cell(25, 4).attr, 0x4E);
  EXPECT_EQ(row(19, 32, 74), listRow("►", "Head of Household", "X"));
}

TEST_F(ListTest, ComputeHintInMonochrome) {
  s.entries.filingStatus = kSingle;
  ASSERT_FALSE(browse(""));
  EXPECT_EQ(row(25, 1, 15), " F3-COMPUTE TAX");
  EXPECT_EQ(console.screen().cell(25, 2).attr, 0x70);
}

TEST_F(ListTest, F3BeforeAFilingStatusShowsTheNoticeAndTheStatusLines) {
  ASSERT_FALSE(browse("<F3><Screen>x"));
  EXPECT_EQ(snapshotRow(0, 13, 45, 61), "MUST FIRST SELECT");
  EXPECT_EQ(s.view.first, 17);
  EXPECT_EQ(row(19, 32, 74), listRow("►", "Married Filing Joint Return", ""));
  EXPECT_EQ(row(17, 33, 50), "Single            ");
}

struct ValueCase {
  const char* name;
  int code;
  const char* text;
};

class ValueColumnTest : public ListTest, public ::testing::WithParamInterface<ValueCase> {
 protected:
  // Several items hold something other than what the list must show, so that reading the wrong
  // source is noticed. Item 4 holds 4700 dollars for a count of 2, item 19 holds 1800 against
  // contributions of 2000, and item 119 is stored as -3000.
  void SetUp() override {
    TaxEntries& e = s.entries;
    e.filingStatus = kHeadOfHousehold;
    e.exemptionCount = 2;
    e.item(4) = 4700;
    e.ageBlindCount = 1;
    e.seIncomeHusband = 1500;
    e.seIncomeWife = 0;
    e.item(6) = 1500;
    e.wagesHusband = 1234567;
    e.item(7) = 1234567;
    e.iraHusband = 2000;
    e.item(19) = 1800;  // the engine's deduction; the list shows the contributions
    e.item(47) = 2;     // set by the Keogh rule
    e.item(119) = -3000;
    e.item(120) = 250;
    e.item(15) = -25000;
  }
};

TEST_P(ValueColumnTest, FourteenCharactersRightAligned) {
  const ValueCase& c = GetParam();
  const std::string text = itemValueText(s.entries, c.code);
  EXPECT_EQ(text.size(), 14u);
  // Starts at the first character that is not a blank, so a case in this table must have some
  // text; an entirely blank column would make substr throw.
  EXPECT_EQ(text.substr(text.find_first_not_of(' ')), c.text);
}

// Two negative amounts are treated differently: the tax withheld, item 119, appears without its
// minus sign, while the loss in item 15 keeps it.
INSTANTIATE_TEST_SUITE_P(
    Codes, ValueColumnTest,
    ::testing::Values(ValueCase{"StatusChosen", 2, "X"}, ValueCase{"ExemptionsAsACount", 4, "2"},
                      ValueCase{"AgeBlind", 5, "Y"}, ValueCase{"SelfEmployment", 6, "1,500"},
                      ValueCase{"Wages", 7, "1,234,567"}, ValueCase{"IraContributions", 19, "2,000"},
                      ValueCase{"PensionByKeogh", 47, "Y"}, ValueCase{"WithheldNegated", 119, "3,000"},
                      ValueCase{"EstimatedPayments", 120, "250"}, ValueCase{"NegativeAmount", 15, "-25,000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListTest, ValueColumnEmptyOrNoForUnchosenAndUnanswered) {
  EXPECT_EQ(itemValueText(s.entries, 1), std::string(14, ' '));
  EXPECT_EQ(itemValueText(s.entries, 5), std::string(13, ' ') + "N");
  // -1 is the stored form of the answer "no" to the pension question. It shows the same "N" as the
  // item does before the question has been asked.
  s.entries.item(47) = -1;
  EXPECT_EQ(itemValueText(s.entries, 47), std::string(13, ' ') + "N");
  EXPECT_EQ(itemValueText(s.entries, 8), std::string(13, ' ') + "0");
}

// The computation rewrites items 19, 47, 119 and 120 in place; the list
// still shows what was typed.
TEST_F(ListTest, ValueColumnAfterAComputationShowsTheEntries) {
  TaxEntries& e = s.entries;
  e.filingStatus = kSingle;
  e.exemptionCount = 2;
  e.item(4) = 4700;
  e.ageBlindAsked = true;
  e.ageBlindCount = 1;
  e.selfEmploymentAsked = true;
  e.seIncomeHusband = e.item(6) = 5000;
  e.wagesHusband = e.item(7) = 60000;
  e.iraHusband = e.item(19) = 2000;
  e.item(21) = 1000;  // a Keogh plan: an active participant, above the phase-out
  e.item(119) = 3000;
  e.item(120) = 500;
  ASSERT_FALSE(browse("<F3>x"));
  // These four checks make sure the computation did rewrite the items. If it had left them alone,
  // the comparison at the end would pass without proving anything.
  ASSERT_EQ(e.item(19), 0) << "the deduction replaced the contribution";
  ASSERT_EQ(e.item(47), 2);
  ASSERT_EQ(e.item(119), -3000);
  ASSERT_EQ(e.item(120), -500);
  const std::pair<int, const char*> shown[] = {{4, "2"},      {5, "Y"},  {6, "5,000"},   {7, "60,000"},
                                               {19, "2,000"}, {47, "Y"}, {119, "3,000"}, {120, "500"}};
  for (const auto& [code, text] : shown) EXPECT_EQ(itemValueText(s.entries, code), padLeft(text, 14)) << code;
}

TEST_F(ListTest, ValueColumnSumsBeyondThirtyTwoBits) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  s.entries.wagesHusband = kMax;
  s.entries.wagesWife = kMax;
  s.entries.item(119) = std::numeric_limits<std::int32_t>::min();
  // Two wages of 2,147,483,647 add up to 4,294,967,294, and the smallest 32-bit amount without its
  // sign is 2,147,483,648. Neither fits 32 signed bits, so the sum and the change of sign must be
  // done in a wider type.
  EXPECT_EQ(itemValueText(s.entries, 7), " 4,294,967,294");
  EXPECT_EQ(itemValueText(s.entries, 119), " 2,147,483,648");
  EXPECT_EQ(groupedAmount(-4294967296LL), "-4,294,967,296");
  EXPECT_EQ(groupedAmount(-2147483649LL), "-2,147,483,649");
  // The middle groups are all zeros and the last is 005; each must keep its three digits.
  EXPECT_EQ(groupedAmount(3000000005LL), "3,000,000,005");
}

TEST(MapBrowseKey, MovesByScanCodeOrKeypadDigit) {
  struct Case {
    KeyText key;
    int move;
  };
  const Case cases[] = {{extendedKey(scan::PgUp), -12}, {"9", -12}, {extendedKey(scan::PgDn), 12}, {"3", 12},
                        {extendedKey(scan::Home), 55},  {"7", 55},  {extendedKey(scan::End), 49},  {"1", 49},
                        {extendedKey(scan::Up), -1},    {"8", -1},  {extendedKey(scan::Down), 1},  {"2", 1},
                        // Keys not in the table leave the pending move alone.
                        {extendedKey(scan::Left), 7},   {"5", 7},   {"I", 7},                      {"H", 7}};
  for (const Case& c : cases) {
    BrowsedView view;
    // 7 is a move that no key in the table sets, so finding it afterwards shows that the key was
    // ignored, not that it set the move to zero.
    view.browseMove = 7;
    mapBrowseKey(view, c.key);
    EXPECT_EQ(view.browseMove, c.move) << static_cast<int>(c.key.back());
  }
}

}  // namespace
}  // namespace taxes
