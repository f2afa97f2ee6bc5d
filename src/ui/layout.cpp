/*
 * Paints the fixed parts of the 80 by 25 text screen and wipes them again with the colours and
 * fill that belong underneath. Three looks are told apart: no colour, the shaded style and plain
 * colour. The colour helpers choose among them for the drawing routines. Nothing drawn is
 * remembered here, so order matters: background first, then the title box, then the note on its
 * edge and the windows on top.
 */
#include "ui/layout.h"

namespace taxes {
namespace {

constexpr std::uint8_t kHorizontal = 196;
constexpr std::uint8_t kDoubleHorizontal = 205;

Colours titleFrameColours(const Ui& ui) {
  if (!ui.colour()) return {0, 7};
  return ui.style.shaded() ? Colours{7, 0} : Colours{0, 7};
}

Colours titleTextColours(const Ui& ui) {
  if (!ui.colour()) return {0, 7};
  return ui.style.shaded() ? Colours{15, 0} : Colours{0, 7};
}

std::string fill(int n, const Ui& ui) { return repeat(n, ui.style.fillChar); }
std::string shadow(int n, const Ui& ui) { return repeat(n, ui.style.shadowChar); }

}  // namespace

Colours backgroundColours(const Ui& ui) {
  if (!ui.colour()) return {7, 0};
  return ui.style.shaded() ? Colours{11, 0} : Colours{0, 3};
}

Colours shadowColours(const Ui& ui) { return ui.pick({0, 3}, {7, 0}); }

void drawBackground(Ui& ui) {
  const Colours bg = backgroundColours(ui);
  Screen& s = ui.screen();
  s.clear(bg);
  // The shaded fill covers columns 1 to 79 of rows 1 to 24; column 80 and row 25 stay as the clear
  // left them.
  if (ui.style.shaded()) {
    for (int row = 1; row <= 24; ++row) s.write(row, 1, fill(79, ui), bg);
    return;
  }
  for (int row = 1; row <= 25; ++row) s.write(row, 80, " ", {15, 0});
  const Colours lower = ui.colour() ? bg : Colours{15, 0};
  for (int row = 22; row <= 24; ++row) s.write(row, 1, std::string(79, ' '), lower);
}

void drawTitleBox(Ui& ui) {
  const Colours frame = titleFrameColours(ui);
  const Colours shade = shadowColours(ui);
  ui.write(2, 3, "\xDA" + repeat(73, kHorizontal) + "\xBF", frame);
  // The shadow falls to the left and below, so it starts one row under the top edge. Row 5 closes
  // the box.
  for (int row = 3; row <= 5; ++row) {
    ui.write(row, 2, shadow(1, ui), shade);
    if (row < 5) {
      ui.write(row, 3, "\xB3" + std::string(73, ' ') + "\xB3", frame);
    } else {
      ui.write(row, 3, "\xC0" + repeat(73, kHorizontal) + "\xD9", frame);
    }
  }
  ui.write(6, 2, shadow(74, ui), shade);
  const Colours text = titleTextColours(ui);
  ui.write(3, 11, "TAXES SUBMENU:  (Calculation of 1993 Individual & Corporate", text);
  ui.write(4, 21, "Income Taxes and Federal Estate Taxes)", text);
}

void drawLawNote(Ui& ui, const Law& law) {
  if (law.titleNote.empty()) return;
  const int width = static_cast<int>(law.titleNote.size());
  // Centred over the 75 columns of the box, which starts at column 3: a note of 21 characters gets
  // 3 + 54 / 2 = 30 and ends at column 50.
  ui.write(5, 3 + (75 - width) / 2, law.titleNote, titleTextColours(ui));
}

void drawStatusLine(Ui& ui) {
  const Colours text = ui.pick({7, 1}, {7, 0});
  const Colours letter = ui.pick({15, 1}, {15, 0});
  const Colours keyCap{0, 7};
  ui.write(25, 1, std::string(79, ' '), text);
  // Each piece starts where the one before it ends, so a changed text moves the columns of those
  // after it.
  ui.write(25, 16, "   Press ", text);
  ui.write(25, 25, "\x18\x19", text);
  ui.write(25, 27, " keys or ", text);
  ui.write(25, 36, "L", letter);
  ui.write(25, 37, "etter to move", text);
  ui.write(25, 50, " Bar ", keyCap);
  ui.write(25, 55, ", then ", text);
  ui.write(25, 62, "\x11\xC4\xD9", keyCap);
}

void drawDialogWindow(Ui& ui, DialogTitle title) {
  const Colours shade = shadowColours(ui);
  ui.write(7, 31, "\xD5" + repeat(43, kDoubleHorizontal) + "\xB8", kWindowColours);
  for (int row = 8; row <= 20; ++row) {
    ui.write(row, 30, shadow(1, ui), shade);
    ui.write(row, 31, "\xB3" + std::string(43, ' ') + "\xB3", kWindowColours);
  }
  // Overwrites the side borders the loop has just put on row 20, so it must come after the loop.
  ui.write(20, 31, "\xD4" + repeat(43, kDoubleHorizontal) + "\xBE", kWindowColours);
  ui.write(21, 30, shadow(44, ui), shade);
  if (title == DialogTitle::Help) {
    ui.write(7, 44, "    HELP  WINDOW   ", ui.pick({14, 4}, {15, 0}));
    return;
  }
  const char* text = title == DialogTitle::IncomeTaxInput ? "  INCOME TAX INPUT " : "INPUT/DIALOG WINDOW";
  ui.write(7, 44, text, ui.pick({15, 1}, {15, 0}));
}

void drawFullScreen(Ui& ui, BrowsedView& view, const Law& law) {
  resetViewBuffer(view);
  drawBackground(ui);
  drawTitleBox(ui);
  drawLawNote(ui, law);
}

void clearDialogInterior(Ui& ui) {
  for (int row = 8; row <= 19; ++row) ui.write(row, 32, std::string(43, ' '), kWindowColours);
}

void clearDialogAndNoteRow(Ui& ui) {
  // Row 23 lies below the window and its shadow, so it gets the background fill and not the window
  // colours.
  ui.write(23, 32, fill(43, ui), backgroundColours(ui));
  clearDialogInterior(ui);
}

void clearRightArea(Ui& ui) {
  const Colours bg = backgroundColours(ui);
  // Columns 30 to 75 take in the window, the shadow on its left and the note on row 23.
  for (int row = 7; row <= 23; ++row) ui.write(row, 30, fill(46, ui), bg);
}

void clearHintRow(Ui& ui, bool escLeaves) {
  ui.write(24, 1, fill(79, ui), backgroundColours(ui));
  if (escLeaves) {
    ui.write(25, 26, " Press <ESC> to exit to Menu ", ui.pick({14, 1}, {7, 0}));
  }
}

}  // namespace taxes
