#include "ui/text_window.h"

#include "ui/item_list.h"
#include "report/tax_report.h"
#include "report/text_view.h"
#include "ui/layout.h"
#include "ui/menu.h"

namespace taxes {
namespace {

constexpr int kTopRow = 8, kBottomRow = 22;
constexpr int kLeftCol = 4;
constexpr int kTextCol = 5;
constexpr int kShownLines = 13;
// The window may scroll on past the end until only blank lines are shown.
constexpr int kBottomSlack = 12;

constexpr std::uint8_t kVertical = 179, kDoubleHorizontal = 205;
constexpr std::uint8_t kTopLeft = 213, kTopRight = 184, kBottomLeft = 212, kBottomRight = 190;

// The menu applies its pending move before drawing: these cursors with a
// move of -1 bring it back with ITAX (line 2) or HELP (line 5) highlighted.
constexpr int kReportMenuLine = 3, kHelpMenuLine = 6;

bool isReport(const Ui& ui) { return ui.commandCode == "ITAX"; }

Colours frameColours(const Ui& ui) { return ui.pick(isReport(ui) ? Colours{15, 4} : Colours{15, 1}, {0, 7}); }
Colours titleColours(const Ui& ui) { return ui.pick(isReport(ui) ? Colours{14, 0} : Colours{15, 4}, {0, 7}); }
Colours textColours(const Ui& ui) { return ui.pick(isReport(ui) ? Colours{15, 4} : Colours{14, 1}, {0, 7}); }

std::string shadow(int n, const Ui& ui) { return repeat(n, ui.style.shadowChar); }

const char* windowTitle(const Ui& ui) {
  return isReport(ui) ? "  DETAILS OF TAX COMPUTATIONS  " : "  GENERAL HELP---TAX COMMANDS  ";
}

// A view line as drawn: padded or cut to the width of the window; lines
// beyond the buffer show as blanks.
std::string shownLine(const ViewBuffer& view, int n) {
  std::string text = n >= 1 && n <= kViewLines ? view.line(n) : std::string();
  text.resize(kTextWidth, ' ');
  return text;
}

}  // namespace

void drawTextWindow(Program& p) {
  Ui& ui = p.ui;
  const Colours frame = frameColours(ui);
  const Colours shade = shadowColours(ui);
  const int width = kTextWidth;
  // Row 7 carried the top edge of the dialog window.
  ui.write(7, 2, repeat(77, ui.style.fillChar), backgroundColours(ui));
  ui.write(kTopRow, kLeftCol, repeat(1, kTopLeft) + repeat(width, kDoubleHorizontal) + repeat(1, kTopRight), frame);
  ui.write(kTopRow, 25, windowTitle(ui), titleColours(ui));
  for (int row = kTopRow + 1; row < kBottomRow; ++row) {
    ui.write(row, kLeftCol - 1, shadow(1, ui), shade);
    ui.write(row, kLeftCol, repeat(1, kVertical) + std::string(width, ' ') + repeat(1, kVertical), frame);
  }
  ui.write(kBottomRow, kLeftCol - 1, shadow(1, ui), shade);
  ui.write(kBottomRow, kLeftCol,
           repeat(1, kBottomLeft) + repeat(width, kDoubleHorizontal) + repeat(1, kBottomRight), frame);
  ui.write(kBottomRow + 1, kLeftCol - 1, shadow(72, ui), shade);
  drawStatusLine(ui);
  ui.write(25, 33, "to scan text or <Esc> for Menu  ", ui.pick({7, 1}, {7, 0}));
}

void drawTextLines(Program& p) {
  ViewBuffer& view = p.view;
  if (view.first < 1) {
    p.ui.tone(450, 2);
    view.first = 1;
    view.last = kShownLines;
  }
  if (view.last > view.length + kBottomSlack) {
    view.last = view.length + kBottomSlack;
    view.first = view.last - (kShownLines - 1);
    p.ui.tone(550, 3);
  }
  const Colours text = textColours(p.ui);
  for (int n = view.first; n <= view.last; ++n) {
    p.ui.write(n + kTopRow + 1 - view.first, kTextCol, shownLine(view, n), text);
  }
}

void loadTextView(Program& p) {
  drawTextWindow(p);
  const bool report = isReport(p.ui);
  if (report) {
    fillTaxReport(p.view, p.catalogue, p.entries, p.engine);
  } else {
    fillHelpText(p.view, p.catalogue, *p.law);
  }
  p.view.first = 1;
  p.view.last = kShownLines;
  drawTextLines(p);
  browseView(p);
  p.menu.cursor = report ? kReportMenuLine : kHelpMenuLine;
  p.menu.move = -1;
  drawFullScreen(p);
}

}  // namespace taxes
