// The commands of the menu, by menu line.
#pragma once

#include "ui/session.h"

namespace taxes {

// How a command left the screen and the menu.
struct CommandEnd {
  int nextLine;                // the menu line highlighted when the menu comes back
  bool screenRedrawn = false;  // the command redrew the whole screen
};

// Runs the command of menu line k (1 ENTR, 2 ITAX, 3 CTAX, 4 WILL, 5 HELP).
CommandEnd runCommand(Ui& ui, Session& s, int k);

}  // namespace taxes
