/*
 * Checks the entries, computes the tax, then puts the report into the session's view and browses
 * it until Esc. The view may still hold the item list that amount dialogs take labels from, so the
 * report replaces it only after the computation. Each path returns the menu line to highlight
 * next.
 */
#include "ui/report_screen.h"

#include "report/tax_report.h"
#include "ui/income_tax_run.h"
#include "ui/layout.h"
#include "ui/text_window.h"

namespace taxes {
namespace {

constexpr int kEntryMenuLine = 1, kReportMenuLine = 2;

void refuseWithoutEntries(Ui& ui, const TaxEntries& e) {
  // When both are missing, only the filing status is named.
  const char* missing = e.filingStatus == kNoStatus ? "FILING STATUS...." : "PERSONAL EXEMPTIONS....";
  ui.write(13, 42, "YOU MUST FIRST ENTER", kWindowColours);
  ui.write(14, 42, missing, kWindowColours);
  ui.waitKey();
}

}  // namespace

CommandEnd buildTaxReport(Ui& ui, Session& s) {
  if (s.entries.filingStatus == kNoStatus || s.entries.exemptionCount == 0) {
    refuseWithoutEntries(ui, s.entries);
    // The menu comes back with ENTR highlighted, where the entries are made.
    return {kEntryMenuLine};
  }
  const std::optional<IncomeTaxResult> result = runIncomeTax(ui, s, false);
  if (!result) return {kReportMenuLine};
  drawTextWindow(ui, Browse::Report);
  Catalogue catalogue;
  fillTaxReport(s.view, catalogue, *result, *s.law->income);
  return {showTextView(ui, s, Browse::Report), true};
}

}  // namespace taxes
