// The item dispatcher: entering an item by its code, with the rules of the
// items that lead on to others or have question sequences of their own.
#pragma once

#include "ui/session.h"

namespace taxes {

// Enters the item and the items it leads on to.
void enterItem(Ui& ui, Session& s, int item);

}  // namespace taxes
