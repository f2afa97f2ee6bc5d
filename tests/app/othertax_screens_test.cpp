// CTAX and WILL through the real program on the headless console, and the
// command-line calculators that share their computations.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/calculator_commands.h"
#include "law/law.h"
#include "support/headless_run.h"

namespace taxes {
namespace {

// Rows of a screen dump: 1..25 text, 26..50 attribute digits.
std::string row(const std::string& screen, int r) {
  std::istringstream in(screen);
  std::string line;
  for (int i = 1; i <= r && std::getline(in, line); ++i) {}
  return line;
}

// n glyphs of a text row from a column, as UTF-8.
std::string at(const std::string& screen, int r, int col, int n) {
  // Columns count glyphs, not bytes, because the box edges and shades of a screen take several
  // bytes in UTF-8. A byte offset would drift to the right after the first such glyph of the row.
  const std::string text = row(screen, r);
  std::string out;
  int c = 1;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    // The cast matters where plain char is signed: 0xE2, the first byte of U+2502, would be
    // negative there and pass for a one-byte glyph. As unsigned it gives a length of 3, and the
    // next step lands on the following glyph.
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) len = 4; else if (lead >= 0xE0) len = 3; else if (lead >= 0xC0) len = 2;
    // The window runs from col up to, but not including, col + n. A row that ends earlier gives a
    // shorter string, so a comparison with the full text fails rather than reading past the end.
    if (c >= col && c < col + n) out += text.substr(i, len);
    i += len;
    ++c;
  }
  return out;
}

// The hexadecimal attribute byte of one cell.
std::string attr(const std::string& screen, int r, int col) { return row(screen, 25 + r).substr(static_cast<std::size_t>(2 * (col - 1)), 2); }

// Keeps the tones in the order they sounded and drops other events, such as the closing "exit
// keys". Comparing the whole list therefore also proves that no extra refusal tone was heard.
std::vector<std::string> tonesOf(const std::string& output) {
  std::vector<std::string> tones;
  for (const std::string& e : eventsOf(output))
    if (e.rfind("tone ", 0) == 0) tones.push_back(e);
  return tones;
}

// The two tones of the menu starting a command.
const std::vector<std::string> kDispatch = {"tone 200 1", "tone 425 1"};

// The vector is taken by value, so a case table's own list is not changed. It lets the tables
// state just what sounds after the menu has started the command.
std::vector<std::string> withDispatch(std::vector<std::string> tones) {
  tones.insert(tones.begin(), kDispatch.begin(), kDispatch.end());
  return tones;
}

// A run whose environment file names the state; colour display.
struct StateDrive {
  // Writes the one-line environment file, for example "California","CA","Y", and the program file
  // beside it, then makes the directory drive C of the run. Name and code go between the quotes
  // unescaped, so neither may contain a quote.
  StateDrive(const std::string& name, const std::string& code) {
    dir.write("KVD/TAXDATA.KVD", "\"" + name + "\",\"" + code + "\",\"Y\"\n");
    dir.write("ORBIDEX.EXE", "MZ");
    options.drives = {dir.drive('C')};
  }
  // Held in the same object as the options that name it, and declared before them, so the
  // directory exists before the options are filled and is destroyed after them.
  TempDir dir;
  HeadlessOptions options;
};

// ---- CTAX ----

TEST(CorporateScreenTest, PromptAndResultScreens) {
  StyledDrive drive(true, true);
  const std::string out = runHeadless(goldenKeys("ctax_prompt"), drive.options);
  const std::vector<std::string> screens = screensOf(out);
  ASSERT_EQ(screens.size(), 3u);
  expectGolden("ctax_prompt", screens[0]);
  // The question erased the Esc hint; the result replaces the prompt texts.
  expectGolden("ctax_result", screens[1]);
  // Equal to the menu's two tones alone: neither the amount nor the answer to the question was
  // refused.
  EXPECT_EQ(tonesOf(out), kDispatch);
}

// Under the enacted law the question names its 35% and the tax is taken at it.
TEST(CorporateScreenTest, EnactedLawServiceCorporation) {
  StyledDrive drive(true, true);
  // The law is set on a copy of the drive's options. The drive itself must stay alive during the
  // run, since the copy still names its directory.
  HeadlessOptions enacted = drive.options;
  enacted.law = &kLawEnacted1993;
  const std::vector<std::string> screens =
      screensOf(runHeadless("C<Enter>100000<Enter><Screen>Y<Enter><Screen>", enacted));
  // Two <Screen> keys give three screens, because the run adds the screen it ends with. The other
  // counts in these tests follow the same rule: one more than the <Screen> keys typed.
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(screens[0].find("to flat 35% tax rate?"), std::string::npos) << screens[0];
  // 35% of 100,000 is 35,000; the 34% of the early law would show $34,000, so the amount tells the
  // two laws apart.
  EXPECT_NE(screens[1].find("INCOME TAX IS: $35,000"), std::string::npos) << screens[1];
}

// Must stay an aggregate, as the table fills it with designated initializers, and these have to
// follow the order of the fields.
struct CorporateCase {
  const char* name;
  const char* keys;  // typed after CTAX is started
  const char* result;
  std::vector<std::string> tones;  // after the menu's
};

// gtest finds this overload by argument-dependent lookup and prints the case's name in a failure.
// Without it the struct would be shown as raw bytes.
void PrintTo(const CorporateCase& c, std::ostream* os) { *os << c.name; }

class CorporateScreenCases : public testing::TestWithParam<CorporateCase> {};

TEST_P(CorporateScreenCases, ShowsTax) {
  const CorporateCase& c = GetParam();
  StyledDrive drive(false, false);
  // <Screen> comes after the case's last key, so screens[0] shows the state once the whole input
  // has been handled, including values refused and typed again.
  const std::string out = runHeadless(std::string("C<Enter>") + c.keys + "<Screen>", drive.options);
  const std::vector<std::string> screens = screensOf(out);
  ASSERT_FALSE(screens.empty());
  // Without a question the result directly follows the amount.
  const std::string shown = std::string("INCOME TAX IS: ") + c.result + " ";
  // The blank at the end of `shown` closes the number: an expected "$5" does not match "$50". The
  // text is plain ASCII, so its byte size is also its width in glyphs.
  EXPECT_EQ(at(screens[0], 13, 41, static_cast<int>(shown.size())), shown) << row(screens[0], 13);
  EXPECT_EQ(tonesOf(out), withDispatch(c.tones));
}

// At 50,001 the tax is 15% of 50,000, which is 7,500, plus 25% of one dollar, lost in rounding. At
// 335,000 it is 34% of the whole, 113,900. Zero and negative amounts skip the question, so their
// keys have no answer. In "asked_every_time" the two bare Enters leave the result and start CTAX
// again from the menu, which is why the dispatch tones sound a second time.
const CorporateCase kCorporateCases[] = {
    {.name = "zero_no_question", .keys = "0<Enter>", .result = "$0", .tones = {}},
    {.name = "negative_no_question", .keys = "-500<Enter>", .result = "$0", .tones = {}},
    {.name = "not_a_number_asked_again", .keys = "ABC<Enter>1,000<Enter>N<Enter>", .result = "$150", .tones = {"tone 400 5"}},
    {.name = "half_rounds_to_even", .keys = "12.5<Enter>N<Enter>", .result = "$2", .tones = {}},
    {.name = "bracket", .keys = "50001<Enter>N<Enter>", .result = "$7,500", .tones = {}},
    {.name = "flat_34", .keys = "335000<Enter>N<Enter>", .result = "$113,900", .tones = {}},
    {.name = "personal_service", .keys = "10000<Enter>Y<Enter>", .result = "$3,400", .tones = {}},
    // 1E12 fits the 8-character field but not a 32-bit amount: refused, read again.
    {.name = "too_large_refused", .keys = "1E12<Enter>30<Enter>N<Enter>", .result = "$5", .tones = {"tone 400 5"}},
    {.name = "question_needs_y_or_n", .keys = "30<Enter><Esc>X<Enter>N<Enter>", .result = "$5", .tones = {"tone 450 2", "tone 450 2"}},
    // An earlier Y does not decide a later amount: the question is asked again.
    {.name = "asked_every_time", .keys = "10000<Enter>Y<Enter><Enter><Enter>10000<Enter>N<Enter>", .result = "$1,500",
     .tones = {"tone 200 1", "tone 425 1"}},
};

// The lambda makes each case's name part of its test name. gtest accepts letters, digits and
// underscores there and refuses duplicates, so a new case needs a name of that form not yet used
// in its table.
INSTANTIATE_TEST_SUITE_P(Table, CorporateScreenCases, testing::ValuesIn(kCorporateCases),
                         [](const testing::TestParamInfo<CorporateCase>& info) { return std::string(info.param.name); });

TEST(CorporateScreenTest, EscReturnsToMenu) {
  StyledDrive drive(true, false);
  const std::string out = runHeadless("C<Enter><Esc><Screen>", drive.options);
  const std::vector<std::string> screens = screensOf(out);
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(row(screens[0], 7).find("INPUT/DIALOG WINDOW"), std::string::npos);
  EXPECT_EQ(row(screens[0], 11).find("ENTER CORP'S"), std::string::npos);
  EXPECT_NE(row(screens[0], 11).find("CTAX"), std::string::npos);  // still highlighted
  // An attribute takes two digits, so column 7 starts at offset 12 of its row. 70 is black on
  // light grey, the menu's highlight: after Esc the bar is still on CTAX.
  EXPECT_EQ(attr(screens[0], 11, 7), "70");
}

// ---- WILL ----

// Keys from the menu to the first amount of the two-spouse way, with the
// note key when a state is known.
std::string toBothSpouses(bool stateKnown) { return std::string("W<Enter>Y<Enter>") + (stateKnown ? "<Enter>" : "") + "<Enter><Enter>"; }

// The answers must come in the order the dialogs ask: both estates, both years of death, then the
// growth rate. They are strings so that a test can type what a number would hide, such as "9E9" or
// a value to be refused.
std::string planKeys(const std::string& s1, const std::string& s2, const std::string& y1, const std::string& y2, const std::string& growth) {
  return s1 + "<Enter>" + s2 + "<Enter>" + y1 + "<Enter>" + y2 + "<Enter>" + growth + "<Enter>";
}

TEST(EstatePlannerTest, CommunityPropertyNote) {
  struct Case {
    std::string name, code, line;
  };
  // Whole two-letter codes only: neither an empty code nor one letter of a
  // listed code is a community property state. Wisconsin's marital property
  // is community property.
  for (const Case& c : {Case{"California", "CA", "California is a"}, Case{"Nevada", "NV", "Nevada is a"},
                        Case{"Wisconsin", "WI", "Wisconsin is a"},
                        Case{"Ohio", "OH", "Ohio is not a"}, Case{"Nowhere", "", "Nowhere is not a"},
                        Case{"Aland", "A", "Aland is not a"}, Case{"Zed", "Z", "Zed is not a"},
                        Case{"Split", "Z C", "Split is not a"}}) {
    // A new drive for each state, since name and code are read from its environment file. A code
    // such as "Z C" is there to catch a lookup that searches a joined list of codes for a
    // substring.
    StateDrive drive(c.name, c.code);
    const std::vector<std::string> screens = screensOf(runHeadless(goldenKeys("will_note"), drive.options));
    ASSERT_FALSE(screens.empty());
    EXPECT_NE(row(screens[0], 10).find("NOTE for your information:"), std::string::npos) << c.code;
    EXPECT_NE(row(screens[0], 13).find(c.line + "  "), std::string::npos) << row(screens[0], 13);
    EXPECT_NE(row(screens[0], 14).find("community property state."), std::string::npos);
    // The golden screen contains the state's name, so it can be compared for one state alone; the
    // other states are checked by the rows above.
    if (c.code == "CA") expectGolden("will_note", screens[0]);
  }
}

TEST(EstatePlannerTest, NoNoteWithoutState) {
  // An empty drive has no environment file and so no state. The first explanation page then
  // follows the Y at once, without the extra Enter that dismisses the note.
  TempDir empty;
  HeadlessOptions options;
  options.drives = {empty.drive('C')};
  const std::vector<std::string> screens = screensOf(runHeadless("W<Enter>Y<Enter><Screen>", options));
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(row(screens[0], 10).find("NOTE"), std::string::npos);
  EXPECT_NE(row(screens[0], 9).find("You  will next  be  asked to  enter the net"), std::string::npos);
}

TEST(EstatePlannerTest, ExplanationPages) {
  StyledDrive drive(false, false);
  // The third <Enter> dismisses the note about the state; the later ones turn the pages. The last
  // screen dumped by a key is already the first amount dialog.
  const std::vector<std::string> screens = screensOf(runHeadless("W<Enter>Y<Enter><Enter><Screen><Enter><Screen><Enter><Screen>", drive.options));
  ASSERT_EQ(screens.size(), 4u);
  // Twelve lines a page from row 8, the first one empty.
  const struct {
    // Pages count from 0, as they index the screens, while rows count from 1, as `row` expects.
    int page, r;
    const char* text;
  } lines[] = {
      {0, 9, "You  will next  be  asked to  enter the net"},
      {0, 18, "Spouse 2's death."},
      {0, 19, "       < PRESS ANY KEY TO CONTINUE >"},
      {1, 9, "Note that  the following  calculations  are"},
      {1, 15, "(*But the  trust scenario  assumes that all"},
      {1, 19, "       < PRESS ANY KEY TO CONTINUE >"},
  };
  for (const auto& l : lines) {
    // Searching for the box edge together with the text also fixes the column: the text must begin
    // right beside the border. Twelve lines from row 8 end at row 19, where the key prompt stands.
    EXPECT_NE(row(screens[l.page], l.r).find("\u2502" + std::string(l.text)), std::string::npos)
        << "page " << l.page + 1 << ": " << row(screens[l.page], l.r);
    EXPECT_NE(row(screens[l.page], 8).find("\u2502" + std::string(43, ' ') + "\u2502"), std::string::npos);
  }
  // After the pages: the amount dialog for Spouse #1 with its label line.
  EXPECT_NE(row(screens[2], 10).find("Value of estate of Spouse #1"), std::string::npos) << row(screens[2], 10);
  EXPECT_NE(row(screens[2], 16).find("Spouse # 1 as of year 1993)"), std::string::npos);
}

TEST(EstatePlannerTest, ScenarioPages) {
  // Both displays get the same keys. The golden files differ by mode, while the rows, the
  // highlight and the tones checked below must agree.
  for (const bool colour : {true, false}) {
    StyledDrive drive(colour, colour);
    // Both spouses, 1,000,000 each, deaths in 1995 and 2000, growth 6%.
    const std::string out = runHeadless(goldenKeys("will_scenarios"), drive.options);
    const std::vector<std::string> screens = screensOf(out);
    ASSERT_EQ(screens.size(), 4u);
    const std::string mode = colour ? "colour" : "mono";
    expectGolden("will_scenario1_" + mode, screens[0]);
    expectGolden("will_scenario2_" + mode, screens[1]);
    // The full redraw returns to the menu with WILL still highlighted.
    EXPECT_NE(row(screens[2], 12).find("WILL Estate plan"), std::string::npos);
    EXPECT_EQ(attr(screens[2], 12, 7), "70");
    EXPECT_EQ(tonesOf(out), kDispatch);
  }
}

// Esc in an amount of the planner keeps the value shown and goes on: the
// second run with Esc for both estates and the growth rate shows the plan of
// the first.
TEST(EstatePlannerTest, EscKeepsTheShownValue) {
  // The second run types both years again because Esc is refused in a year question. It also needs
  // no Y, note or pages: after a run for both spouses, WILL opens at the first amount.
  StyledDrive drive(false, false);
  const std::string out = runHeadless(toBothSpouses(true) + planKeys("1000000", "750000", "1995", "2000", "6") +
                                          "<Screen><Enter><Enter>W<Enter><Esc><Esc>1995<Enter>2000<Enter><Esc><Screen>",
                                      drive.options);
  const std::vector<std::string> screens = screensOf(out);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(row(screens[0], 2).find("FIRST SCENARIO"), std::string::npos);
  // Compares the whole dump, text and attributes, so one kept value that differed would show in
  // the plan's figures.
  EXPECT_EQ(screens[1], screens[0]);
  EXPECT_EQ(tonesOf(out), withDispatch({"tone 200 1", "tone 425 1"}));
}

struct ScenarioCase {
  const char* name;
  std::string plan;  // the five answers
  // Counted from 1 like the pages a user sees; the test subtracts one to index the screens.
  int page;          // 1 or 2
  int r;
  std::string text;
};

void PrintTo(const ScenarioCase& c, std::ostream* os) { *os << c.name; }

class ScenarioRows : public testing::TestWithParam<ScenarioCase> {};

TEST_P(ScenarioRows, Shows) {
  const ScenarioCase& c = GetParam();
  StyledDrive drive(true, false);
  // One key sequence serves every case: a dump of the first scenario, Enter, then a dump of the
  // second. A plan whose answers were refused would leave other screens at these places.
  const std::vector<std::string> screens = screensOf(runHeadless(toBothSpouses(true) + c.plan + "<Screen><Enter><Screen>", drive.options));
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(row(screens[static_cast<std::size_t>(c.page - 1)], c.r).find(c.text), std::string::npos)
      << row(screens[static_cast<std::size_t>(c.page - 1)], c.r);
}

// Copied into the table below while that table is being initialised, so it must be defined above
// it; within one file, such objects are initialised in order of definition.
const std::string kBlankInner = "\u2551" + std::string(62, ' ') + "\u2551";

// Values grow from 1993. For "decrease_estate" 3,000,000 shrinks by 10% twice to 2,430,000 in
// 1995; less the 600,000 trust that is 1,830,000, and three more years leave 1,334,070. The trust
// takes at most 600,000, or the first estate if smaller: with 400,000 and 500,000 it holds 400,000
// and the remaining 500,000 is untaxed, so the saving is the full 114,000. For "lowest_growth" two
// years at -99% turn 2,000,000 into 20,000 and then 200.
const ScenarioCase kScenarioRows[] = {
    {.name = "decrease", .plan = planKeys("2000000", "1000000", "1995", "1998", "-10"), .page = 1, .r = 9, .text = "decrease by death in 1998 "},
    {.name = "decrease_estate", .plan = planKeys("2000000", "1000000", "1995", "1998", "-10"), .page = 2, .r = 12, .text = "$1,334,070"},
    {.name = "no_growth_have_grown", .plan = planKeys("1500000", "700000", "1993", "2010", "0"), .page = 2, .r = 9, .text = "have grown by death in 2010\u2551"},
    {.name = "deaths_1993_survivor", .plan = planKeys("1000000", "500000", "1993", "1993", "6"), .page = 1, .r = 14, .text = "of:  $1,500,000."},
    {.name = "deaths_1993_trust", .plan = planKeys("1000000", "500000", "1993", "1993", "6"), .page = 2, .r = 17, .text = "trust, of: $600,000.)"},
    {.name = "deaths_1993_after_trust", .plan = planKeys("1000000", "500000", "1993", "1993", "6"), .page = 2, .r = 7, .text = "Assets of $900,000 that"},
    {.name = "deaths_1993_saving", .plan = planKeys("1000000", "500000", "1993", "1993", "6"), .page = 2, .r = 24, .text = " an estate tax savings of $249,000."},
    {.name = "spouse1_small_trust", .plan = planKeys("400000", "500000", "1993", "1993", "6"), .page = 2, .r = 17, .text = "trust, of: $400,000.)"},
    {.name = "spouse1_small_tax2", .plan = planKeys("400000", "500000", "1993", "1993", "6"), .page = 2, .r = 21, .text = "scenario is $0 "},
    {.name = "spouse1_small_saving", .plan = planKeys("400000", "500000", "1993", "1993", "6"), .page = 2, .r = 24, .text = "savings of $114,000."},
    // Both estates untaxed: no saving lines, the box keeps its fourth row blank.
    {.name = "no_tax_row23_blank", .plan = planKeys("300000", "200000", "1993", "1993", "6"), .page = 2, .r = 23, .text = kBlankInner},
    {.name = "no_tax_row24_blank", .plan = planKeys("300000", "200000", "1993", "1993", "6"), .page = 2, .r = 24, .text = kBlankInner},
    {.name = "no_tax_lower_edge", .plan = planKeys("300000", "200000", "1993", "1993", "6"), .page = 2, .r = 25, .text = "\u2559"},
    {.name = "lowest_growth", .plan = planKeys("1000000", "1000000", "1994", "1995", "-99"), .page = 1, .r = 12, .text = "$200 "},
};

INSTANTIATE_TEST_SUITE_P(Table, ScenarioRows, testing::ValuesIn(kScenarioRows),
                         [](const testing::TestParamInfo<ScenarioCase>& info) { return std::string(info.param.name); });

TEST(EstatePlannerTest, YearQuestionsRefuseAndRound) {
  StyledDrive drive(false, false);
  // The first question refuses 1992 as too early, 2016 as too late, and Esc, then takes 1995. That
  // answer becomes the lower bound of the second question, so 1994 is refused there although the
  // first would take it. 2015.4 is refused before rounding could bring it down to 2015.
  const std::string years = "1992<Enter>2016<Enter><Esc>1995<Enter><Screen>1994<Enter>2015.4<Enter>1995.5<Enter>";
  const std::string out = runHeadless(toBothSpouses(true) + "1000000<Enter>1000000<Enter>" + years + "6<Enter><Screen>", drive.options);
  const std::vector<std::string> screens = screensOf(out);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(row(screens[0], 12).find("in which second spouse will"), std::string::npos);
  EXPECT_NE(row(screens[0], 13).find("die -- 1995 through 2015"), std::string::npos) << row(screens[0], 13);
  // 1995.5 lies within the bounds and rounds to the even 1996.
  EXPECT_NE(row(screens[1], 9).find("have grown by death in 1996\u2551"), std::string::npos) << row(screens[1], 9);
  // One tone for each refusal, in the order typed: 450 for a year below the range and for Esc, 500
  // for a year above it.
  EXPECT_EQ(tonesOf(out), withDispatch({"tone 450 4", "tone 500 3", "tone 450 4", "tone 450 4", "tone 500 3"}));
}

TEST(EstatePlannerTest, GrowthAboveFifteenRefused) {
  StyledDrive drive(false, false);
  // The second estate is 0 and the first death falls in 1993, so the figure checked is 1,000,000
  // grown by a single year.
  const std::string out = runHeadless(toBothSpouses(true) + planKeys("1000000", "0", "1993", "1994", "16") + "<Screen>15<Enter><Screen>", drive.options);
  const std::vector<std::string> screens = screensOf(out);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(row(screens[0], 10).find("Growth rate in estate assets"), std::string::npos);
  // The refused 16 stays in the dialog as its current value until 15 replaces it.
  EXPECT_NE(row(screens[0], 11).find("CURRENT VALUE:   16 "), std::string::npos) << row(screens[0], 11);
  // Grown by 15% for one year: 1,150,000 (the factor lies just below 1.15).
  EXPECT_NE(row(screens[1], 12).find("$1,150,000"), std::string::npos) << row(screens[1], 12);
  EXPECT_EQ(tonesOf(out), withDispatch({"tone 500 2"}));
}

// A number too large for the amount dialog reopens the 3-character growth
// field at full width, where a rate far below -99 could be typed: it is
// refused like one above 15.
TEST(EstatePlannerTest, GrowthBelowTheFieldsRangeRefused) {
  StyledDrive drive(false, false);
  // Two different checks refuse here. 9E9 does not fit 32 bits and is turned down by the amount
  // dialog; -2E9 does fit, since the lowest value is -2,147,483,648, and is turned down by the
  // growth range. The tones below tell them apart.
  const std::string out = runHeadless(toBothSpouses(true) + planKeys("1000000", "0", "1993", "1994", "9E9") +
                                          "-2E9<Enter><Screen>15<Enter><Screen>",
                                      drive.options);
  const std::vector<std::string> screens = screensOf(out);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(row(screens[0], 10).find("Growth rate in estate assets"), std::string::npos) << row(screens[0], 10);
  EXPECT_NE(row(screens[1], 12).find("$1,150,000"), std::string::npos) << row(screens[1], 12);
  EXPECT_EQ(tonesOf(out), withDispatch({"tone 400 5", "tone 500 2"}));
}

TEST(EstatePlannerTest, SingleEstateThenBothSpousesShareTheValue) {
  StyledDrive drive(false, false);
  // One estate of 1,000,000, then WILL again for both spouses.
  const std::string out = runHeadless(goldenKeys("will_single"), drive.options);
  const std::vector<std::string> screens = screensOf(out);
  ASSERT_EQ(screens.size(), 6u);
  EXPECT_NE(row(screens[0], 11).find("Do you want to do estate tax"), std::string::npos);
  EXPECT_NE(row(screens[1], 10).find("Amount of the taxable estate"), std::string::npos);
  expectGolden("will_single", screens[2]);
  // The single estate leaves through clearRightArea back to the menu.
  EXPECT_EQ(row(screens[3], 7).find("INPUT/DIALOG WINDOW"), std::string::npos);
  EXPECT_NE(row(screens[4], 10).find("Value of estate of Spouse #1"), std::string::npos);
  // The amount typed for the single estate appears as the first spouse's current value: both ways
  // of the planner share it.
  EXPECT_NE(row(screens[4], 11).find("CURRENT VALUE:   1000000 "), std::string::npos) << row(screens[4], 11);
}

TEST(EstatePlannerTest, BothSpousesIsFinalForTheRun) {
  StyledDrive drive(false, false);
  const std::string first = toBothSpouses(true) + "1000000<Enter>500000<Enter>1993<Enter>1993<Enter><Screen>12<Enter><Enter><Enter>";
  // Starts with a bare Enter because the menu comes back with WILL highlighted. The dumps stand
  // before each new answer, so they show the values left from the first run.
  const std::string again = "<Enter><Screen>700000<Enter><Screen>500000<Enter>1993<Enter>1993<Enter><Screen>";
  const std::vector<std::string> screens = screensOf(runHeadless(first + again, drive.options));
  ASSERT_EQ(screens.size(), 5u);
  // Choosing both spouses set the growth rate to 6.
  EXPECT_NE(row(screens[0], 11).find("CURRENT VALUE:   6 "), std::string::npos) << row(screens[0], 11);
  // The next WILL: no question, no note, no pages; the typed values are current.
  EXPECT_NE(row(screens[1], 10).find("Value of estate of Spouse #1"), std::string::npos);
  EXPECT_NE(row(screens[1], 11).find("CURRENT VALUE:   1000000 "), std::string::npos);
  EXPECT_NE(row(screens[2], 11).find("CURRENT VALUE:   500000 "), std::string::npos);
  EXPECT_NE(row(screens[3], 11).find("CURRENT VALUE:   12 "), std::string::npos) << row(screens[3], 11);
}

TEST(EstatePlannerTest, EstatesGrowingBeyond32BitsAreRefused) {
  StyledDrive drive(false, false);
  // Each estate fits 32 bits, but together they make 4,000,000,000. With no growth and both deaths
  // in 1993, the sum alone goes over the limit.
  const std::string out = runHeadless(toBothSpouses(true) + planKeys("2E9", "2E9", "1993", "1993", "0") + "<Screen><Enter><Screen>", drive.options);
  const std::vector<std::string> screens = screensOf(out);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_NE(row(screens[0], 12).find("COMPUTE (OVER $2,147,483,647)"), std::string::npos) << row(screens[0], 12);
  // Then the values are asked again, the typed ones kept.
  EXPECT_NE(row(screens[1], 11).find("CURRENT VALUE:   2000000000 "), std::string::npos) << row(screens[1], 11);
  EXPECT_EQ(tonesOf(out), withDispatch({"tone 400 5"}));
}

// ---- Command-line calculators ----

struct CommandResult {
  int status = 0;
  std::string out;
  std::string error;
};

// Parses the arguments in this process as the program would and returns what was printed and how
// it ended, so the tests need no separate program run.
CommandResult runCalculator(std::vector<std::string> args) {
  CLI::App app{"taxes"};
  // Neither success nor refusal: a command line that parses without running a calculator stays at
  // -1 and fails both kinds of test. The commands write their status here, so it is read after
  // parse.
  int status = -1;
  // The law in force when --law is absent; the option has to be able to replace it before a
  // calculator computes.
  const Law* law = &kLawEarly1993;
  addCalculatorCommands(app, status, law);
  args.insert(args.begin(), "taxes");
  // These pointers lead into the strings of args, so the program name has to be inserted first and
  // args must not change afterwards: an insertion moves the strings and would leave the pointers
  // dangling.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream captured;
  // The results are read from standard output, so its buffer is swapped for the duration of the
  // parse.
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  CommandResult result;
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
    result.status = status;
  } catch (const CLI::ParseError& e) {
    // 2 is set here and marks a refused command line; the message comes from the parser's
    // exception, not from printed text.
    result.status = 2;
    result.error = e.what();
  }
  // Must happen before `captured` is destroyed at the end of the function, or std::cout would keep
  // writing into a dead buffer.
  std::cout.rdbuf(saved);
  result.out = captured.str();
  return result;
}

struct AcceptedCase {
  const char* name;
  std::vector<std::string> args;
  std::string out;
};

struct RefusedCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // how the message starts: it names the argument
};

void PrintTo(const AcceptedCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class CalculatorAccepts : public testing::TestWithParam<AcceptedCase> {};
class CalculatorRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(CalculatorAccepts, PrintsPlainIntegers) {
  const CommandResult r = runCalculator(GetParam().args);
  EXPECT_EQ(r.status, 0) << r.error;
  // Compares the whole output, so an extra line, a dollar sign or a grouping comma fails the case.
  EXPECT_EQ(r.out, GetParam().out);
}

TEST_P(CalculatorRefuses, NamesTheArgument) {
  const CommandResult r = runCalculator(GetParam().args);
  EXPECT_EQ(r.status, 2);
  // Tests the start of the message alone: the argument's name must come first, while the
  // explanation after it may be reworded.
  EXPECT_EQ(r.error.rfind(GetParam().message, 0), 0u) << r.error;
  EXPECT_EQ(r.out, "");
}

// Leaves --growth out, so a plan made from this alone runs at the default rate, 6%.
std::vector<std::string> planArgs(const char* s1, const char* s2, const char* y1, const char* y2) {
  return {"estate-plan", "--spouse1", s1, "--spouse2", s2, "--first-death", y1, "--second-death", y2};
}

std::vector<std::string> withGrowth(std::vector<std::string> args, const char* growth) {
  args.insert(args.end(), {"--growth", growth});
  return args;
}

// For "plan_default_growth" 2,000,000 at 6% is 2,247,200 after two years. Five more years make
// 3,007,260 without the trust, and 2,204,325 when 600,000 is first set aside; the saving is
// 1,086,630 - 688,119 = 398,511. In "plan_no_saving" both deaths fall in 1993, so even -99%
// changes nothing.
const AcceptedCase kAccepted[] = {
    {.name = "corporate", .args = {"corporate", "30"}, .out = "5\n"},
    {.name = "corporate_rounds_like_dialog", .args = {"corporate", "12.5"}, .out = "2\n"},
    {.name = "corporate_negative", .args = {"corporate", "-5000"}, .out = "0\n"},
    {.name = "corporate_no_grouping", .args = {"corporate", "1000000"}, .out = "340000\n"},
    {.name = "corporate_service", .args = {"corporate", "10000", "--personal-service"}, .out = "3400\n"},
    {.name = "estate_default_1993", .args = {"estate", "3000000"}, .out = "1083000\n"},
    {.name = "estate_1992", .args = {"estate", "3000000", "--year", "1992"}, .out = "1098000\n"},
    {.name = "estate_exempt", .args = {"estate", "600000"}, .out = "0\n"},
    {.name = "plan_default_growth", .args = planArgs("1000000", "1000000", "1995", "2000"),
     .out = "survivor_assets 2247200\ntrust_amount 600000\nestate1 3007260\nestate2 2204325\ntax1 1086630\ntax2 688119\nsavings 398511\n"},
    {.name = "plan_no_saving", .args = withGrowth(planArgs("300000", "200000", "1993", "1993"), "-99"),
     .out = "survivor_assets 500000\ntrust_amount 300000\nestate1 500000\nestate2 200000\ntax1 0\ntax2 0\nsavings 0\n"},
    // The highest growth rate is taken: a year at 15% for the survivor's assets.
    {.name = "plan_highest_growth", .args = withGrowth(planArgs("300000", "200000", "1993", "1994"), "15"),
     .out = "survivor_assets 500000\ntrust_amount 300000\nestate1 575000\nestate2 230000\ntax1 0\ntax2 0\nsavings 0\n"},
    // 3,400,000 + 35% of 10,000,000, then 38% from 15,000,000: 35% of the whole from 18,333,333.
    {.name = "corporate_enacted", .args = {"corporate", "20000000", "--law", "enacted"}, .out = "7000000\n"},
    {.name = "corporate_enacted_early_named", .args = {"corporate", "20000000", "--law", "early-1993"}, .out = "6800000\n"},
    {.name = "corporate_service_enacted", .args = {"corporate", "10000", "--personal-service", "--law", "enacted"}, .out = "3500\n"},
    // The 55% bracket stays after 1992: 1,290,800 + 55% of 500,000 - 192,800.
    {.name = "estate_enacted", .args = {"estate", "3500000", "--law", "enacted"}, .out = "1373000\n"},
    // estate1 3,007,260 in the 55% bracket: 1,290,800 + 3,993 - 192,800.
    {.name = "plan_enacted", .args = {"estate-plan", "--spouse1", "1000000", "--spouse2", "1000000", "--first-death", "1995",
                                      "--second-death", "2000", "--law", "enacted"},
     .out = "survivor_assets 2247200\ntrust_amount 600000\nestate1 3007260\nestate2 2204325\ntax1 1101993\ntax2 688119\nsavings 413874\n"},
};

// The limits are those of the screens: growth from -99 to 15, years from 1993 to 2015, the second
// death not before the first. A negative estate is refused, although a negative corporate income
// is taken and gives 0. When the estates together grow too large, no single option is at fault, so
// the message names all three.
const RefusedCase kRefused[] = {
    {.name = "corporate_too_large", .args = {"corporate", "1E12"}, .message = "AMOUNT: "},
    {.name = "corporate_not_number", .args = {"corporate", "12abc"}, .message = "AMOUNT: "},
    {.name = "corporate_missing", .args = {"corporate"}, .message = "AMOUNT is required"},
    {.name = "estate_negative", .args = {"estate", "-1"}, .message = "AMOUNT: "},
    {.name = "estate_bad_year", .args = {"estate", "1000000", "--year", "soon"}, .message = "--year: "},
    {.name = "plan_growth_16", .args = withGrowth(planArgs("1", "1", "1993", "1993"), "16"), .message = "--growth: "},
    {.name = "plan_growth_minus_100", .args = withGrowth(planArgs("1", "1", "1993", "1993"), "-100"), .message = "--growth: "},
    {.name = "plan_year_1992", .args = planArgs("1", "1", "1992", "1993"), .message = "--first-death: "},
    {.name = "plan_year_2016", .args = planArgs("1", "1", "1993", "2016"), .message = "--second-death: "},
    {.name = "plan_second_before_first", .args = planArgs("1", "1", "1995", "1994"), .message = "--second-death: "},
    {.name = "plan_negative_value", .args = planArgs("-1", "1", "1993", "1993"), .message = "--spouse1: "},
    {.name = "plan_missing_value", .args = {"estate-plan", "--spouse1", "1", "--first-death", "1993", "--second-death", "1993"},
     .message = "--spouse2 is required"},
    {.name = "corporate_unknown_law", .args = {"corporate", "1000", "--law", "1994"}, .message = "--law: "},
    {.name = "plan_grows_too_large", .args = planArgs("2E9", "2E9", "1993", "1993"), .message = "--spouse1/--spouse2/--growth: "},
};

INSTANTIATE_TEST_SUITE_P(Table, CalculatorAccepts, testing::ValuesIn(kAccepted),
                         [](const testing::TestParamInfo<AcceptedCase>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Table, CalculatorRefuses, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace taxes
