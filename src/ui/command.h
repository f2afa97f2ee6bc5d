// What every command of the menu returns.
#pragma once

namespace taxes {

// How a command left the screen and the menu.
struct CommandEnd {
  int nextLine;                // the menu line highlighted when the menu comes back
  bool screenRedrawn = false;  // the command redrew the whole screen
};

}  // namespace taxes
