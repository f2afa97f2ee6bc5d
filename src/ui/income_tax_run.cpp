#include "ui/income_tax_run.h"

#include "report/catalogue.h"
#include "ui/amount_dialog.h"
#include "ui/item_entry.h"
#include "ui/entry_sequences.h"
#include "ui/item_rules.h"
#include "ui/layout.h"

namespace taxes {

namespace {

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

// Asked whatever the view holds, so the label comes from the catalogue.
std::int32_t askInvestmentIncome(Ui& ui, Session& s) {
  constexpr int code = codeOf(Item::OtherInvestmentIncome);
  TaxEntries& e = s.entries;
  clearDialogInterior(ui);
  e.item(code) = askAmount(ui, {.label = std::string(itemLabelOf(catalogueItemLine(code))),
                                .signRule = signRuleOf(code),
                                .shown = e.item(code),
                                .hints = hintsOf(code)});
  s.investmentIncomeAsked = true;
  return e.item(code);
}

}  // namespace

// The yes/no questions are drawn on an empty dialog interior, whatever the
// window showed before the run.
Answers askQuestions(Ui& ui, Session& s, const Questions& asked, bool fromItemList) {
  TaxEntries& e = s.entries;
  Answers answers;
  if (asked.exemptions) {
    enterItem(ui, s, codeOf(Item::Exemptions));
    answers.exemptions = e.item(Item::Exemptions);
  }
  if (asked.ageBlind) {
    clearDialogInterior(ui);
    askAgeBlind(ui, e);
    answers.ageBlindCount = e.ageBlindCount;
  }
  if (asked.medicalInsurance && fromItemList) {
    enterItem(ui, s, codeOf(Item::MedicalInsurance));
    answers.medicalInsurance = e.item(Item::MedicalInsurance);
  }
  if (asked.pension) {
    clearDialogInterior(ui);
    askPension(ui, e);
    answers.pension = e.item(Item::PensionParticipant);
  }
  if (asked.investmentIncome && !s.investmentIncomeAsked && s.engine.allowedInvestmentInterest == 0)
    answers.investmentIncome = askInvestmentIncome(ui, s);
  return answers;
}

std::optional<IncomeTaxResult> runIncomeTax(Ui& ui, Session& s, bool fromItemList) {
  const Answers answers = askQuestions(ui, s, questionsFor(s.entries), fromItemList);
  try {
    IncomeTaxResult result = computeIncomeTax(s.entries, answers, *s.law->income);
    // The screens show what the run changed: the computed items, the capped
    // rental loss, the Keogh mark and the payments made negative.
    s.entries.itemValues = result.entries.itemValues;
    s.engine = result.values;
    return result;
  } catch (const AmountOverflow&) {
    showOverflowNotice(ui);
    return std::nullopt;
  }
}

}  // namespace taxes
