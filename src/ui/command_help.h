// The F1 command help pop-up and the routine that shows view lines in the
// dialog window.
#pragma once

#include "ui/browsed_view.h"
#include "ui/ui.h"

namespace taxes {

// The help of the command on menu line 1..6, in the help window, until a
// key; with entriesSaved it says that leaving saves the entries.
void showCommandHelp(Ui& ui, BrowsedView& view, int menuLine, bool entriesSaved = false);
// Writes view lines 1..view.last at rows 8.., column 32, in the window colours.
void showViewLines(Ui& ui, const BrowsedView& view);

}  // namespace taxes
