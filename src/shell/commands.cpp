#include "shell/commands.h"

namespace taxes {

void runCommand(Program&, int) {}

}  // namespace taxes
