#include "ui/dialog_interviewer.h"

#include "ui/summary_screen.h"
#include "ui/amount_dialog.h"
#include "ui/entry_sequences.h"
#include "ui/layout.h"

namespace taxes {

namespace {

constexpr int kExemptionsItem = 4, kMedicalInsuranceItem = 24, kInvestmentIncomeItem = 45;
// The catalogue line of item 45, and the view line it is copied to so that
// the amount dialog finds its label whatever the view holds.
constexpr int kInvestmentIncomeLine = 121;
constexpr int kSpareViewLine = 200;

void enterCode(Program& p, int code) {
  p.dialog.currentItem = code;
  enterItem(p);
}

void showOverflowNotice(Program& p) {
  clearDialogInterior(p.ui);
  p.ui.write(10, 36, "THE TAX CANNOT BE COMPUTED:", kWindowColours);
  p.ui.write(12, 36, "A RESULT WOULD BE LARGER THAN", kWindowColours);
  p.ui.write(13, 36, "2,147,483,647 DOLLARS.", kWindowColours);
  p.ui.write(14, 36, "Please check the largest amounts.", kWindowColours);
  p.ui.write(16, 40, "(Press any key to continue)", kWindowColours);
  p.ui.waitKey();
  clearDialogInterior(p.ui);
}

}  // namespace

void DialogInterviewer::askExemptions() { enterCode(p_, kExemptionsItem); }

// The yes/no questions are drawn on an empty dialog interior, whatever the
// window showed before the run.
void DialogInterviewer::askAgeBlind() {
  clearDialogInterior(p_.ui);
  taxes::askAgeBlind(p_);
}

void DialogInterviewer::askMedicalInsurance() { enterCode(p_, kMedicalInsuranceItem); }

void DialogInterviewer::askPension() {
  clearDialogInterior(p_.ui);
  taxes::askPension(p_);
}

void DialogInterviewer::askInvestmentIncome() {
  p_.catalogue.seek(kInvestmentIncomeLine);
  p_.view.line(kSpareViewLine) = p_.catalogue.readLine();
  enterCode(p_, kInvestmentIncomeItem);
}

bool runIncomeTax(Program& p) {
  DialogInterviewer interviewer(p);
  try {
    computeIncomeTax(p.entries, p.engine, interviewer, {.fromItemList = p.ui.commandCode == "ENTR"});
  } catch (const AmountOverflow&) {
    showOverflowNotice(p);
    return false;
  }
  // The run leaves no help lines behind for the next dialog.
  p.ui.hints.clear();
  if (p.summaryRequested) showTaxSummary(p);
  return true;
}

}  // namespace taxes
