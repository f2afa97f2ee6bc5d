// taxes in a web page: the page's settings become the start-up files of the
// in-memory drive C, then the program runs as it does in a terminal.
//   arguments: STATE-NAME STATE-CODE SHADED(Y/N) COLOUR(Y/N)
#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/drives.h"
#include "app/startup.h"
#include "web/web_console.h"

namespace {

constexpr const char* kDriveC = "/c";

EM_JS(void, pageEnded, (int kind, int errorNumber), { Module.page.ended(kind, errorNumber); });

// A field of the environment file in quotes: only printable ASCII, and no
// quote, which would end the field early.
std::string quotedField(std::string_view text) {
  std::string out = "\"";
  for (char c : text.substr(0, 80))
    if (c >= 32 && c < 127 && c != '"') out += c;
  return out + "\"";
}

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

}  // namespace

int main(int argc, char** argv) {
  writeStartupFiles(argument(argc, argv, 1), argument(argc, argv, 2), argument(argc, argv, 3) == "Y",
                    argument(argc, argv, 4) == "Y");
  taxes::DriveMap drives;
  drives.map(std::string("C=") + kDriveC);
  taxes::WebConsole console;
  auto session = std::make_unique<taxes::Session>();
  const taxes::ProgramOutcome outcome = taxes::runProgram(console, *session, drives);
  console.present();
  pageEnded(static_cast<int>(outcome.kind), outcome.errorNumber);
  return 0;
}
