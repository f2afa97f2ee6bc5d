// The question sequences of the items that are not one plain amount:
// exemptions, age and blindness, and the per-spouse amounts of
// self-employment income, wages and IRA contributions; pension participation.
#pragma once

#include "ui/session.h"

namespace taxes {

// Item 4: a count of at least 1 (2 on a joint return), stored as dollars.
void askExemptions(Program& p);
// Item 5: two yes/no questions, four on a joint return, counted.
void askAgeBlind(Program& p);
// Item 6, per spouse on a joint return.
void askSelfEmployment(Program& p);
// Item 7, per spouse on a joint return.
void askWages(Program& p);
// Item 19, per spouse on a joint return, each held to its limit.
void askIra(Program& p);
// Item 47: 1 for yes, -1 for no.
void askPension(Program& p);

}  // namespace taxes
