// The ITAX command: the detailed income tax report in the text window.
#pragma once

#include "ui/command.h"
#include "ui/session.h"

namespace taxes {

// Refuses without a filing status and exemptions; otherwise computes, shows
// the report and redraws the whole screen.
CommandEnd buildTaxReport(Ui& ui, Session& s);

}  // namespace taxes
