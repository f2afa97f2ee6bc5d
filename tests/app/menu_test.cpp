// The start screen, the main menu keys, dispatch and the F1 command help.
#include <gtest/gtest.h>

#include "text/cp437.h"
#include "support/headless_run.h"

namespace taxes {
namespace {

// The menu line (1..6) that carries the bar in a screen dump with attributes.
int highlightedLine(const std::string& screen) {
  // A dump is 25 rows of text followed by 25 rows of attribute digits, one line each. Only lines
  // ended by a newline are kept, so a row can be reached by its index from 0.
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1) {
    rows.push_back(screen.substr(start, end - start));
  }
  int found = 0;
  for (int n = 1; n <= 6; ++n) {
    // Menu line n stands on screen row 8 + n and its attributes 25 lines further down: n = 1 reads
    // index 33, the attributes of row 9. at() throws when the dump is too short.
    const std::string& attrs = rows.at(static_cast<std::size_t>(25 + 8 + n - 1));
    // Each cell takes two hexadecimal digits, so offset 12 is column 7. No bar leaves 0; a second
    // bar gives -1, which further ones keep. A test that expects 1..6 therefore also proves that
    // there is just one bar.
    if (attrs.substr(2 * 6, 2) == "70") found = found == 0 ? n : -1;
  }
  return found;
}

// Text row r (1..25) of a screen dump, as UTF-8.
std::string row(const std::string& screen, int r) {
  // Skips r - 1 newlines. An r of 25 + k gives the attribute digits of row k, as the monochrome
  // title test needs.
  std::size_t start = 0;
  for (int i = 1; i < r; ++i) start = screen.find('\n', start) + 1;
  return screen.substr(start, screen.find('\n', start) - start);
}

TEST(StartScreenTest, FourStyles) {
  const struct {
    const char* name;
    bool colour, shaded;
  } styles[] = {{"start_colour_shaded", true, true},
                {"start_colour_plain", true, false},
                {"start_mono_shaded", false, true},
                {"start_mono_plain", false, false}};
  for (const auto& style : styles) {
    StyledDrive drive(style.colour, style.shaded);
    // Compares the whole output of a run without keys, not one screen taken from it.
    expectGolden(style.name, runHeadless("", drive.options));
  }
}

TEST(StartScreenTest, FirstDrawingHighlightsEntr) {
  const std::vector<std::string> screens = screensOf(runHeadless("<Screen>"));
  // One dump is asked for by <Screen> and one is made when the run ends, so there is one screen
  // more than the keys request.
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(highlightedLine(screens[0]), 1);
  EXPECT_EQ(row(screens[0], 24).substr(0, 20), "  Hit <Enter> to inp");
}

struct MenuKeyCase {
  const char* name;
  const char* keys;
  int highlighted;
};

class MenuKeysTest : public testing::TestWithParam<MenuKeyCase> {};

TEST_P(MenuKeysTest, MovesTheBar) {
  const std::string output = runHeadless(GetParam().keys);
  const std::vector<std::string> screens = screensOf(output);
  // These keys hold no <Screen>, so the last screen is the one at the end of the run, after every
  // key has acted.
  EXPECT_EQ(highlightedLine(screens.back()), GetParam().highlighted);
  const std::vector<std::string> events = eventsOf(output);
  EXPECT_EQ(events, std::vector<std::string>{"exit keys"}) << "menu keys make no sound";
}

// The lines are ENTR, ITAX, CTAX, WILL, HELP and MAIN. "hXQ" goes to 5 with h and stays there;
// "mci" passes 6 and 3 and ends on 2. GoogleTest needs the generated names to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeysTest,
    testing::Values(MenuKeyCase{"UpOnEntrWrapsToMain", "<Up>", 6}, MenuKeyCase{"MinusIsUp", "-", 6},
                    MenuKeyCase{"KeypadEightIsUp", "8", 6}, MenuKeyCase{"DownFromMainWraps", "<Up><Down>", 1},
                    MenuKeyCase{"Space", " ", 2}, MenuKeyCase{"Plus", "+", 2}, MenuKeyCase{"KeypadTwo", "2", 2},
                    MenuKeyCase{"SmallLetter", "w", 4}, MenuKeyCase{"SameLetterTwiceStays", "WW", 4},
                    MenuKeyCase{"UnknownLettersIgnored", "hXQ", 5}, MenuKeyCase{"LetterOfHighlightedLine", "E", 1},
                    MenuKeyCase{"OtherKeysIgnored", "c<Esc><F2><Home><PgDn><Tab>{", 3},
                    MenuKeyCase{"LettersFromAnyLine", "mci", 2}),
    [](const auto& info) { return info.param.name; });

struct DispatchCase {
  const char* name;
  const char* keys;
  const char* title;  // on row 7 from column 44, empty when no window
  bool escHint;
};

class DispatchTest : public testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, OpensTheDialogWindow) {
  const DispatchCase& c = GetParam();
  const std::string output = runHeadless(std::string(c.keys) + "<Screen>");
  const std::vector<std::string> events = eventsOf(output);
  // Stops here when there are fewer than two events, because both are indexed next.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "tone 200 1");
  EXPECT_EQ(events[1], "tone 425 1");
  const std::string screen = screensOf(output).front();
  EXPECT_NE(row(screen, 7).find(c.title), std::string::npos) << row(screen, 7);
  // Two truth values are compared, so a hint that appears where none is expected fails as well.
  EXPECT_EQ(row(screen, 25).find("Press <ESC> to exit to Menu") != std::string::npos, c.escHint);
}

INSTANTIATE_TEST_SUITE_P(Commands, DispatchTest,
                         testing::Values(DispatchCase{"Entr", "<Enter>", "  INCOME TAX INPUT ", true},
                                         DispatchCase{"Ctax", "c<Enter>", "INPUT/DIALOG WINDOW", true},
                                         DispatchCase{"Will", "w<Enter>", "INPUT/DIALOG WINDOW", false}),
                         [](const auto& info) { return info.param.name; });

// The parameterized cases are registered as Commands/DispatchTest, so this plain test can use the
// same suite name with another fixture.
TEST(DispatchTest, MainEndsAtOnceAfterTheTones) {
  const std::string output = runHeadless("m<Enter>");
  // "exit main" in place of "exit keys" shows that the program ended by itself and not because the
  // keys ran out.
  EXPECT_EQ(eventsOf(output), (std::vector<std::string>{"tone 200 1", "tone 425 1", "exit main"}));
  const std::string screen = screensOf(output).back();
  EXPECT_EQ(row(screen, 25).find_first_not_of(' '), std::string::npos) << "row 25 cleared";
  EXPECT_EQ(highlightedLine(screen), 6);
}

TEST(CommandHelpTest, CtaxBlockGolden) {
  StyledDrive drive(true, true);
  expectGolden("f1_ctax_colour", runHeadless(goldenKeys("f1_ctax_colour"), drive.options));
}

TEST(CommandHelpTest, EachCommandShowsItsBlock) {
  struct Block {
    const char* heading;  // under the block's empty first line or lines
    int headingRow;
    int row;
    const char* text;  // one line of the block's text and its row
  };
  // Must stay in menu order: entry n - 1 is reached by pressing Down n - 1 times from the first
  // line.
  const Block blocks[] = {
      {"`ENTR' COMMAND", 9, 12, "Select this command to view  list of income"},
      {"`ITAX' COMMAND", 9, 16, "calculations will be displayed..."},
      {"`CTAX' COMMAND", 10, 14, "corporate income taxes on a given amount of"},
      {"`WILL' COMMAND", 9, 17, "first spouse to die (Spouse #1)."},
      {"`HELP' COMMAND", 9, 15, "in this Submenu...."},
      {"`MAIN' COMMAND", 9, 16, "Submenu....."},
  };
  for (int n = 1; n <= 6; ++n) {
    const Block& b = blocks[n - 1];
    SCOPED_TRACE(b.heading);
    std::string keys;
    for (int i = 1; i < n; ++i) keys += "<Down>";
    const std::string screen = screensOf(runHeadless(keys + "<F1><Screen>")).front();
    EXPECT_NE(row(screen, 7).find("    HELP  WINDOW   "), std::string::npos);
    // The window is 43 cells wide between its borders, and both borders are part of the match.
    EXPECT_NE(row(screen, 8).find("\u2502" + std::string(43, ' ') + "\u2502"), std::string::npos)
        << "the block starts with an empty line";
    EXPECT_NE(row(screen, b.headingRow).find("\u2502" + std::string(14, ' ') + b.heading), std::string::npos)
        << row(screen, b.headingRow);
    EXPECT_NE(row(screen, b.row).find("\u2502" + std::string(b.text)), std::string::npos) << row(screen, b.row);
    EXPECT_NE(row(screen, 19).find("    <CONTINUE WHEN READY>    "), std::string::npos);
  }
}

// Each of these keys would act in the menu or could be taken for a command: Enter would sound the
// two tones, Down would move the bar to 4 and m to 6. The bar staying on 3 and the lone exit event
// show that the key was used up by the window.
TEST(CommandHelpTest, AnyKeyClosesWithoutActing) {
  for (const char* key : {"<Enter>", "<Down>", "<Esc>", "m"}) {
    const std::string output = runHeadless(std::string("c<F1>") + key);
    EXPECT_EQ(eventsOf(output), std::vector<std::string>{"exit keys"}) << key;
    const std::string screen = screensOf(output).back();
    EXPECT_EQ(highlightedLine(screen), 3) << key;
    EXPECT_EQ(row(screen, 7).find("HELP  WINDOW"), std::string::npos) << key;
    EXPECT_EQ(row(screen, 25).substr(0, 7), "  F1-HE") << key;
  }
}

TEST(CommandHelpTest, MonochromeTitleIsWhiteOnBlack) {
  const std::string screen = screensOf(runHeadless("<F1><Screen>")).front();
  const std::string attrs = row(screen, 25 + 7);
  std::string whiteOnBlack;
  for (int i = 0; i < 19; ++i) whiteOnBlack += "0F";
  // The title is 19 cells long and starts in column 44, which is digit offset 86.
  EXPECT_EQ(attrs.substr(2 * 43, 2 * 19), whiteOnBlack);
}

}  // namespace
}  // namespace taxes
