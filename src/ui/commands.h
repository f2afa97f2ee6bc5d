// The commands of the menu, by menu line.
#pragma once

#include "ui/command.h"
#include "ui/session.h"

namespace taxes {

// Runs the command of menu line k (1 ENTR, 2 ITAX, 3 CTAX, 4 WILL, 5 HELP).
CommandEnd runCommand(Ui& ui, Session& s, int k);

}  // namespace taxes
