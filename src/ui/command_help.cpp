/*
 * Copies one help block from the catalogue into the shared view buffer, paints it into the dialog
 * window and waits for a key. The buffer's first ten lines and its window of lines stay
 * overwritten afterwards.
 */
#include "ui/command_help.h"

#include <array>

#include "report/catalogue.h"
#include "ui/layout.h"
#include "ui/saved_wording.h"

namespace taxes {
namespace {

// Each command's ten-line help block, by menu line.
constexpr std::array kHelpBlocks = {Anchor::EntrHelp, Anchor::ItaxHelp, Anchor::CtaxHelp,
                                    Anchor::WillHelp, Anchor::HelpHelp, Anchor::MainHelp};
constexpr int kHelpBlockLines = 10;
constexpr std::size_t kInteriorWidth = 43;

}  // namespace

void showViewLines(Ui& ui, const BrowsedView& view) {
  for (int i = 1; i <= view.last; ++i) {
    // Line i lands on row i + 7, so a ten-line block fills rows 8 to 17 and stays clear of the
    // prompt on row 19.
    ui.write(i + 7, 32, std::string_view(view.line(i)).substr(0, kInteriorWidth), kWindowColours);
  }
}

void showCommandHelp(Ui& ui, BrowsedView& view, int menuLine, bool entriesSaved) {
  ui.write(25, 1, std::string(10, ' '), ui.pick({7, 1}, {7, 0}));
  drawDialogWindow(ui, DialogTitle::Help);
  Catalogue catalogue;
  catalogue.seek(anchorLine(kHelpBlocks[static_cast<std::size_t>(menuLine - 1)]));
  for (int i = 1; i <= kHelpBlockLines; ++i) view.line(i) = catalogue.readLine();
  if (entriesSaved) sayEntriesSaved(view, 1, kHelpBlockLines);
  view.length = kHelpBlockLines;
  view.first = 1;
  view.last = view.length;
  showViewLines(ui, view);
  ui.write(19, 39, "    <CONTINUE WHEN READY>    ", kWindowColours);
  ui.waitKey();
  clearRightArea(ui);
}

}  // namespace taxes
