// The question sequences of the items that are not one plain amount:
// exemptions, age and blindness, and the per-spouse amounts of
// self-employment income, wages and IRA contributions; pension participation.
// The view supplies the item labels the dialogs show.
#pragma once

#include "engine/tax_entries.h"
#include "report/view_buffer.h"
#include "ui/ui.h"

namespace taxes {

// Item 4: a count of at least 1 (2 on a joint return), stored as dollars.
void askExemptions(Ui& ui, TaxEntries& e, const ViewBuffer& view);
// Item 5: two yes/no questions, four on a joint return, counted.
void askAgeBlind(Ui& ui, TaxEntries& e);
// Item 6, per spouse on a joint return.
void askSelfEmployment(Ui& ui, TaxEntries& e, const ViewBuffer& view);
// Item 7, per spouse on a joint return.
void askWages(Ui& ui, TaxEntries& e, const ViewBuffer& view);
// Item 19, per spouse on a joint return, each held to its limit.
void askIra(Ui& ui, TaxEntries& e, const ViewBuffer& view);
// Item 47: 1 for yes, -1 for no.
void askPension(Ui& ui, TaxEntries& e);

}  // namespace taxes
