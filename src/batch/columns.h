// Every column of the batch calculator in one place: the input columns and
// the rules their values follow, the output columns in report order with
// their short names, and the one rule that names an item's column.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "law/items.h"

namespace taxes {

// An item's column: item and its code in three digits, as item008.
std::string itemColumnName(int code);

// A column of the returns input.
struct InputColumn {
  // The amounts come last, exemptions first among them.
  enum class Kind : std::uint8_t {
    Id, Status, AgeBlind, Pension, Weight, Exemptions, WagesHusband, WagesWife, SeHusband, SeWife, IraHusband, IraWife,
    Item
  };
  Kind kind = Kind::Id;
  int itemCode = 0;  // of an item column
  SignRule signRule = SignRule::NotNegative;  // of an amount
  std::string name;  // lower case, as messages name it
};

// Why a row (or a column name) is refused: messages read "COLUMN: reason".
struct RowError {
  std::string column;
  std::string reason;
};

// The column a header name stands for: case is ignored, and blanks and tabs
// around the name. Without a column, error says why: an empty column, or the
// name and "unknown column" with the reason when the item has one.
struct ColumnLookup {
  std::optional<InputColumn> column;
  RowError error;
};
ColumnLookup findInputColumn(std::string_view name);

// Every name a header may use: the named columns, then the item columns by
// code.
std::vector<std::string> inputColumnNames();

// A header must name these; a row must give them.
inline constexpr std::string_view kRequiredColumns[] = {"status", "exemptions"};

// An output column after id: the report value of an item code.
struct ResultColumn {
  int code;
  std::string_view shortName;  // lower case, words joined by '_': `--header labels`
};

// Every report line with a value, in report order, then 97 (the gain under
// the 28% ceiling).
inline constexpr ResultColumn kResultColumns[] = {
    {7, "wages"},
    {8, "taxable_interest"},
    {9, "dividends"},
    {10, "state_tax_refunds"},
    {96, "net_capital_gain"},
    {12, "ordinary_gain"},
    {13, "ira_pension_distributions"},
    {14, "taxable_social_security"},
    {15, "allowed_rental_loss"},
    {16, "other_business_income"},
    {17, "other_income"},
    {101, "total_income"},
    {18, "reimbursed_employee_expenses"},
    {19, "ira_deduction"},
    {20, "self_employed_health_deduction"},
    {21, "keogh_sep_deduction"},
    {22, "early_withdrawal_penalty"},
    {23, "alimony_paid"},
    {48, "half_self_employment_tax"},
    {102, "total_adjustments"},
    {103, "agi"},
    {24, "medical_insurance"},
    {25, "other_medical"},
    {118, "less_self_employed_health"},
    {104, "less_medical_floor"},
    {105, "medical_deduction"},
    {26, "state_local_taxes"},
    {27, "mortgage_interest"},
    {28, "investment_interest"},
    {30, "charitable_contributions"},
    {31, "casualty_losses"},
    {32, "moving_expenses"},
    {33, "unreimbursed_employee_expenses"},
    {34, "misc_investment_expenses"},
    {35, "misc_other_deductions"},
    {106, "less_misc_floor"},
    {107, "misc_deductions_net"},
    {36, "misc_deductions_not_subject"},
    {108, "total_itemized_deductions"},
    {100, "itemized_phase_out"},
    {99, "net_itemized_deductions"},
    {109, "deduction"},
    {110, "personal_exemptions"},
    {114, "exemption_phase_out"},
    {98, "net_personal_exemptions"},
    {111, "taxable_income"},
    {112, "regular_tax"},
    {113, "self_employment_tax"},
    {37, "retirement_plan_penalty_tax"},
    {38, "credits_recaptured"},
    {115, "alternative_minimum_tax"},
    {116, "allowable_credits"},
    {117, "net_tax_liability"},
    {119, "tax_withheld"},
    {120, "estimated_payments"},
    {121, "net_tax_due"},
    {97, "ceiling_gain"},
};

// The short name of the output column of an item code; empty for a code
// without one.
constexpr std::string_view resultShortName(int code) {
  for (const ResultColumn& column : kResultColumns)
    if (column.code == code) return column.shortName;
  return {};
}

// The item codes of the output columns, in their order.
inline constexpr auto kResultCodes = [] {
  std::array<int, std::size(kResultColumns)> codes{};
  for (std::size_t k = 0; k < codes.size(); ++k) codes[k] = kResultColumns[k].code;
  return codes;
}();

// One line of the column list: name, input or output, the label the item
// list or the report shows, and the rule (input) or the name `--header
// labels` writes (output).
struct ColumnDescription {
  std::string name, kind, label, rule;
};
// Every input column, then id and every output column.
std::vector<ColumnDescription> describeColumns();

}  // namespace taxes
