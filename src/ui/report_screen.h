// The ITAX command: the detailed income tax report in the text window.
#pragma once

#include "ui/session.h"

namespace taxes {

// Refuses without a filing status and exemptions; otherwise computes, shows
// the report and redraws the whole screen.
void buildTaxReport(Program& p);

}  // namespace taxes
