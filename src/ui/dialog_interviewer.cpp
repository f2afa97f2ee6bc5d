#include "ui/dialog_interviewer.h"

#include "report/catalogue.h"
#include "ui/amount_dialog.h"
#include "ui/entry_sequences.h"
#include "ui/item_rules.h"
#include "ui/layout.h"

namespace taxes {

namespace {

constexpr int kExemptionsItem = 4, kMedicalInsuranceItem = 24, kInvestmentIncomeItem = 45;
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

void DialogInterviewer::askExemptions() { enterItem(ui_, s_, kExemptionsItem); }

// The yes/no questions are drawn on an empty dialog interior, whatever the
// window showed before the run.
void DialogInterviewer::askAgeBlind() {
  clearDialogInterior(ui_);
  taxes::askAgeBlind(ui_, s_.entries);
}

void DialogInterviewer::askMedicalInsurance() { enterItem(ui_, s_, kMedicalInsuranceItem); }

void DialogInterviewer::askPension() {
  clearDialogInterior(ui_);
  taxes::askPension(ui_, s_.entries);
}

// Asked whatever the view holds, so the label comes from the catalogue.
void DialogInterviewer::askInvestmentIncome() {
  TaxEntries& e = s_.entries;
  clearDialogInterior(ui_);
  e.item(kInvestmentIncomeItem) =
      askAmount(ui_, {.label = std::string(catalogueItemLine(kInvestmentIncomeItem).substr(0, kLabelWidth)),
                      .signRule = signRuleOf(kInvestmentIncomeItem),
                      .shown = e.item(kInvestmentIncomeItem),
                      .hints = hintsOf(kInvestmentIncomeItem)});
}

bool runIncomeTax(Ui& ui, Session& s, bool fromItemList) {
  DialogInterviewer interviewer(ui, s);
  try {
    computeIncomeTax(s.entries, s.engine, interviewer, {.fromItemList = fromItemList});
  } catch (const AmountOverflow&) {
    showOverflowNotice(ui);
    return false;
  }
  return true;
}

}  // namespace taxes
