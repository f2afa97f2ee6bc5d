#include "app/startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sstream>

namespace taxes {
namespace {

// Fields longer than any screen can show are cut while reading, so a file of
// any size is read in bounded memory.
constexpr std::size_t kMaxField = 80;
// The state name is shown only in the estate planner's note, followed by
// " is not a" inside the dialog window (columns 39-74).
constexpr std::size_t kMaxStateName = 27;

// The suite writes three short fields. Reading stops after this many bytes
// as if the file ended there, so that a file of gigabytes cannot hold up the
// start.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// Up to limit bytes from fd; nullopt when a read fails.
std::optional<std::string> readUpTo(int fd, std::size_t limit) {
  std::string bytes;
  while (bytes.size() < limit) {
    char buffer[1 << 16];
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

// The first kMaxFileBytes of the environment file at path. Only a regular
// file counts: a FIFO, socket or device is a failed place, found out without
// blocking and without opening it (opening some devices does something); the
// type is checked again on the open file, in case it was replaced in between.
std::string environmentFileBytes(const std::filesystem::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) throw FileError{kFileNotFound};
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw FileError{kFileNotFound};
  std::optional<std::string> bytes;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes = readUpTo(fd, kMaxFileBytes);
  close(fd);
  if (!bytes) throw FileError{kFileNotFound};
  return std::move(*bytes);
}

bool isLineEnd(int c) { return c == '\n' || c == '\r'; }

// The file's bytes up to kMaxFileBytes.
class BoundedInput {
 public:
  explicit BoundedInput(std::istream& in) : in_(in) {}
  int get() {
    if (left_ == 0) return std::char_traits<char>::eof();
    --left_;
    return in_.get();
  }
  int peek() { return left_ == 0 ? std::char_traits<char>::eof() : in_.peek(); }

 private:
  std::istream& in_;
  std::size_t left_ = kMaxFileBytes;
};

// Consumes one line end (CR, LF or CR LF).
void skipLineEnd(BoundedInput& in, int c) {
  if (c == '\r' && in.peek() == '\n') in.get();
}

// Reads one field; throws FileError when the end of the file comes first.
// A quote never closed is no field either, whichever field it is: the place
// fails.
std::string readField(BoundedInput& in) {
  int c = in.get();
  while (c == ' ') c = in.get();
  if (c == std::char_traits<char>::eof()) throw FileError{kInputPastEnd};
  std::string field;
  const auto keep = [&](int ch) {
    if (field.size() < kMaxField) field += static_cast<char>(ch);
  };
  if (c == '"') {
    for (c = in.get(); c != std::char_traits<char>::eof() && c != '"'; c = in.get()) keep(c);
    if (c == std::char_traits<char>::eof()) throw FileError{kInputPastEnd};
    // Whatever follows the closing quote up to the separator is ignored.
    for (c = in.get(); c != std::char_traits<char>::eof() && c != ',' && !isLineEnd(c); c = in.get()) {
    }
  } else {
    for (; c != std::char_traits<char>::eof() && c != ',' && !isLineEnd(c); c = in.get()) keep(c);
  }
  if (isLineEnd(c)) skipLineEnd(in, c);
  return field;
}

}  // namespace

void readEnvironmentFields(std::istream& in, EnvironmentFields& fields) {
  BoundedInput input(in);
  fields.stateName = readField(input);
  fields.stateCode = readField(input);
  fields.shading = readField(input);
}

Recovery onRunTimeError(StartUpResult& state) {
  switch (state.errorContext) {
    case ErrorContext::Probe:
      state.errorContext = ErrorContext::None;
      return Recovery::ContinueStartUp;
    case ErrorContext::EnvironmentFile:
      return stepDataDrive(state) ? Recovery::RetryEnvironmentFile : Recovery::GiveUpSearch;
    case ErrorContext::None:
      break;
  }
  return Recovery::Stop;
}

bool stepDataDrive(StartUpResult& state) {
  const char drive = state.dataDirectory[0];
  if (drive == 'B') {
    state.dataDirectory.clear();
    return false;
  }
  state.dataDirectory[0] = kDriveOrder[kDriveOrder.find(drive) + 1];
  if (state.dataDirectory[0] == 'A') state.dataDirectory = "A:";
  return true;
}

void probeColourDisplay(const DriveMap& drives, StartUpResult& state) {
  state.style.colourMode = 'N';
  state.errorContext = ErrorContext::Probe;
  try {
    if (drives.attributeOf("ORBIDEX.EXE") == 32) state.style.colourMode = 'Y';
    state.errorContext = ErrorContext::None;
  } catch (const FileError&) {
    onRunTimeError(state);
  }
}

void readEnvironmentFile(const DriveMap& drives, EnvironmentFields& fields, StartUpResult& state) {
  for (;;) {
    state.errorContext = ErrorContext::EnvironmentFile;
    ++state.attempts;
    try {
      std::istringstream file(environmentFileBytes(drives.resolve(state.dataDirectory + "TAXDATA.KVD")));
      readEnvironmentFields(file, fields);
      break;
    } catch (const FileError&) {
      if (onRunTimeError(state) != Recovery::RetryEnvironmentFile) break;
    }
  }
  state.errorContext = ErrorContext::None;
}

void selectShading(ScreenStyle& style) {
  if (style.fillChar != 0) return;
  if (style.shaded()) {
    style.fillChar = 176;
    style.shadowChar = 178;
    return;
  }
  style.fillChar = 32;
  style.shadowChar = style.colour() ? 219 : 32;
}

StartUpResult settleStartUp(const DriveMap& drives, const StyleOverrides& overrides) {
  StartUpResult result;
  probeColourDisplay(drives, result);
  EnvironmentFields fields;
  readEnvironmentFile(drives, fields, result);
  result.profile = {fields.stateName.substr(0, kMaxStateName), fields.stateCode};
  if (fields.stateName.empty()) {
    result.style.colourMode = 'N';
    result.profile = {"NOT FOUND", "XX"};
  }
  result.style.shadePattern = fields.shading == "Y" ? 'Y' : 'N';
  if (overrides.colour) result.style.colourMode = *overrides.colour ? 'Y' : 'N';
  if (overrides.shaded) result.style.shadePattern = *overrides.shaded ? 'Y' : 'N';
  selectShading(result.style);
  return result;
}

StartUpChoice decideStartUp(const DriveMap& drives, const StyleOverrides& overrides) {
  const StartUpResult result = settleStartUp(drives, overrides);
  return {result.style, result.profile, result.dataDirectory.empty()};
}

ProgramOutcome runProgram(Console& console, Session& s, const DriveMap& drives, const StyleOverrides& overrides) {
  return runSession(console, s, [&drives, &overrides] { return decideStartUp(drives, overrides); });
}

}  // namespace taxes
