// The WILL command: the estate tax on one estate, or the two-spouse
// comparison of leaving everything to the survivor with a bypass trust.
#pragma once

#include "ui/session.h"

namespace taxes {

// Runs inside the dialog window the dispatcher has drawn. The single estate
// returns to the menu; the two-spouse way ends with drawFullScreen.
void runEstatePlanner(Program& p);

// Draws one full-screen scenario page (1 without, 2 with the trust) from the
// working values in p.otherTax, without its bottom lines.
void showScenarioScreen(Program& p, int scenarioNo);

}  // namespace taxes
