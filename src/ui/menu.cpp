/*
 * Runs the six-line command menu: it draws the box, moves the bar and starts the command under it.
 * A key never moves the bar directly; it leaves a step count in the session's menu position, which
 * the next drawing of the lines adds to the cursor and sets back to zero. The loop has no exit of
 * its own and is left by an exception, as when the last line is chosen.
 */
#include "ui/menu.h"

#include <array>

#include "report/money.h"
#include "ui/command_help.h"
#include "ui/commands.h"
#include "ui/layout.h"
#include "ui/tones.h"

namespace taxes {
namespace {

constexpr int kMenuLineCount = 6;
constexpr int kEntryLine = 1, kCorporateLine = 3, kHelpLine = 5;

// The position in this table is the command number, so the hints, the line constants and
// runCommand must keep the same order. Each text has 31 characters, which with the leading space
// fill the 32 columns inside the box.
constexpr std::array<std::string_view, kMenuLineCount> kMenuLines = {
    "ENTR Enter individual tax data ", "ITAX Compute indiv. income tax ", "CTAX Corporate income tax calc.",
    "WILL Estate plan, estate taxes ", "HELP General help for tax calcs", "MAIN Exit back to MAIN MENU    ",
};

constexpr std::array<std::string_view, kMenuLineCount> kMenuHints = {
    "  Hit <Enter> to input or modify data for individual income tax calculation",
    "  Press <Enter> to see detailed output of individual income tax calculations",
    "  Hit <Enter> key to do quick corporate federal income tax calculation",
    "  Press <Enter> to begin entering estate tax planning calculations",
    "  Hit <Enter> for technical pointers on using the tax planning module",
    "  PRESS <ENTER> NOW ONLY IF YOU WISH TO EXIT THIS TAX PLANNING MODULE",
};

constexpr Colours kBarColours{0, 7};

Colours frameColours(const Ui& ui) { return ui.pick({14, 1}, {7, 0}); }

std::string_view menuLine(int n) { return kMenuLines[static_cast<std::size_t>(n - 1)]; }

void drawMenuBox(Ui& ui) {
  const Colours frame = frameColours(ui);
  ui.write(8, 5, "\xC9" + repeat(32, 205) + "\xBB", frame);
  for (int row = 9; row <= 14; ++row) {
    ui.write(row, 5, "\xBA ", frame);
    ui.write(row, 38, "\xBA", frame);
  }
  ui.write(15, 5, "\xC8" + repeat(32, 205) + "\xBC", frame);
  const std::string shadow = repeat(1, ui.style.shadowChar);
  for (int row = 9; row <= 15; ++row) ui.write(row, 4, shadow, shadowColours(ui));
  ui.write(16, 4, repeat(33, ui.style.shadowChar), shadowColours(ui));
}

// One menu line without the bar.
void drawOrdinaryLine(Ui& ui, int n) {
  const std::string_view line = menuLine(n);
  const int row = 8 + n;
  ui.write(row, 6, " " + std::string(line.substr(0, 1)), {15, 0});
  ui.write(row, 8, line.substr(1, 3), {7, 0});
  ui.write(row, 11, line.substr(4), ui.pick({7, 1}, {7, 0}));
}

void drawMenuLines(Ui& ui, MenuPosition& menu) {
  menu.cursor += menu.move;
  menu.move = 0;
  if (menu.cursor < 1) menu.cursor = kMenuLineCount;
  while (menu.cursor > kMenuLineCount) menu.cursor -= kMenuLineCount;
  for (int n = 1; n <= kMenuLineCount; ++n) drawOrdinaryLine(ui, n);
  ui.write(8 + menu.cursor, 6, " " + std::string(menuLine(menu.cursor)), kBarColours);
  ui.write(24, 1, padRight(std::string(kMenuHints[static_cast<std::size_t>(menu.cursor - 1)]), 79), ui.pick({1, 7}, {0, 7}));
}

DialogTitle dialogTitleOf(int k) { return k == 1 ? DialogTitle::IncomeTaxInput : DialogTitle::InputDialog; }

void dispatchCommand(Ui& ui, Session& s) {
  sound(ui, tones::kCommandChosenLow);
  sound(ui, tones::kCommandChosenHigh);
  ui.write(25, 1, std::string(79, ' '), ui.pick({7, 1}, {7, 0}));
  const int k = s.menu.cursor;
  // The exit line is handled before any window is drawn; the throw also skips the menu update
  // below.
  if (k == kMenuLineCount) {
    ui.console.present();
    throw MainChosen{};
  }
  drawOrdinaryLine(ui, k);
  if (k != kHelpLine) drawDialogWindow(ui, dialogTitleOf(k));
  clearHintRow(ui, k == kEntryLine || k == kCorporateLine);
  const CommandEnd end = runCommand(ui, s, k);
  // A command that redrew the whole screen has already removed its window.
  if (!end.screenRedrawn) clearRightArea(ui);
  // The command decides where the bar stands next; the zero move keeps the next drawing from
  // shifting it.
  s.menu = {end.nextLine, 0};
}

// The key as the menu's letter test sees it: characters above 90 folded by 32.
int foldedCode(const KeyText& key) {
  int code = static_cast<unsigned char>(key[0]);
  // Lower case lands on A to Z, as 97 becomes 65. The characters from 91 to 96 fall to 59 to 64,
  // below the letters, so they are not taken for one.
  if (code > 90) code -= 32;
  return code;
}

// How much is redrawn before the next key: Top the status line, box and lines, Lines only the menu
// lines, Wait neither.
enum class MenuStep { Top, Lines, Wait };

MenuStep actOnKey(Ui& ui, Session& s, const KeyText& key) {
  if (isExtended(key, scan::F1)) {
    showCommandHelp(ui, s.view, s.menu.cursor, s.entriesSaved);
    drawF1Label(ui);
    return MenuStep::Top;
  }
  if (isExtended(key, scan::Up) || key == "-" || key == "8") {
    s.menu.move = -1;
    return MenuStep::Top;
  }
  if (isExtended(key, scan::Down) || key == "+" || key == "2" || key == " ") {
    s.menu.move = 1;
    return MenuStep::Top;
  }
  // From here on the key is exactly one character, so its first character can be read.
  if (key.size() != 1) return MenuStep::Wait;
  const int code = foldedCode(key);
  if (code >= 'A' && code <= 'Z') {
    s.menu.move = moveToMenuLetter(s.menu, static_cast<char>(code));
    return MenuStep::Lines;
  }
  if (key[0] == kEnter) {
    dispatchCommand(ui, s);
    return MenuStep::Top;
  }
  return MenuStep::Wait;
}

}  // namespace

int moveToMenuLetter(const MenuPosition& menu, char letter) {
  for (int step = 1; step <= kMenuLineCount; ++step) {
    const int line = (menu.cursor - 1 + step) % kMenuLineCount + 1;
    if (menuLine(line)[0] == letter) return step;
  }
  // A full round brings the bar back to where it was, so a letter without a line changes nothing.
  return kMenuLineCount;
}

void drawF1Label(Ui& ui) {
  ui.write(25, 1, "  F1", ui.pick({11, 4}, {7, 0}));
  ui.write(25, 5, "-HELP ", ui.pick({14, 4}, {7, 0}));
  ui.write(25, 11, std::string(8, ' '), ui.pick({7, 1}, {7, 0}));
}

void menuLoop(Ui& ui, Session& s) {
  MenuStep step = MenuStep::Top;
  for (;;) {
    if (step == MenuStep::Top) {
      drawStatusLine(ui);
      drawMenuBox(ui);
    }
    if (step != MenuStep::Wait) drawMenuLines(ui, s.menu);
    // Must follow the status line, which blanks the columns this label uses.
    drawF1Label(ui);
    step = actOnKey(ui, s, ui.waitPolledKey());
  }
}

}  // namespace taxes
