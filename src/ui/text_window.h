// The wide text window in which ITAX shows the detailed report and HELP the
// general help text.
#pragma once

#include "ui/session.h"

namespace taxes {

void drawTextWindow(Program& p);
// Draws view lines first..last after correcting them at the ends of the text.
void drawTextLines(Program& p);
// Fills the view for the current command, browses it until Esc and redraws
// the whole screen.
void loadTextView(Program& p);

}  // namespace taxes
