#include "ui/corporate_screen.h"

#include <cmath>
#include <optional>
#include <string>

#include "report/money.h"
#include "text/number.h"
#include "engine/corporate_tax.h"
#include "law/other_tax_law.h"
#include "ui/layout.h"
#include "ui/tones.h"
#include "ui/line_editor.h"

namespace taxes {

namespace {

// The typed income in whole dollars; empty on Esc. Text that is no number
// and a number beyond a 32-bit amount (an exponent makes one fit in the
// field) are refused and read again.
std::optional<std::int32_t> readCorporateIncome(Ui& ui) {
  for (;;) {
    const std::optional<std::string> typed = readField(ui, {13, 50});
    if (!typed) return std::nullopt;
    const std::optional<long double> typedIncome = readTypedNumber(*typed);
    if (const std::optional<std::int32_t> income = typedIncome ? wholeDollars(*typedIncome) : std::nullopt) return income;
    sound(ui, tones::kIncomeRefused);
  }
}

std::string askServiceCorporation(Ui& ui, const CorporateTaxLaw& law) {
  // The Esc hint no longer applies: the question cannot be left.
  ui.write(25, 26, std::string(50, ' '), ui.pick({15, 1}, {7, 0}));
  clearDialogAndNoteRow(ui);
  // The rate the law in force applies (34% early in 1993, 35% as enacted).
  const long percent = std::lround(law.serviceCorporationRate * 100.0L);
  return askYesNo(ui, {"Is corporation a `personal", "service corporation' subject",
                       "to flat " + std::to_string(percent) + "% tax rate?"})
             ? "Y"
             : "N";
}

}  // namespace

void computeCorporateTax(Ui& ui, OtherTaxState& state, const CorporateTaxLaw& law) {
  ui.write(11, 39, "ENTER CORP'S TAXABLE INCOME:", kWindowColours);
  ui.write(16, 39, "(May be positive or negative)", kWindowColours);
  const std::optional<std::int32_t> income = readCorporateIncome(ui);
  if (!income) return;
  state.corporateIncome = *income;
  if (state.corporateIncome > 0) state.serviceCorporation = askServiceCorporation(ui, law);
  state.corporateTax = corporateTax(state.corporateIncome, state.serviceCorporation == "Y", law);
  // Same lengths as the prompt lines, so they cover the prompt and the amount.
  ui.write(11, 39, "    FEDERAL CORPORATION     ", kWindowColours);
  ui.write(13, 41, "INCOME TAX IS: " + formatMoney(state.corporateTax, "CTAX"), kWindowColours);
  ui.write(16, 39, " (Press any key to continue) ", kWindowColours);
  ui.waitKey();
}

}  // namespace taxes
