// Start-up: the colour probe, the search for the environment file across the
// drives, the shading choice, and the run-time error handler.
#pragma once

#include <istream>
#include <string>

#include "shell/drives.h"
#include "shell/program.h"

namespace taxes {

// Which start-up step is running, read by the run-time error handler.
enum class ErrorContext { None = 0, Probe = 20, EnvironmentFile = 110 };

constexpr std::string_view kDriveOrder = "CDEFGHIJKLMNOPQRSTUVWXYZAB";

// The three fields of the environment file as read so far.
struct EnvironmentFields {
  std::string stateName;
  std::string stateCode;
  std::string shading;
};

// Reads the three fields; a file with fewer than three fields throws
// FileError{kInputPastEnd}. Fields already read keep their values. Only the
// first megabyte is read: a longer file reads as if it ended there.
void readEnvironmentFields(std::istream& in, EnvironmentFields& fields);

struct StartUpResult {
  ScreenStyle style;
  StateProfile profile;
  ErrorContext errorContext = ErrorContext::None;
  std::string dataDirectory = "C:\\KVD\\";  // empty once the search gave up
  int attempts = 0;                          // environment file attempts made
};

// What the run-time error handler decides for a failure.
enum class Recovery { ContinueStartUp, RetryEnvironmentFile, GiveUpSearch, Stop };

// During start-up a missing main program file or environment file is an
// ordinary outcome; any other failure, and every failure later, stops.
Recovery onRunTimeError(StartUpResult& state, int errorNumber);

// The next drive of the search in state.dataDirectory; false after B.
bool stepDataDrive(StartUpResult& state);

// ColourMode 'Y' only when ORBIDEX.EXE has the attribute byte 32 exactly.
void probeColourDisplay(const DriveMap& drives, StartUpResult& state);

// Tries C:\KVD\, D:\KVD\ ... Z:\KVD\, A:, B: in turn until one file is read.
void readEnvironmentFile(const DriveMap& drives, EnvironmentFields& fields, StartUpResult& state);

void selectShading(ScreenStyle& style);

// The whole start-up decision, without drawing.
StartUpResult settleStartUp(const DriveMap& drives);

// Start-up with its drawing: settles the style and profile into the program,
// clears the screen and prepares the menu.
void startUp(Program& p, const DriveMap& drives);

// The end of the program after an unexpected failure.
struct ProgramStopped {
  int errorNumber;
};

// Writes "UNRECOVERABLE ERROR -- #" and the number at the cursor, waits three
// seconds and ends the program (throws ProgramStopped).
[[noreturn]] void stopWithError(Program& p, int errorNumber);

// The run-time error number of the exception being handled.
int runTimeErrorNumber();

}  // namespace taxes
