/*
 * Runs the full program on an in-memory screen with the keys of a script. Both entry points parse
 * the complete script first, one from text and one from a descriptor, and turn a parse error into
 * status 2. The shared runner then prepares the session, runs the program, and prints the last
 * screen and a line saying how it ended.
 */
#include "app/headless_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>

#include "app/messages.h"
#include "console/headless_console.h"

namespace taxes {
namespace {

// Runs the program on a script that has been read and checked.
int runScript(KeyScript script, bool attrs, const DriveMap& drives, std::ostream& out, std::ostream& err,
              const StyleOverrides& overrides, const Law& law, const OpenedReturn* opened) {
  HeadlessConsole console(std::move(script), out, attrs);
  auto session = std::make_unique<Session>();
  if (opened) startWithReturn(*session, *opened);
  // The session keeps a pointer, so the caller's law must outlive the run.
  session->law = &law;
  const ProgramOutcome outcome = runProgram(console, *session, drives, overrides);
  console.dumpScreen();
  switch (outcome.kind) {
    case EndKind::Main:
      out << "exit main\n";
      break;
    case EndKind::Error:
      out << "exit error " << outcome.errorNumber << '\n';
      break;
    case EndKind::Keys:
      out << "exit keys\n";
      break;
  }
  const int status = writtenStatus(out, err, 0);
  // Saving takes an output that was written, an opened return and an end through MAIN. After an
  // end of kind Error or Keys the file is left as it was.
  if (status != 0 || !opened || outcome.kind != EndKind::Main) return status;
  return saveReturn(opened->file, session->entries, SaveReason::Main, err);
}

// Closes the file it owns (not standard input) when it goes.
class ScriptFile {
 public:
  // A failed open is not reported here: the descriptor is -1, and readScript turns that into
  // nullopt.
  explicit ScriptFile(const std::string& path)
      : fd_(path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC)), owned_(path != "-") {}
  ~ScriptFile() {
    if (owned_ && fd_ >= 0) close(fd_);
  }
  // Two copies would close the same descriptor twice.
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
  bool owned_;
};

// Reads and checks the script up to its end; nullopt when it cannot be read.
// A folder fails its first read. Throws KeyScriptError.
std::optional<KeyScript> readScript(int fd) {
  if (fd < 0) return std::nullopt;
  KeyScriptParser parser;
  char buffer[1 << 16];
  std::size_t total = 0;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read is no failure; the read is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return parser.finish();
    const std::size_t size = static_cast<std::size_t>(n);
    if (total + size > kMaxKeyScriptBytes) {
      // The bytes up to the limit are parsed before the length is refused, so a syntax error among
      // them is the one reported. A script of exactly the limit passes.
      parser.feed(std::string_view(buffer, kMaxKeyScriptBytes - total));
      throw KeyScriptError("longer than " + std::to_string(kMaxKeyScriptBytes) + " bytes (16 MiB) at offset " +
                           std::to_string(kMaxKeyScriptBytes));
    }
    parser.feed(std::string_view(buffer, size));
    total += size;
  }
}

}  // namespace

int runHeadlessScript(std::string_view script, bool attrs, const DriveMap& drives, std::ostream& out,
                      std::ostream& err, const StyleOverrides& overrides, const Law& law, const OpenedReturn* opened) {
  KeyScriptParser parser;
  KeyScript parsed;
  try {
    parser.feed(script);
    parsed = parser.finish();
  } catch (const KeyScriptError& e) {
    reportError(err, std::string("key script: ") + e.what());
    return 2;
  }
  return runScript(std::move(parsed), attrs, drives, out, err, overrides, law, opened);
}

int runHeadless(const std::string& path, bool attrs, const DriveMap& drives, std::ostream& out, std::ostream& err,
                const StyleOverrides& overrides, const Law& law, const OpenedReturn* opened) {
  std::optional<KeyScript> script;
  try {
    // The file lives in this block alone, so its descriptor is closed before the program runs, and
    // also when the parser throws.
    const ScriptFile file(path);
    script = readScript(file.fd());
  } catch (const KeyScriptError& e) {
    reportError(err, std::string("key script: ") + e.what());
    return 2;
  }
  // Covers a failed open as well as a failed read.
  if (!script) {
    reportError(err, "--keys: cannot read " + (path == "-" ? std::string("standard input") : path));
    return 2;
  }
  return runScript(std::move(*script), attrs, drives, out, err, overrides, law, opened);
}

}  // namespace taxes
