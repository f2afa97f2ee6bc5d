// One run of the program on a console, from start-up to its end.
#pragma once

#include <iosfwd>
#include <string>

#include "shell/drives.h"
#include "shell/program.h"

namespace taxes {

enum class EndKind { Main, Error, Keys };

struct ProgramOutcome {
  EndKind kind = EndKind::Main;
  int errorNumber = 0;
};

// Starts up, draws the screen and runs the menu until the program ends.
// Every failure after start-up ends through the unexpected-error message.
ProgramOutcome runProgram(Program& p, const DriveMap& drives);

// Headless mode: the key script from path ("-" for standard input), the
// tones, delays and screens on out. Returns the exit status.
int runHeadless(const std::string& path, bool attrs, const DriveMap& drives, std::ostream& out, std::ostream& err);

// Headless mode on a script given as text.
int runHeadlessScript(std::string_view script, bool attrs, const DriveMap& drives, std::ostream& out, std::ostream& err);

}  // namespace taxes
