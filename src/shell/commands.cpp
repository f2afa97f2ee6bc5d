/*
 * Dispatches a command number to the one routine that carries it out on the shared Program; a
 * number outside 1 to 5 returns with nothing done.
 */
#include "shell/commands.h"

#include "items/item_list.h"
#include "othertax/corporate_screen.h"
#include "othertax/estate_planner.h"
#include "reports/tax_report.h"
#include "reports/text_window.h"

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
