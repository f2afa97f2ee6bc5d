#include "ui/program.h"

#include <new>
#include <stdexcept>

#include "report/money.h"
#include "ui/menu.h"

namespace taxes {
namespace {

// Clears the screen, reads the start-up files and prepares the menu.
void startUp(Program& p, const StartUpDecision& decide) {
  p.ui.screen().clear({7, 0});
  const StartUpChoice choice = decide();
  // A failed search ends with the screen cleared once more in 7 on 0.
  if (choice.searchGaveUp) p.ui.screen().clear({7, 0});
  p.ui.style = choice.style;
  p.profile = choice.profile;
  buildMenu(p);
}

}  // namespace

ProgramOutcome runProgram(Program& p, const StartUpDecision& decide) {
  try {
    try {
      startUp(p, decide);
      drawFullScreen(p);
      p.fullScreenRedrawn = false;
      menuLoop(p);
    } catch (const MainChosen&) {
      return {EndKind::Main, 0};
    } catch (const KeysExhausted&) {
      return {EndKind::Keys, 0};
    } catch (const ProgramStopped& stopped) {
      return {EndKind::Error, stopped.errorNumber};
    } catch (const ConsoleInterrupted&) {
      throw;
    } catch (...) {
      stopWithError(p, runTimeErrorNumber());
    }
  } catch (const ProgramStopped& stopped) {
    return {EndKind::Error, stopped.errorNumber};
  }
  return {EndKind::Main, 0};
}

void stopWithError(Program& p, int errorNumber) {
  Screen& screen = p.ui.screen();
  screen.print("UNRECOVERABLE ERROR -- #" + plainNumber(errorNumber), screen.currentColours());
  screen.newLine();
  p.ui.console.present();
  p.ui.console.delay(3);
  throw ProgramStopped{errorNumber};
}

int runTimeErrorNumber() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return 7;
  } catch (const std::out_of_range&) {
    return 9;
  } catch (const std::overflow_error&) {
    return 6;
  } catch (const FileError& e) {
    return e.number;
  } catch (...) {
    return 51;
  }
}

}  // namespace taxes
