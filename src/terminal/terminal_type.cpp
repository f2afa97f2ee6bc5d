// Apart from the console: term.h defines a macro for every capability name.
#include "terminal/terminal_type.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace taxes {

bool knownTerminalType(const char* type, int fd) {
  int status = 0;
  if (setupterm(type, fd, &status) != OK) return false;
  del_curterm(cur_term);
  return true;
}

}  // namespace taxes
