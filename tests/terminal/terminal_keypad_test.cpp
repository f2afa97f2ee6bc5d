// The numeric keypad on the real program in a tmux pane, under each terminal
// type a user is likely to have: every keypad key must act as the DOS key it
// stands for. The effect is checked against the screen the same program
// shows headless after the DOS key itself.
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
  const char* key;          // tmux's name
  const Context* context;
  const char* application;  // the DOS key, as a key script, when the keypad sends its application sequences
  const char* numeric;      // the same when it sends its digits (Num Lock on)
};

const KeypadCase kKeys[] = {
    {"KP0", &kField, "<Ins>", "0"},      {"KP1", &kList, "<End>", "1"},     {"KP2", &kMenu, "<Down>", "2"},
    {"KP3", &kList, "<PgDn>", "3"},      {"KP4", &kField, "<Left>", "4"},   {"KP5", &kField, "", "5"},
    {"KP6", &kField, "<Right>", "6"},    {"KP7", &kList, "<Home>", "7"},    {"KP8", &kMenu, "<Up>", "8"},
    {"KP9", &kList, "<PgUp>", "9"},      {"KP.", &kField, "<Del>", "."},    {"KPEnter", &kMenu, "<Enter>", "<Enter>"},
    {"KP+", &kMenu, "+", "+"},           {"KP-", &kMenu, "-", "-"},
};

struct TerminalType {
  const char* name;
  // Whether the description switches the keypad to application mode; the
  // linux console's has no string for it, so there the keypad sends digits.
  bool applicationKeypad;
};

const TerminalType kTypes[] = {{"xterm", true},         {"xterm-256color", true}, {"screen", true},
                               {"tmux-256color", true}, {"linux", false},         {"vt100", true}};

struct Case {
  TerminalType type;
  KeypadCase key;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.type.name << " " << c.key.key; }

std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (const TerminalType& type : kTypes)
    for (const KeypadCase& key : kKeys) cases.push_back({type, key});
  return cases;
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
  std::string key = info.param.key.key;
  for (char& c : key) {
    if (c == '.') c = 'D';
    if (c == '+') c = 'P';
    if (c == '-') c = 'M';
  }
  std::string name = std::string(info.param.type.name) + "_" + key;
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
    if (!hasTerminfo(GetParam().type.name)) GTEST_SKIP() << "no terminfo entry for " << GetParam().type.name;
  }
};

TEST_P(Keypad, ActsAsTheDosKey) {
  const Case& c = GetParam();
  const Context& context = *c.key.context;
  const char* dosKey = c.type.applicationKeypad ? c.key.application : c.key.numeric;
  const std::string expected =
      headlessScreen(std::string(context.script) + context.beforeScript + dosKey + context.afterScript);
  const std::string unmoved = headlessScreen(std::string(context.script) + context.beforeScript + context.afterScript);

  Pane pane;
  pane.start(std::string("TERM=") + c.type.name);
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
  if (*dosKey != '\0') {
    EXPECT_NE(expected, unmoved) << "the key shows no effect here: the case proves nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Keypad, testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace taxes
