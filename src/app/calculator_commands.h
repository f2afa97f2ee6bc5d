// The corporate and estate computations from the command line, for scripting:
// `taxes corporate`, `taxes estate` and `taxes estate-plan`.
#pragma once

namespace CLI {
class App;
}

namespace taxes {

// Registers the three subcommands. Their callbacks print plain integers on
// standard output and set exitStatus to 0; a bad argument is refused with a
// CLI::ValidationError naming it (a usage error, exit status 2).
void addCalculatorCommands(CLI::App& app, int& exitStatus);

}  // namespace taxes
