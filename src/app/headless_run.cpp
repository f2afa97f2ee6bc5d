#include "app/headless_run.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "app/startup.h"
#include "console/headless_console.h"

namespace taxes {

int runHeadlessScript(std::string_view script, bool attrs, const DriveMap& drives, std::ostream& out,
                      std::ostream& err, const Law& law) {
  std::vector<ScriptStep> steps;
  try {
    steps = parseKeyScript(script);
  } catch (const KeyScriptError& e) {
    err << "taxes: key script: " << e.what() << '\n';
    return 2;
  }
  HeadlessConsole console(std::move(steps), out, attrs);
  auto program = std::make_unique<Program>(console);
  program->law = &law;
  const ProgramOutcome outcome = runProgram(*program, drives);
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
  // Screens that could not be written (a full disk, a closed pipe) are a
  // failure, not a run that went well.
  if (!out.flush()) {
    err << "taxes: cannot write to standard output\n";
    return 2;
  }
  return 0;
}

int runHeadless(const std::string& path, bool attrs, const DriveMap& drives, std::ostream& out, std::ostream& err,
                const Law& law) {
  std::string script;
  if (path == "-") {
    script.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      err << "taxes: --keys: cannot read " << path << '\n';
      return 2;
    }
    script.assign(std::istreambuf_iterator<char>(file), {});
  }
  return runHeadlessScript(script, attrs, drives, out, err, law);
}

}  // namespace taxes
