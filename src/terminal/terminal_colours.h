// The DOS attribute byte on a terminal: which terminal colours and video
// attributes show a cell, for terminals with 16, 8 or no colours.
#pragma once

#include <cstdint>

namespace taxes {

enum class TerminalColours { None, Eight, Sixteen };

// How one attribute byte is shown. fg and bg are terminal colour numbers
// (ANSI order: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan,
// 7 white, +8 bright), -1 on a terminal without colours.
struct CellLook {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  // The glyph is drawn in its own background colour: show a blank.
  bool hidden = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The terminal colour of a DOS colour 0-15. DOS (BIOS) order has blue = 1
// and red = 4, ANSI the other way round; the same holds for cyan and brown.
int terminalColourOf(int dosColour);

CellLook lookOf(std::uint8_t attribute, TerminalColours colours);

}  // namespace taxes
