// The item entry dispatcher and the amount dialog with its per-item rules.
#pragma once

#include "ui/session.h"

namespace taxes {

// Enters p.dialog.currentItem and the items it leads on to.
void enterItem(Program& p);
// Asks for one amount of p.dialog.currentItem and stores it rounded.
void editItemAmount(Program& p);
// The first view line 11..200 with a backslash whose item code is the code; 0 if none.
int findItemLine(const Program& p, int code);
void showStatusFirst(Program& p);

}  // namespace taxes
