// What lives across the commands of one run of the program.
#pragma once

#include <string>

#include "engine/income_tax.h"
#include "engine/tax_entries.h"
#include "law/law.h"
#include "ui/browsed_view.h"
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
  // The law every computation of this run of the program applies.
  const Law* law = &kLawEarly1993;
  TaxEntries entries;
  EngineValues engine;  // of the last income tax run
  // Set once item 45 has been asked for; never reset during a run of the program.
  bool investmentIncomeAsked = false;
  OtherTaxState otherTax;
  // The entries are kept in a return file: the screens that would say they
  // are forgotten say that they are saved.
  bool entriesSaved = false;
  // The text last loaded for browsing. It outlives its command: after ENTR
  // the item list stays loaded, and the amount dialogs of later commands take
  // their item labels from it.
  BrowsedView view;
};

}  // namespace taxes
