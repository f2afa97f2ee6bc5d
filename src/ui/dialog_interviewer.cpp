#include "ui/dialog_interviewer.h"

#include "report/catalogue.h"
#include "ui/amount_dialog.h"
#include "ui/entry_sequences.h"
#include "ui/item_rules.h"
#include "ui/layout.h"

namespace taxes {

namespace {

constexpr int kLabelWidth = 28;

void showOverflowNotice(Ui& ui) {
  clearDialogInterior(ui);
  ui.write(10, 36, "THE TAX CANNOT BE COMPUTED:", kWindowColours);
  ui.write(12, 36, "A RESULT WOULD BE LARGER THAN", kWindowColours);
  ui.write(13, 36, "2,147,483,647 DOLLARS.", kWindowColours);
  ui.write(14, 36, "Please check the largest amounts.", kWindowColours);
  ui.write(16, 40, "(Press any key to continue)", kWindowColours);
  ui.waitKey();
  clearDialogInterior(ui);
}

}  // namespace

std::int32_t DialogInterviewer::askExemptions() {
  enterItem(ui_, s_, codeOf(Item::Exemptions));
  return s_.entries.item(Item::Exemptions);
}

// The yes/no questions are drawn on an empty dialog interior, whatever the
// window showed before the run.
std::int32_t DialogInterviewer::askAgeBlind() {
  clearDialogInterior(ui_);
  taxes::askAgeBlind(ui_, s_.entries);
  return s_.entries.ageBlindCount;
}

std::optional<std::int32_t> DialogInterviewer::askMedicalInsurance() {
  if (!fromItemList_) return std::nullopt;
  enterItem(ui_, s_, codeOf(Item::MedicalInsurance));
  return s_.entries.item(Item::MedicalInsurance);
}

std::int32_t DialogInterviewer::askPension() {
  clearDialogInterior(ui_);
  taxes::askPension(ui_, s_.entries);
  return s_.entries.item(Item::PensionParticipant);
}

// Asked whatever the view holds, so the label comes from the catalogue.
std::int32_t DialogInterviewer::askInvestmentIncome() {
  if (s_.investmentIncomeAsked || s_.engine.allowedInvestmentInterest != 0) return 0;
  constexpr int code = codeOf(Item::OtherInvestmentIncome);
  TaxEntries& e = s_.entries;
  clearDialogInterior(ui_);
  e.item(code) = askAmount(ui_, {.label = std::string(catalogueItemLine(code).substr(0, kLabelWidth)),
                                 .signRule = signRuleOf(code),
                                 .shown = e.item(code),
                                 .hints = hintsOf(code)});
  s_.investmentIncomeAsked = true;
  return e.item(code);
}

bool runIncomeTax(Ui& ui, Session& s, bool fromItemList) {
  DialogInterviewer interviewer(ui, s, fromItemList);
  try {
    const IncomeTaxResult result = computeIncomeTax(s.entries, interviewer, *s.law->income);
    // The screens show what the run changed: the computed items, the capped
    // rental loss, the Keogh mark and the payments made negative.
    s.entries.itemValues = result.entries.itemValues;
    s.engine = result.values;
  } catch (const AmountOverflow&) {
    showOverflowNotice(ui);
    return false;
  }
  return true;
}

}  // namespace taxes
