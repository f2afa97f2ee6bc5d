// What lives across the commands of one run of the program.
#pragma once

#include <string>

#include "engine/income_tax.h"
#include "engine/tax_entries.h"
#include "report/view_buffer.h"
#include "ui/other_tax_state.h"
#include "ui/ui.h"

namespace taxes {

struct StateProfile {
  std::string name;  // "NOT FOUND" when no environment file was read
  std::string code;  // "XX" when no state is known
};

struct MenuPosition {
  int cursor = 0;  // highlighted line 1..6; 0 before the first drawing
  int move = 1;    // pending move, applied at the next drawing
};

struct Session {
  ScreenStyle style;
  StateProfile profile;
  MenuPosition menu;
  TaxEntries entries;
  // The values of the last income tax computation; a run starts from those
  // of the run before (the investment income question is asked once).
  EngineValues engine;
  OtherTaxState otherTax;
  // The entries are kept in a return file: the screens that would say they
  // are forgotten say that they are saved.
  bool entriesSaved = false;
  // The text last loaded for browsing. It outlives its command: after ENTR
  // the item list stays loaded, and the amount dialogs of later commands take
  // their item labels from it.
  ViewBuffer view;
};

}  // namespace taxes
