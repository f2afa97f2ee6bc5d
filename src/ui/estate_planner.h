// The WILL command: the estate tax on one estate, or the two-spouse
// comparison of leaving everything to the survivor with a bypass trust.
#pragma once

#include "ui/session.h"

namespace taxes {

// Runs inside the dialog window the dispatcher has drawn. The single estate
// returns to the menu; the two-spouse way ends with drawFullScreen: true
// then.
bool runEstatePlanner(Ui& ui, Session& s);

// Draws one full-screen scenario page (1 without, 2 with the trust) from the
// working values of the last two-spouse run, without its bottom lines.
void showScenarioScreen(Ui& ui, const OtherTaxState& state, int scenarioNo);

}  // namespace taxes
