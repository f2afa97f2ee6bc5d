#include "ui/commands.h"

#include "report/text_view.h"
#include "ui/corporate_screen.h"
#include "ui/estate_planner.h"
#include "ui/item_list.h"
#include "ui/report_screen.h"
#include "ui/text_window.h"

namespace taxes {

namespace {

CommandEnd showGeneralHelp(Ui& ui, Session& s) {
  drawTextWindow(ui, Browse::Help);
  Catalogue catalogue;
  fillHelpText(s.view, catalogue, *s.law);
  return {showTextView(ui, s, Browse::Help), true};
}

}  // namespace

CommandEnd runCommand(Ui& ui, Session& s, int k) {
  switch (k) {
    case 1:
      loadItemList(ui, s);
      return {k};
    case 2:
      return buildTaxReport(ui, s);
    case 3:
      computeCorporateTax(ui, s.otherTax, *s.law->corporate);
      return {k};
    case 4:
      // The planner's own result tells whether the whole screen was redrawn.
      return {k, runEstatePlanner(ui, s)};
    case 5:
      return showGeneralHelp(ui, s);
    default:
      return {k};
  }
}

}  // namespace taxes
