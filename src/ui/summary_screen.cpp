#include "ui/summary_screen.h"

#include <array>
#include <string>

#include "report/money.h"
#include "ui/layout.h"

namespace taxes {

namespace {

constexpr int kLabelColumn = 35;
constexpr int kAmountEnd = 70;  // right edge of the 13-character amount field

struct SummaryRow {
  const char* label;  // 23 characters, ending in a blank
  long long amount;
};

void writeRow(Ui& ui, int row, const SummaryRow& r) {
  ui.write(row, kLabelColumn, r.label, kWindowColours);
  // A 14-character negative amount takes the label's trailing blank.
  const std::string amount = groupedAmount(r.amount);
  ui.write(row, kAmountEnd + 1 - static_cast<int>(amount.size()), amount, kWindowColours);
}

}  // namespace

void showTaxSummary(Ui& ui, const TaxEntries& entries, const EngineValues& v) {
  // Sums and negations in 64 bits: a negated minimum does not fit 32.
  const std::array<SummaryRow, 10> rows{{
      {"TOTAL INCOME:          ", v.totalIncome},
      {"   LESS:  ADJUSTMENTS: ", -static_cast<long long>(v.adjustmentsTotal)},
      {"ADJUSTED GROSS INCOME: ", v.adjustedGrossIncome},
      {"   LESS:  DEDUCTIONS:  ", -static_cast<long long>(v.deductionUsed)},
      {"   LESS:  EXEMPTIONS:  ", -(static_cast<long long>(entries.item(Item::Exemptions)) - v.exemptionPhaseOut)},
      {"TAXABLE INCOME:        ", v.taxableIncome},
      {"REGULAR TAX LIABILITY: ", v.regularTax},
      {"   LESS:  TAX CREDITS: ", -static_cast<long long>(v.allowedCredits)},
      {"   PLUS: OTHER TAXES:  ", static_cast<long long>(v.selfEmploymentTax) + v.additionalTaxes + v.minimumTax},
      {"NET TAX LIABILITY:     ", v.netTax},
  }};
  clearDialogInterior(ui);
  ui.write(8, 42, "1993 INCOME TAX SUMMARY:", kWindowColours);
  ui.write(9, kLabelColumn, repeat(36, 205), kWindowColours);
  for (std::size_t i = 0; i < rows.size(); ++i) writeRow(ui, 10 + static_cast<int>(i), rows[i]);
  ui.waitKey();
}

}  // namespace taxes
