/*
 * Turns a numeric result code into the short name of its output column. One compile-time table
 * holds the code and name pairs, and the lookup walks it from the front until a code matches.
 * There is no state and nothing to set up first, so calls may come from any thread. A code without
 * an entry gives an empty view, which the caller has to tell apart from a name.
 */
#include "batch/result_columns.h"

#include <algorithm>
#include <iterator>

namespace taxes {
namespace {

// The name views a string literal, so a view handed out by the lookup stays valid for the whole
// run.
struct NamedResult {
  int code;
  std::string_view name;
};

// In report order, as kResultCodes.
constexpr NamedResult kResultNames[] = {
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

}  // namespace

// A linear scan, because the table follows the report and not the codes: 96 stands between 10 and
// 12, so a binary search by code would miss entries.
std::string_view resultColumnName(int code) {
  const auto named = std::find_if(std::begin(kResultNames), std::end(kResultNames),
                                  [&](const NamedResult& r) { return r.code == code; });
  // Code 7 gives "wages"; 29 has no entry, so the scan reaches the end and the result is empty.
  return named == std::end(kResultNames) ? std::string_view{} : named->name;
}

}  // namespace taxes
