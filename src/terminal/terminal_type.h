// Whether the terminal description of a terminal type can be loaded.
#pragma once

namespace taxes {

// type nullptr means $TERM; fd is the terminal the description is for.
bool knownTerminalType(const char* type, int fd);

}  // namespace taxes
