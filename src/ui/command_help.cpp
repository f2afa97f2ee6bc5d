#include "ui/command_help.h"

#include <array>

#include "ui/layout.h"
#include "ui/menu.h"
#include "ui/saved_wording.h"

namespace taxes {
namespace {

// First catalogue line of each command's ten-line help block, by menu line.
constexpr std::array<int, 6> kHelpBlockStart = {127, 137, 146, 155, 165, 174};
constexpr int kHelpBlockLines = 10;
constexpr std::size_t kInteriorWidth = 43;

}  // namespace

void showViewLines(Program& p) {
  for (int i = 1; i <= p.view.last; ++i) {
    p.ui.write(i + 7, 32, std::string_view(p.view.line(i)).substr(0, kInteriorWidth), kWindowColours);
  }
}

void showLinesAndWait(Program& p) {
  p.view.first = 1;
  p.view.last = p.view.length;
  showViewLines(p);
  if (p.ui.helpMode) p.ui.write(19, 39, "    <CONTINUE WHEN READY>    ", kWindowColours);
  p.ui.waitKey();
  clearRightArea(p.ui);
}

void showCommandHelp(Program& p) {
  Ui& ui = p.ui;
  ui.write(25, 1, std::string(10, ' '), ui.pick({7, 1}, {7, 0}));
  ui.helpMode = true;
  drawDialogWindow(ui);
  p.catalogue.seek(kHelpBlockStart[static_cast<std::size_t>(p.menu.cursor - 1)]);
  for (int i = 1; i <= kHelpBlockLines; ++i) p.view.line(i) = p.catalogue.readLine();
  if (p.entriesSaved) sayEntriesSaved(p.view, 1, kHelpBlockLines);
  p.view.length = kHelpBlockLines;
  showLinesAndWait(p);
  ui.helpMode = false;
  drawF1Label(ui);
}

}  // namespace taxes
