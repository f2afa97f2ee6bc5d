// The F1 command help pop-up and the routines that show view lines in the
// dialog window.
#pragma once

#include "ui/session.h"

namespace taxes {

void showCommandHelp(Program& p);
// Writes view lines 1..p.view.last at rows 8.., column 32, in the window colours.
void showViewLines(Program& p);
// Shows view lines 1..length, the continue prompt in help mode, waits for a
// key and clears the right area.
void showLinesAndWait(Program& p);

}  // namespace taxes
