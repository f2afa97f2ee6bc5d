// Screen-kit state shared by every screen routine: the console, the settled
// screen style, and the fields callers set before calling the editor and the
// prompts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"

namespace taxes {

struct ScreenStyle {
  char colourMode = 'N';    // 'Y' colour attributes, 'N' monochrome
  char shadePattern = 'N';  // 'Y' shaded background and shadows, 'N' plain
  std::uint8_t fillChar = 0;
  std::uint8_t shadowChar = 0;
  bool colour() const { return colourMode == 'Y'; }
  bool shaded() const { return shadePattern == 'Y'; }
};

// Where the line editor draws its field; width 0 means 8.
struct InputField {
  int row = 0;
  int col = 0;
  int width = 0;
};

struct HintLines {
  std::string top, middle, bottom;
  void clear() { top.clear(), middle.clear(), bottom.clear(); }
};

constexpr char kEsc = 27;
constexpr char kEnter = 13;
constexpr char kBackspace = 8;

struct Ui {
  explicit Ui(Console& c) : console(c) {}

  Console& console;
  ScreenStyle style;
  std::string commandCode;  // ENTR, ITAX, CTAX, WILL, HELP, MAIN
  int commandNumber = 0;    // menu line of the running command, 1..6
  bool helpMode = false;
  InputField field;
  std::string answer;
  HintLines hints;

  Screen& screen() { return console.screen(); }
  void write(int row, int col, std::string_view text, Colours colours) { console.screen().write(row, col, text, colours); }
  void tone(int hz, int ticks) { console.tone(hz, ticks); }
  // Shows the screen, then waits for one key.
  char waitKey() {
    console.present();
    return console.readKey();
  }
  // Polls until a key arrives (a poll idles briefly, so this does not spin).
  KeyText waitPolledKey() {
    console.present();
    for (;;) {
      KeyText key = console.pollKey();
      if (!key.empty()) return key;
    }
  }
  bool colour() const { return style.colour(); }
  // The colour pair of a role: the first in colour mode, the second in monochrome.
  Colours pick(Colours inColour, Colours inMono) const { return style.colour() ? inColour : inMono; }
};

// Text of n copies of one code page 437 character.
inline std::string repeat(int n, std::uint8_t ch) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), static_cast<char>(ch)); }

}  // namespace taxes
