// Start-up: the colour probe, the search for the environment file across the
// drives, the shading choice, and the run-time error handler.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "app/drives.h"
#include "ui/program.h"

namespace taxes {

// Which start-up step is running, read by the run-time error handler.
enum class ErrorContext { None, Probe, EnvironmentFile };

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
// ordinary outcome, whatever the number of the file error; a failure outside
// those two steps stops.
Recovery onRunTimeError(StartUpResult& state);

// The next drive of the search in state.dataDirectory; false after B.
bool stepDataDrive(StartUpResult& state);

// The colour mode is 'Y' only when ORBIDEX.EXE has the attribute byte 32 exactly.
void probeColourDisplay(const DriveMap& drives, StartUpResult& state);

// Tries C:\KVD\, D:\KVD\ ... Z:\KVD\, A:, B: in turn until one file is read.
void readEnvironmentFile(const DriveMap& drives, EnvironmentFields& fields, StartUpResult& state);

void selectShading(ScreenStyle& style);

// What the command line says of the look (--colour or --mono, --shaded or
// --plain), over what the start-up files decide; unset leaves it to them.
struct StyleOverrides {
  std::optional<bool> colour;
  std::optional<bool> shaded;
};

// The whole start-up decision, without drawing.
StartUpResult settleStartUp(const DriveMap& drives, const StyleOverrides& overrides = {});

// The choice the screens start with.
StartUpChoice decideStartUp(const DriveMap& drives, const StyleOverrides& overrides = {});

// The program started up from the files on the drives.
ProgramOutcome runProgram(Console& console, Session& s, const DriveMap& drives, const StyleOverrides& overrides = {});

}  // namespace taxes
