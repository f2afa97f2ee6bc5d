#include "terminal/terminal_colours.h"

#include <array>

namespace taxes {
namespace {

constexpr std::array<int, 8> kAnsiOfDos = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBright = 8;
constexpr int kBlink = 128;

// Without colours: dark text on a coloured background reads as reverse
// video, a bright foreground as bold. Light text on a colour stays normal,
// so the menu's bar (black on grey) still stands out from its lines (grey on
// blue), and every text of both schemes stays visible.
CellLook monochromeLook(int fg, int bg, bool blink) {
  CellLook look;
  look.reverse = bg != 0 && fg < 7;
  look.bold = fg >= kBright;
  look.blink = blink;
  look.hidden = fg == bg;
  return look;
}

}  // namespace

int terminalColourOf(int dosColour) { return kAnsiOfDos[dosColour & 7] + (dosColour & kBright); }

CellLook lookOf(std::uint8_t attribute, TerminalColours colours) {
  const int fg = attribute & 15;
  const int bg = (attribute >> 4) & 7;
  const bool blink = (attribute & kBlink) != 0;
  if (colours == TerminalColours::None) return monochromeLook(fg, bg, blink);
  CellLook look;
  look.blink = blink;
  look.bg = terminalColourOf(bg);
  if (colours == TerminalColours::Sixteen) {
    look.fg = terminalColourOf(fg);
    return look;
  }
  // Eight colours: the bright half of the foregrounds is the bold attribute,
  // which such terminals show as the bright colour.
  look.fg = terminalColourOf(fg & 7);
  look.bold = fg >= kBright;
  return look;
}

}  // namespace taxes
