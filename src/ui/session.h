// The module-wide state of one run of the program, owned by one object and
// passed by reference to every routine that needs it.
#pragma once

#include <string>

#include "engine/income_tax.h"
#include "law/law.h"
#include "report/catalogue.h"
#include "engine/tax_entries.h"
#include "report/view_buffer.h"
#include "ui/other_tax_state.h"
#include "ui/ui.h"

namespace taxes {

struct StateProfile {
  std::string name;  // "NOT FOUND" when no environment file was read
  std::string code;  // "XX" when no state is known
};

struct MenuState {
  int cursor = 0;  // highlighted line 1..6; 0 before the first drawing
  int move = 1;    // pending move, applied at the next drawing
};

// Parameters of the item entry dispatcher and the amount dialog.
struct EntryDialog {
  int currentItem = 0;
  int entryCaption = 0;  // 0 none, 1 "(FOR HUSBAND)", 2 "(FOR WIFE)"
  int signRule = 0;      // -1 not positive, 0 not negative, 1 either sign
  std::int32_t shownValue = kShowItemValue;
};

struct Program {
  explicit Program(Console& console) : ui(console) {}

  Ui ui;
  StateProfile profile;
  MenuState menu;
  Catalogue catalogue;
  ViewBuffer view;
  // The law every computation of this run of the program applies.
  const Law* law = &kLawEarly1993;
  TaxEntries entries;
  EngineValues engine;  // of the last income tax run
  // Set once item 45 has been asked for; never reset during a run of the program.
  bool investmentIncomeAsked = false;
  EntryDialog dialog;
  OtherTaxState otherTax;
  bool summaryRequested = false;
  // Set by drawFullScreen: the command that ran has redrawn the whole screen,
  // so the dispatcher does not clear the dialog area after it.
  bool fullScreenRedrawn = false;
};

}  // namespace taxes
