// The console the program draws on and reads keys from: an 80x25 "video
// memory" of code page 437 characters and DOS attribute bytes, and the
// platform interface (keys, tones, delays) that a terminal or a key script
// provides.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace taxes {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

// A foreground/background pair of the 16 text colours; foreground 16 is
// blinking black.
struct Colours {
  int fg = 7;
  int bg = 0;
  friend bool operator==(Colours, Colours) = default;
};

// DOS attribute byte: background x 16 + foreground, +128 for blink.
constexpr std::uint8_t attributeOf(Colours c) {
  if (c.fg == 16) return static_cast<std::uint8_t>(128 + c.bg * 16);
  return static_cast<std::uint8_t>(c.bg * 16 + c.fg);
}

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(Cell, Cell) = default;
};

// Rows and columns are counted from 1, as the program's layout does.
class Screen {
 public:
  Screen() { clear({7, 0}); }

  // Writes code page 437 text from (row, col); text beyond column 80 is cut.
  // The cursor follows the last character written.
  void write(int row, int col, std::string_view text, Colours colours);
  void clear(Colours colours);
  // Teletype output at the cursor: wraps at column 80 and scrolls at row 25.
  void print(std::string_view text, Colours colours);
  void newLine();

  const Cell& cell(int row, int col) const { return cells_[row - 1][col - 1]; }
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  // The colours of the last write or clear, which teletype output uses.
  Colours currentColours() const { return colours_; }

  // Row text as code page 437 codes, for tests and screen dumps.
  std::string rowText(int row) const;

  // Writes that reached past the screen's edge and were cut: the layout
  // never needs one, so tests hold this at 0.
  long clippedWrites() const { return clippedWrites_; }

 private:
  void scrollUp(Colours colours);

  std::array<std::array<Cell, kScreenCols>, kScreenRows> cells_{};
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  Colours colours_{7, 0};
  long clippedWrites_ = 0;
};

// A key as the polling read returns it: empty (nothing), one character, or
// two characters, code 0 and the scan code of an extended key.
using KeyText = std::string;

namespace scan {
constexpr int F1 = 59, F2 = 60, F3 = 61, F10 = 68;
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77;
constexpr int End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83;
}  // namespace scan

inline KeyText extendedKey(int scanCode) { return KeyText{'\0', static_cast<char>(scanCode)}; }
inline bool isExtended(const KeyText& key, int scanCode) {
  return key.size() == 2 && key[0] == '\0' && static_cast<unsigned char>(key[1]) == scanCode;
}

// Thrown by a console's key reads when the user's terminal asked the program
// to end (Ctrl-C, SIGTERM, SIGHUP); the top level restores and exits.
struct ConsoleInterrupted {
  int signal;
};

// Thrown by a console's key reads when its keys have run out (the end of a
// key script).
struct KeysExhausted {};

class Console {
 public:
  virtual ~Console() = default;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // Non-blocking read: nothing, one character, or 0 + scan code.
  virtual KeyText pollKey() = 0;
  // Blocking read of one character; an extended key reads as code 0.
  virtual char readKey() = 0;
  // Drops keys typed while the screen was being drawn.
  virtual void discardPendingKeys() {}
  virtual void tone(int hz, int ticks) = 0;
  virtual void delay(int seconds) = 0;
  // Shows the screen as it now stands.
  virtual void present() {}

 private:
  Screen screen_;
};

}  // namespace taxes
