// The commands of the menu, by menu line.
#pragma once

#include "ui/session.h"

namespace taxes {

// Runs the command of menu line k (1 ENTR, 2 ITAX, 3 CTAX, 4 WILL, 5 HELP).
void runCommand(Program& p, int k);

}  // namespace taxes
