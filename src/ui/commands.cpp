#include "ui/commands.h"

#include "ui/item_list.h"
#include "ui/corporate_screen.h"
#include "ui/estate_planner.h"
#include "report/tax_report.h"
#include "ui/report_screen.h"
#include "ui/text_window.h"

namespace taxes {

void runCommand(Program& p, int k) {
  switch (k) {
    case 1:
      loadItemList(p);
      return;
    case 2:
      buildTaxReport(p);
      return;
    case 3:
      computeCorporateTax(p);
      return;
    case 4:
      runEstatePlanner(p);
      return;
    case 5:
      loadTextView(p);
      return;
    default:
      return;
  }
}

}  // namespace taxes
