// The numeric keypad on the real program in a tmux pane, under each terminal
// type a user is likely to have: every keypad key must act as the DOS keypad
// with Num Lock on, whether the terminal sends the keypad's application
// sequences or its digits: a field types the character, the menu and the
// lists move on the digits. The effect is checked against the screen the
// same program shows headless after the DOS key itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"
#include "support/shell_run.h"
#include "support/tmux_pane.h"

namespace taxes {
namespace {

// Where a key is tried: what brings the program there (tmux key names, one
// step at a time, each with the text that shows it is done) and the same as a
// key script.
struct Context {
  std::vector<std::pair<const char*, const char*>> steps;
  const char* script;
  const char* before;  // keys typed before the keypad key (tmux names, key script)
  const char* beforeScript;
  const char* after;
  const char* afterScript;
};

const Context kMenu{{{"", "Hit <Enter> to input or modify data"}}, "", "", "", "", ""};
// The item list a page down, so that every move shows.
const Context kList{{{"", "Hit <Enter> to input or modify data"}, {"E Enter", "Press <ENTER> to select"}, {"PgDn", "\u25baSingle"}},
                    "E<Enter><PgDn>", "", "", "", ""};
// The CTAX amount field, between two typed digits.
const Context kField{{{"", "Hit <Enter> to input or modify data"}, {"C Enter", "ENTER CORP'S TAXABLE INCOME:"}},
                     "C<Enter>", "1", "1", "2", "2"};

struct KeypadCase {
  const char* key;  // tmux's name
  const Context* context;
  const char* dosKey;  // the DOS keypad's key with Num Lock on, as a key script
};

const KeypadCase kKeys[] = {
    {"KP0", &kField, "0"}, {"KP1", &kList, "1"}, {"KP2", &kMenu, "2"},  {"KP3", &kList, "3"},
    {"KP4", &kField, "4"}, {"KP5", &kField, "5"}, {"KP6", &kField, "6"}, {"KP7", &kList, "7"},
    {"KP8", &kMenu, "8"},  {"KP9", &kList, "9"},  {"KP.", &kField, "."}, {"KPEnter", &kMenu, "<Enter>"},
    {"KP+", &kMenu, "+"},  {"KP-", &kMenu, "-"},  {"KP*", &kField, "*"}, {"KP/", &kField, "/"},
};

// The linux console's description has no string for application mode, so
// there the keypad sends its digits; the others switch it on.
const char* const kTypes[] = {"xterm", "xterm-256color", "screen", "tmux-256color", "linux", "vt100"};

struct Case {
  const char* type;
  KeypadCase key;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.type << " " << c.key.key; }

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const char* type : kTypes)
    for (const KeypadCase& key : kKeys) cases.push_back({type, key});
  return cases;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  std::string key = info.param.key.key;
  for (char& c : key) {
    if (c == '.') c = 'D';
    if (c == '+') c = 'P';
    if (c == '-') c = 'M';
    if (c == '*') c = 'T';
    if (c == '/') c = 'S';
  }
  std::string name = std::string(info.param.type) + "_" + key;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// The rows as a pane capture shows them: trailing blanks and empty rows at
// the end dropped.
std::string trimmed(const std::string& screen) {
  std::istringstream in(screen);
  std::vector<std::string> rows;
  for (std::string row; std::getline(in, row);) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

// The screen the program shows headless after the script.
std::string headlessScreen(const std::string& script) {
  StyledDrive drive(true, true);
  drive.options.attrs = false;
  const std::vector<std::string> screens = screensOf(runHeadless(script, drive.options));
  if (screens.empty()) return {};
  return trimmed(screens.back());
}

class Keypad : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    if (std::getenv("TAXES_BINARY") == nullptr) GTEST_FAIL() << "TAXES_BINARY names the program (ctest sets it)";
    if (shellOutput("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed: the keypad tests need it";
    if (!hasTerminfo(GetParam().type)) GTEST_SKIP() << "no terminfo entry for " << GetParam().type;
  }
};

TEST_P(Keypad, ActsAsTheDosKey) {
  const Case& c = GetParam();
  const Context& context = *c.key.context;
  const char* dosKey = c.key.dosKey;
  const std::string expected =
      headlessScreen(std::string(context.script) + context.beforeScript + dosKey + context.afterScript);
  const std::string unmoved = headlessScreen(std::string(context.script) + context.beforeScript + context.afterScript);

  Pane pane;
  pane.start(std::string("TERM=") + c.type);
  for (const auto& [keys, marker] : context.steps) {
    if (*keys != '\0') pane.keys(keys);
    const std::string shown = pane.waitForSettled(marker);
    ASSERT_NE(shown.find(marker), std::string::npos) << "after " << keys << "\n" << shown;
  }
  std::string keys = context.before;
  keys += std::string(keys.empty() ? "" : " ") + c.key.key;
  if (*context.after != '\0') keys += std::string(" ") + context.after;
  pane.keys(keys);
  const std::string shown = pane.waitUntil([&](const std::string& text) { return trimmed(text) == expected; }, std::chrono::seconds(10));
  EXPECT_TRUE(trimmed(shown) == expected) << "the pane after " << c.key.key << " is not the screen after " << dosKey
                                          << ":\n" << shown << "expected:\n" << expected;
  EXPECT_NE(expected, unmoved) << "the key shows no effect here: the case proves nothing";
}

INSTANTIATE_TEST_SUITE_P(Table, Keypad, testing::ValuesIn(allCases()), caseName);

// An amount typed on the keypad alone is the amount, in the item list's
// dialog and in CTAX, under terminals that switch the keypad to application
// mode.
struct AmountCase {
  const char* name;
  Context context;
  const char* after;        // tmux keys after the amount
  const char* afterScript;  // the same as a key script
  const char* shown;        // the amount's effect, on the screen at the end
};

const AmountCase kAmounts[] = {
    {"Wages",
     {{{"", "Hit <Enter> to input or modify data"},
       {"Enter", "Press <ENTER> to select"},
       {"PgDn", "\u25baSingle                                    \u2502"},
       {"Enter", "(Press any key to continue)"},
       {"Space", "\u25baSingle                                   X"},
       {"Down Down Down Down Enter", "\u25baNumber of Pers. Exemptions"},
       {"1 Enter", "Exemptions               1"},
       {"Down Down Down Down Down Down Down Enter", "\u25baWages or Salary Income             \u2502"}},
      "<Enter><PgDn><Enter><Space><Down><Down><Down><Down><Enter>1<Enter><Down><Down><Down><Down><Down><Down><Down><Enter>",
      "", "", "", ""},
     "",
     "",
     "Wages or Salary Income               5,000"},
    {"Ctax", kField, "N Enter", "N<Enter>", "INCOME TAX IS: $750"},
};

struct AmountRun {
  const char* type;
  AmountCase amount;
};

void PrintTo(const AmountRun& run, std::ostream* os) { *os << run.type << " " << run.amount.name; }

std::vector<AmountRun> amountRuns() {
  std::vector<AmountRun> runs;
  for (const char* type : {"xterm-256color", "vt100"})
    for (const AmountCase& amount : kAmounts) runs.push_back({type, amount});
  return runs;
}

class KeypadAmount : public testing::TestWithParam<AmountRun> {
 protected:
  void SetUp() override {
    if (std::getenv("TAXES_BINARY") == nullptr) GTEST_FAIL() << "TAXES_BINARY names the program (ctest sets it)";
    if (shellOutput("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed: the keypad tests need it";
    if (!hasTerminfo(GetParam().type)) GTEST_SKIP() << "no terminfo entry for " << GetParam().type;
  }
};

TEST_P(KeypadAmount, TypesTheDigits) {
  const AmountRun& run = GetParam();
  const AmountCase& amount = run.amount;
  const std::string expected = headlessScreen(std::string(amount.context.script) + "5000<Enter>" + amount.afterScript);
  ASSERT_NE(expected.find(amount.shown), std::string::npos) << expected;
  Pane pane;
  pane.start(std::string("TERM=") + run.type);
  for (const auto& [keys, marker] : amount.context.steps) {
    // One key at a time, each once the last one shows: the item list drops
    // keys typed while it redraws.
    std::istringstream names(keys);
    for (std::string name; names >> name;) {
      const std::string before = pane.text();
      pane.keys(name);
      pane.waitUntil([&](const std::string& text) { return text != before; }, std::chrono::seconds(10));
    }
    const std::string shown = pane.waitForSettled(marker);
    ASSERT_NE(shown.find(marker), std::string::npos) << "after " << keys << "\n" << shown;
  }
  pane.keys(std::string("KP5 KP0 KP0 KP0 KPEnter") + (*amount.after != '\0' ? " " : "") + amount.after);
  const std::string shown = pane.waitUntil([&](const std::string& text) { return trimmed(text) == expected; }, std::chrono::seconds(10));
  EXPECT_EQ(trimmed(shown), expected);
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeypadAmount, testing::ValuesIn(amountRuns()), [](const auto& info) {
  std::string name = std::string(info.param.type) + "_" + info.param.amount.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
}  // namespace taxes
