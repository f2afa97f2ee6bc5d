// taxes in a web page: the page's settings become the start-up files of the
// in-memory drive C, the return the browser keeps is opened as --return
// opens a file, then the program runs as it does in a terminal.
//   arguments: STATE-NAME STATE-CODE SHADED(Y/N) COLOUR(Y/N), the names in
//   UTF-8 (what code page 437 cannot show is left out)
#include <emscripten.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/drives.h"
#include "app/return_file.h"
#include "app/startup.h"
#include "text/cp437.h"
#include "text/utf8.h"
#include "web/web_console.h"

namespace {

constexpr const char* kDriveC = "/c";
// Where the browser's kept return lives while the program runs.
constexpr const char* kReturnPath = "/c/RETURN.CSV";

EM_JS(void, pageEnded, (int kind, int errorNumber), { Module.page.ended(kind, errorNumber); });
// The page's kept return, if it has one, written to path; 0 when it has none.
EM_JS(int, pageWriteKeptReturn, (const char* path), {
  const bytes = Module.page.keptReturn();
  if (!bytes) return 0;
  FS.writeFile(UTF8ToString(path), bytes);
  return 1;
});
EM_JS(void, pageKeepReturn, (const char* bytes, int length), {
  Module.page.keepReturn(HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, pageRefused, (const char* message), { Module.page.refused(UTF8ToString(message)); });

// A name from the page in code page 437, without what the environment file
// cannot hold: a quote would end the field early, control codes end lines.
std::string fieldText(std::string_view utf8) {
  std::string out;
  while (!utf8.empty() && out.size() < 80) {
    const taxes::Utf8Char c = taxes::decodeUtf8(utf8);
    if (c.status != taxes::Utf8Status::Character) {
      utf8.remove_prefix(1);
      continue;
    }
    utf8.remove_prefix(c.length);
    const auto code = taxes::unicodeToCp437(c.codePoint);
    if (code && *code >= 32 && *code != '"') out += static_cast<char>(*code);
  }
  return out;
}

std::string quotedField(std::string_view text) { return "\"" + fieldText(text) + "\""; }

std::string argument(int argc, char** argv, int index) { return index < argc ? argv[index] : ""; }

// The suite's environment file, and its main program when the page asks for
// colour (a missing ORBIDEX.EXE means monochrome).
void writeStartupFiles(const std::string& state, const std::string& code, bool shaded, bool colour) {
  const std::filesystem::path drive(kDriveC);
  std::filesystem::create_directories(drive / "KVD");
  std::ofstream(drive / "KVD" / "TAXDATA.KVD", std::ios::binary)
      << quotedField(state) << ',' << quotedField(code) << ',' << (shaded ? "\"Y\"" : "\"N\"") << "\r\n";
  if (colour)
    std::ofstream(drive / "ORBIDEX.EXE", std::ios::binary) << "MZ";
  else
    std::filesystem::remove(drive / "ORBIDEX.EXE");
}

// The run's return, saved by the program's own writer into the in-memory
// file and handed to the page whenever the entries change, so that a closed
// tab loses nothing.
class KeptReturn {
 public:
  explicit KeptReturn(const taxes::OpenedReturn& opened) : file_(opened.file), saved_(taxes::returnText(opened.entries)) {}

  void keepIfChanged(const taxes::TaxEntries& entries) {
    if (taxes::returnText(entries) != saved_) keep(entries);
  }

  // As leaving through MAIN saves a --return file.
  void keep(const taxes::TaxEntries& entries) {
    std::ostringstream failure;
    if (taxes::saveReturn(file_, entries, taxes::SaveReason::Main, failure) != 0) {
      pageRefused(("The return could not be kept: " + failure.str()).c_str());
      return;
    }
    std::ifstream in(kReturnPath, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pageKeepReturn(bytes.data(), static_cast<int>(bytes.size()));
    // Opened again, so that the next save starts from what was saved.
    taxes::TaxEntries reread;
    taxes::openReturn(kReturnPath, "", reread, file_);
    saved_ = taxes::returnText(entries);
  }

 private:
  taxes::ReturnFile file_;
  std::string saved_;
};

// The message of a refused return without the in-memory path.
std::string refusal(const std::string& message) {
  const std::string prefix = std::string(kReturnPath) + ": ";
  return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
}

}  // namespace

int main(int argc, char** argv) {
  // What a shell would have set: the in-memory files are created readable
  // (the runtime starts with a mask that leaves them no permissions at all).
  ::umask(022);
  writeStartupFiles(argument(argc, argv, 1), argument(argc, argv, 2), argument(argc, argv, 3) == "Y",
                    argument(argc, argv, 4) == "Y");
  std::filesystem::remove(kReturnPath);
  pageWriteKeptReturn(kReturnPath);
  taxes::OpenedReturn opened;
  if (const std::string refused = taxes::openReturn(kReturnPath, "", opened.entries, opened.file); !refused.empty()) {
    pageRefused(refusal(refused).c_str());
    return 0;
  }
  taxes::DriveMap drives;
  drives.map(std::string("C=") + kDriveC);
  taxes::WebConsole console;
  auto session = std::make_unique<taxes::Session>();
  taxes::startWithReturn(*session, opened);
  KeptReturn kept(opened);
  // A new return is kept at once, so that it can be downloaded as it is.
  if (!opened.file.existed) kept.keep(session->entries);
  console.onIdle([&] { kept.keepIfChanged(session->entries); });
  const taxes::ProgramOutcome outcome = taxes::runProgram(console, *session, drives);
  console.present();
  if (outcome.kind != taxes::EndKind::Error) kept.keep(session->entries);
  pageEnded(static_cast<int>(outcome.kind), outcome.errorNumber);
  return 0;
}
