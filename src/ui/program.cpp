/*
 * Turns one run of the program into a ProgramOutcome. Start-up fills the session before the screen
 * and menu use it, and the exception that ends the menu loop picks the outcome. An unexpected one
 * is mapped to a number, shown by stopWithError and comes back as ProgramStopped.
 */
#include "ui/program.h"

#include <new>
#include <stdexcept>

#include "report/money.h"
#include "ui/layout.h"
#include "ui/menu.h"

namespace taxes {
namespace {

// Clears the screen, reads the start-up files and prepares the menu.
void startUp(Console& console, Session& s, const StartUpDecision& decide) {
  console.screen().clear({7, 0});
  const StartUpChoice choice = decide();
  // A failed search ends with the screen cleared once more in 7 on 0.
  if (choice.searchGaveUp) console.screen().clear({7, 0});
  s.style = choice.style;
  s.profile = choice.profile;
  s.menu = {};
}

}  // namespace

ProgramOutcome runSession(Console& console, Session& s, const StartUpDecision& decide) {
  try {
    try {
      startUp(console, s, decide);
      Ui ui(console, s.style);
      drawFullScreen(ui, s.view, *s.law);
      menuLoop(ui, s);
    } catch (const MainChosen&) {
      return {EndKind::Main, 0};
    } catch (const KeysExhausted&) {
      return {EndKind::Keys, 0};
    } catch (const ProgramStopped& stopped) {
      return {EndKind::Error, stopped.errorNumber};
    } catch (const ConsoleInterrupted&) {
      // Without this handler the catch-all would report the interruption as a run-time error.
      throw;
    } catch (...) {
      // Throws ProgramStopped, which the sibling handlers above cannot catch; the outer try does.
      stopWithError(console, runTimeErrorNumber());
    }
  } catch (const ProgramStopped& stopped) {
    return {EndKind::Error, stopped.errorNumber};
  }
  return {EndKind::Main, 0};
}

void stopWithError(Console& console, int errorNumber) {
  Screen& screen = console.screen();
  screen.print("UNRECOVERABLE ERROR -- #" + plainNumber(errorNumber), screen.currentColours());
  screen.newLine();
  console.present();
  console.delay(3);
  throw ProgramStopped{errorNumber};
}

// Call it only inside a handler: the bare throw rethrows the current exception, and with none it
// ends in std::terminate.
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
