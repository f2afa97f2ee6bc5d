// The corporate and estate computations from the command line, for scripting:
// `taxes corporate`, `taxes estate` and `taxes estate-plan`.
#pragma once

namespace CLI {
class App;
}

namespace taxes {

struct Law;

// Adds --law NAME to a command: early-1993 (the default) or enacted, set in
// law; any other name is a usage error (exit status 2).
void addLawOption(CLI::App& command, const Law*& law);

// Registers the three subcommands, each with --law. Their callbacks print
// plain integers on standard output and set exitStatus to 0; a bad argument
// is refused with a CLI::ValidationError naming it (a usage error, exit
// status 2).
void addCalculatorCommands(CLI::App& app, int& exitStatus, const Law*& law);

}  // namespace taxes
