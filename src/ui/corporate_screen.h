// The CTAX command: the corporate income tax on one typed amount.
#pragma once

#include "law/other_tax_law.h"
#include "ui/other_tax_state.h"
#include "ui/ui.h"

namespace taxes {

// Runs inside the dialog window the dispatcher has drawn; Esc in the amount
// field returns at once.
void computeCorporateTax(Ui& ui, OtherTaxState& state, const CorporateTaxLaw& law);

}  // namespace taxes
