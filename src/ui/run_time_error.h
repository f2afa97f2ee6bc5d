// The run-time errors of the program, by the numbers its error message
// shows: file failures raised while the start-up files are read, and the end
// of the program after an unexpected failure.
#pragma once

namespace taxes {

// A failure of the file system as the run-time reports it.
struct FileError {
  int number;
};

constexpr int kFileNotFound = 53;
constexpr int kInputPastEnd = 62;
constexpr int kDeviceUnavailable = 68;
constexpr int kPathNotFound = 76;

// The end of the program after an unexpected failure.
struct ProgramStopped {
  int errorNumber;
};

// The run-time error number of the exception being handled.
int runTimeErrorNumber();

}  // namespace taxes
