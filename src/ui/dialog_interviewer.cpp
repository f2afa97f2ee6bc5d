#include "ui/dialog_interviewer.h"

#include "ui/summary_screen.h"
#include "ui/amount_dialog.h"
#include "ui/entry_sequences.h"
#include "ui/layout.h"

namespace taxes {

namespace {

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

std::int32_t DialogInterviewer::askExemptions() {
  enterCode(p_, codeOf(Item::Exemptions));
  return p_.entries.item(Item::Exemptions);
}

// The yes/no questions are drawn on an empty dialog interior, whatever the
// window showed before the run.
std::int32_t DialogInterviewer::askAgeBlind() {
  clearDialogInterior(p_.ui);
  taxes::askAgeBlind(p_);
  return p_.entries.ageBlindCount;
}

std::optional<std::int32_t> DialogInterviewer::askMedicalInsurance() {
  if (p_.ui.commandCode != "ENTR") return std::nullopt;
  enterCode(p_, codeOf(Item::MedicalInsurance));
  return p_.entries.item(Item::MedicalInsurance);
}

std::int32_t DialogInterviewer::askPension() {
  clearDialogInterior(p_.ui);
  taxes::askPension(p_);
  return p_.entries.item(Item::PensionParticipant);
}

std::int32_t DialogInterviewer::askInvestmentIncome() {
  if (p_.investmentIncomeAsked || p_.engine.allowedInvestmentInterest != 0) return 0;
  p_.catalogue.seek(kInvestmentIncomeLine);
  p_.view.line(kSpareViewLine) = p_.catalogue.readLine();
  enterCode(p_, codeOf(Item::OtherInvestmentIncome));
  p_.investmentIncomeAsked = true;
  return p_.entries.item(Item::OtherInvestmentIncome);
}

bool runIncomeTax(Program& p) {
  DialogInterviewer interviewer(p);
  try {
    const IncomeTaxResult result = computeIncomeTax(p.entries, interviewer, *p.law->income);
    // The screens show what the run changed: the computed items, the capped
    // rental loss, the Keogh mark and the payments made negative.
    p.entries.itemValues = result.entries.itemValues;
    p.engine = result.values;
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
