#include "ui/corporate_screen.h"

#include <cmath>
#include <optional>
#include <string>

#include "report/money.h"
#include "text/number.h"
#include "engine/corporate_tax.h"
#include "engine/rounding.h"
#include "law/other_tax_law.h"
#include "ui/layout.h"
#include "ui/line_editor.h"

namespace taxes {

namespace {

// The amount dialog's tone for a number too large to store.
constexpr int kTooLargeHz = 400, kTooLargeTicks = 5;

// The typed income in whole dollars; empty on Esc. A number beyond a 32-bit
// amount (an exponent makes one fit in the field) is refused and read again.
std::optional<std::int32_t> readCorporateIncome(Ui& ui) {
  for (;;) {
    ui.field.row = 13;
    ui.field.col = 50;
    readField(ui);
    if (ui.answer == std::string(1, kEsc)) return std::nullopt;
    const long double income = roundToWhole(readNumber(ui.answer));
    if (fitsInt32(income)) return static_cast<std::int32_t>(income);
    ui.tone(kTooLargeHz, kTooLargeTicks);
  }
}

void askServiceCorporation(Program& p) {
  Ui& ui = p.ui;
  // The Esc hint no longer applies: the question cannot be left.
  ui.write(25, 26, std::string(50, ' '), ui.pick({15, 1}, {7, 0}));
  clearDialogAndNoteRow(ui);
  // The rate the law in force applies (34% early in 1993, 35% as enacted).
  const long percent = std::lround(p.law->corporate->serviceCorporationRate * 100.0L);
  ui.hints = {"Is corporation a `personal", "service corporation' subject", "to flat " + std::to_string(percent) + "% tax rate?"};
  askYesNo(ui);
  p.otherTax.serviceCorporation = ui.answer;
}

}  // namespace

void computeCorporateTax(Program& p) {
  Ui& ui = p.ui;
  OtherTaxState& state = p.otherTax;
  ui.write(11, 39, "ENTER CORP'S TAXABLE INCOME:", kWindowColours);
  ui.write(16, 39, "(May be positive or negative)", kWindowColours);
  const std::optional<std::int32_t> income = readCorporateIncome(ui);
  if (!income) return;
  state.corporateIncome = *income;
  if (state.corporateIncome > 0) askServiceCorporation(p);
  state.corporateTax = corporateTax(state.corporateIncome, state.serviceCorporation == "Y", *p.law->corporate);
  // Same lengths as the prompt lines, so they cover the prompt and the amount.
  ui.write(11, 39, "    FEDERAL CORPORATION     ", kWindowColours);
  ui.write(13, 41, "INCOME TAX IS: " + formatMoney(state.corporateTax, ui.commandCode), kWindowColours);
  ui.write(16, 39, " (Press any key to continue) ", kWindowColours);
  ui.waitKey();
}

}  // namespace taxes
