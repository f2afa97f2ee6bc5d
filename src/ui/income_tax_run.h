// The income tax computation run from the screens: the questions the entries
// ask are put with the entry dialogs first, then the computation runs.
#pragma once

#include <optional>

#include "engine/income_tax.h"
#include "ui/session.h"

namespace taxes {

// Puts the questions asked with the entry dialogs, each answer entered into
// the session's entries as the dialog leaves it. The item 24 question is put
// only fromItemList, the item 45 question once per program run and only
// while the previous run found nothing to limit the investment interest by.
Answers askQuestions(Ui& ui, Session& s, const Questions& asked, bool fromItemList);

// Asks the questions, runs the computation on the session's entries and
// keeps its results there; fromItemList for F3 in the item list. A result
// too large for an amount is reported in the dialog window; no result then,
// with every entry and answer kept and the results of the previous run.
std::optional<IncomeTaxResult> runIncomeTax(Ui& ui, Session& s, bool fromItemList);

}  // namespace taxes
