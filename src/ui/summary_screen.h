// The one-screen summary of an income tax computation shown on F3.
#pragma once

#include "engine/income_tax.h"
#include "engine/tax_entries.h"
#include "ui/ui.h"

namespace taxes {

// Shows the main results of the last computation and waits for a key.
void showTaxSummary(Ui& ui, const TaxEntries& entries, const EngineValues& results);

}  // namespace taxes
