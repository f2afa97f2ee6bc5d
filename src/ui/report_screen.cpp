#include "ui/report_screen.h"

#include "ui/dialog_interviewer.h"
#include "ui/layout.h"
#include "ui/text_window.h"

namespace taxes {
namespace {

void refuseWithoutEntries(Program& p) {
  const char* missing = p.entries.filingStatus == kNoStatus ? "FILING STATUS...." : "PERSONAL EXEMPTIONS....";
  p.ui.write(13, 42, "YOU MUST FIRST ENTER", kWindowColours);
  p.ui.write(14, 42, missing, kWindowColours);
  // The menu comes back with ENTR highlighted, where the entries are made.
  p.menu.cursor = 0;
  p.menu.move = 1;
  p.ui.waitKey();
}

}  // namespace

void buildTaxReport(Program& p) {
  if (p.entries.filingStatus == kNoStatus || p.entries.exemptionCount == 0) {
    refuseWithoutEntries(p);
    return;
  }
  if (!runIncomeTax(p)) return;
  loadTextView(p);
}

}  // namespace taxes
