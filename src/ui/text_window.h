// The wide text window in which ITAX shows the detailed report and HELP the
// general help text.
#pragma once

#include "ui/session.h"
#include "ui/text_browser.h"

namespace taxes {

// kind is Browse::Report or Browse::Help.
void drawTextWindow(Ui& ui, Browse kind);
// Draws view lines first..last after correcting them at the ends of the text.
void drawTextLines(Ui& ui, BrowsedView& view, Browse kind);
// Shows the text the view holds, browses it until Esc and redraws the whole
// screen; returns the menu line to highlight next.
int showTextView(Ui& ui, Session& s, Browse kind);

}  // namespace taxes
