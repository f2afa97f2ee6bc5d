// The one-screen summary of an income tax computation shown on F3.
#pragma once

#include "ui/session.h"

namespace taxes {

// Shows the main results of the last computation and waits for a key.
void showTaxSummary(Program& p);

}  // namespace taxes
