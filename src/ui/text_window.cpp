/*
 * Draws a framed window over the dialog area and scrolls the session's view inside it. The frame
 * is drawn once by drawTextWindow, before showTextView, and each move then repaints just the text
 * rows. The caller must have filled the view first. Leaving redraws the full screen, since the
 * window covers parts of it.
 */
#include "ui/text_window.h"

#include "report/money.h"
#include "report/text_view.h"
#include "ui/layout.h"

namespace taxes {
namespace {

// The rows between the two edges, 9 to 21, are the 13 of kShownLines; change them together.
constexpr int kTopRow = 8, kBottomRow = 22;
constexpr int kLeftCol = 4;
constexpr int kTextCol = 5;
constexpr int kShownLines = 13;

constexpr std::uint8_t kVertical = 179, kDoubleHorizontal = 205;
constexpr std::uint8_t kTopLeft = 213, kTopRight = 184, kBottomLeft = 212, kBottomRight = 190;

// The menu lines of ITAX and HELP, highlighted again when the text is left.
constexpr int kReportMenuLine = 2, kHelpMenuLine = 5;

bool isReport(Browse kind) { return kind == Browse::Report; }

// In these three helpers any kind but Report gets the help colours, and monochrome uses 0 on 7 for
// both.
Colours frameColours(const Ui& ui, Browse kind) { return ui.pick(isReport(kind) ? Colours{15, 4} : Colours{15, 1}, {0, 7}); }
Colours titleColours(const Ui& ui, Browse kind) { return ui.pick(isReport(kind) ? Colours{14, 0} : Colours{15, 4}, {0, 7}); }
Colours textColours(const Ui& ui, Browse kind) { return ui.pick(isReport(kind) ? Colours{15, 4} : Colours{14, 1}, {0, 7}); }

std::string shadow(int n, const Ui& ui) { return repeat(n, ui.style.shadowChar); }

const char* windowTitle(Browse kind) {
  return isReport(kind) ? "  DETAILS OF TAX COMPUTATIONS  " : "  GENERAL HELP---TAX COMMANDS  ";
}

// A view line as drawn: padded or cut to the width of the window; lines
// beyond the buffer show as blanks.
std::string shownLine(const BrowsedView& view, int n) {
  // The window may end 12 lines past the text, so a nearly full buffer is asked for lines it does
  // not have. Padding to full width also wipes the line drawn there before.
  return padRight(n >= 1 && n <= kViewLines ? view.line(n) : std::string(), kTextWidth);
}

}  // namespace

void drawTextWindow(Ui& ui, Browse kind) {
  const Colours frame = frameColours(ui, kind);
  const Colours shade = shadowColours(ui);
  const int width = kTextWidth;
  // Row 7 carried the top edge of the dialog window.
  ui.write(7, 2, repeat(77, ui.style.fillChar), backgroundColours(ui));
  ui.write(kTopRow, kLeftCol, repeat(1, kTopLeft) + repeat(width, kDoubleHorizontal) + repeat(1, kTopRight), frame);
  // Written after the top edge, because it covers columns 25 to 55 of it.
  ui.write(kTopRow, 25, windowTitle(kind), titleColours(ui, kind));
  for (int row = kTopRow + 1; row < kBottomRow; ++row) {
    ui.write(row, kLeftCol - 1, shadow(1, ui), shade);
    ui.write(row, kLeftCol, repeat(1, kVertical) + std::string(width, ' ') + repeat(1, kVertical), frame);
  }
  ui.write(kBottomRow, kLeftCol - 1, shadow(1, ui), shade);
  ui.write(kBottomRow, kLeftCol,
           repeat(1, kBottomLeft) + repeat(width, kDoubleHorizontal) + repeat(1, kBottomRight), frame);
  // The shadow falls to the left and below, so it starts one column before the frame and runs from
  // column 3 to 74.
  ui.write(kBottomRow + 1, kLeftCol - 1, shadow(72, ui), shade);
  drawStatusLine(ui);
  // Has to follow drawStatusLine, as it replaces part of row 25.
  ui.write(25, 33, "to scan text or <Esc> for Menu  ", ui.pick({7, 1}, {7, 0}));
}

void drawTextLines(Ui& ui, BrowsedView& view, Browse kind) {
  // Corrects first and last before they are used, since browsing can push them past either end.
  clampViewWindow(ui, view, kShownLines);
  const Colours text = textColours(ui, kind);
  for (int n = view.first; n <= view.last; ++n) {
    // Line first lands on row 9 and line first + 12 on row 21, just inside the frame.
    ui.write(n + kTopRow + 1 - view.first, kTextCol, shownLine(view, n), text);
  }
}

int showTextView(Ui& ui, Session& s, Browse kind) {
  // The view may carry the window of an earlier browse, such as the item list's.
  s.view.first = 1;
  s.view.last = kShownLines;
  drawTextLines(ui, s.view, kind);
  browseView(ui, s.view, kind, {.draw = [&] { drawTextLines(ui, s.view, kind); }});
  drawFullScreen(ui, s.view, *s.law);
  return isReport(kind) ? kReportMenuLine : kHelpMenuLine;
}

}  // namespace taxes
