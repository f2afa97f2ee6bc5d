// The F1 command help pop-up and the routine that shows view lines in the
// dialog window.
#pragma once

#include "report/view_buffer.h"
#include "ui/ui.h"

namespace taxes {

// The help of the command on menu line 1..6, in the help window, until a key.
void showCommandHelp(Ui& ui, ViewBuffer& view, int menuLine);
// Writes view lines 1..view.last at rows 8.., column 32, in the window colours.
void showViewLines(Ui& ui, const ViewBuffer& view);

}  // namespace taxes
