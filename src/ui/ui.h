// The screen kit every screen routine draws with: the console and the screen
// style settled at start-up.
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

// Where the line editor draws its field.
struct InputField {
  int row = 0;
  int col = 0;
  int width = kDefaultWidth;

  static constexpr int kDefaultWidth = 8;
};

// The three help lines a dialog shows beside its question.
struct HintLines {
  std::string top, middle, bottom;
};

constexpr char kEsc = 27;
constexpr char kEnter = 13;
constexpr char kBackspace = 8;

struct Ui {
  Ui(Console& c, const ScreenStyle& s) : console(c), style(s) {}

  Console& console;
  const ScreenStyle& style;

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
