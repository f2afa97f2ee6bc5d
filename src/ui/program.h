// One run of the program on a console, from start-up to its end.
#pragma once

#include <functional>

#include "ui/run_time_error.h"
#include "ui/session.h"

namespace taxes {

// What the start-up files decided: the screen style and the state.
struct StartUpChoice {
  ScreenStyle style;
  StateProfile profile;
  bool searchGaveUp = false;  // no environment file was found on any drive
};

// Reads the start-up files; called once the screen has been cleared.
using StartUpDecision = std::function<StartUpChoice()>;

enum class EndKind { Main, Error, Keys };

struct ProgramOutcome {
  EndKind kind = EndKind::Main;
  int errorNumber = 0;
};

// Starts up, draws the screen and runs the menu on the session until the
// program ends. Every failure after start-up ends through the
// unexpected-error message.
ProgramOutcome runSession(Console& console, Session& s, const StartUpDecision& decide);

// Writes "UNRECOVERABLE ERROR -- #" and the number at the cursor, waits three
// seconds and ends the program (throws ProgramStopped).
[[noreturn]] void stopWithError(Console& console, int errorNumber);

}  // namespace taxes
