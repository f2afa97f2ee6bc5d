// The 1993 federal individual income tax computation. Pure: no screen code.
// It takes the entries and returns them computed; where it needs an answer
// from the user in the middle of a run it asks an Interviewer, which the
// screens answer with dialogs and the batch mode from the row.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "engine/tax_entries.h"
#include "law/income_law.h"

namespace taxes {
// Intermediate results of the last run, kept for the summary and the report.
// "single" values are held in single precision, as the computation stores them.
struct EngineValues {
  float netCapitalGainLoss = 0;
  std::int32_t ceilingGain = 0;
  std::int32_t incomeSubtotal = 0;
  std::int32_t adjustmentsTotal = 0;
  std::int32_t totalIncome = 0;
  std::int32_t adjustedGrossIncome = 0;
  std::int32_t rentalTestIncome = 0;
  std::int32_t iraTestIncome = 0;
  std::int32_t taxableSocialSecurity = 0;
  std::int32_t allowedRentalLoss = 0;
  std::int32_t selfEmployedHealthDeduction = 0;
  std::int32_t allowedInvestmentInterest = 0;
  std::int32_t allowedCharitable = 0;
  std::int32_t allowedCasualtyLoss = 0;
  float floorBase = 0;
  std::int32_t medicalDeduction = 0;
  std::int32_t netMiscDeduction = 0;
  std::int32_t netInvestmentIncome = 0;
  std::int32_t totalItemized = 0;
  std::int32_t itemizedPhaseOut = 0;
  std::int32_t phaseOutCap = 0;
  std::int32_t standardDeduction = 0;
  std::int32_t deductionUsed = 0;
  std::int32_t exemptionPhaseOut = 0;
  std::int32_t taxableIncome = 0;
  float taxableIncomeSingle = 0;
  std::int32_t regularTax = 0;
  std::int32_t selfEmploymentTax = 0;
  std::int32_t additionalTaxes = 0;
  float minimumTaxIncome = 0;
  float tentativeMinimumTax = 0;
  std::int32_t minimumTax = 0;
  std::int32_t generalBusinessCredit = 0;
  std::int32_t allowedCredits = 0;
  std::int32_t netTax = 0;
};

// The questions a run may ask, each returning its answer, which the run
// keeps in its entries. Whether a question is really put to the user is the
// interviewer's choice where an answer without asking is given below.
class Interviewer {
 public:
  virtual ~Interviewer() = default;
  // Item 4, the personal exemptions in dollars; asked when item 4 is 0.
  virtual std::int32_t askExemptions() = 0;
  // The number of yes answers to the age and blindness questions; asked
  // when they were never asked.
  virtual std::int32_t askAgeBlind() = 0;
  // Item 24, for the self-employed health limit; asked when a deduction is
  // claimed without it. No answer: the deduction is not allowed.
  virtual std::optional<std::int32_t> askMedicalInsurance() = 0;
  // Item 47: 1 an active participant, -1 not; asked with an IRA contribution
  // and no answer.
  virtual std::int32_t askPension() = 0;
  // Item 45, for the investment interest limit; asked with investment
  // interest and no item 45. Answering 0 is the same as not asking.
  virtual std::int32_t askInvestmentIncome() = 0;
};

// What a run returns: the entries as the run took them (the answers kept,
// the rental loss capped, the Keogh rule and the payments' signs applied)
// with every computed item filled in, and the intermediate values.
struct IncomeTaxResult {
  // Copies the entries once, without clearing them first.
  explicit IncomeTaxResult(const TaxEntries& entered) : entries(entered) {}

  TaxEntries entries;
  EngineValues values;
};

// A result that does not fit a signed 32-bit amount. The run stops; the
// entries typed so far are kept.
class AmountOverflow : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole computation in its fixed order. Throws AmountOverflow.
IncomeTaxResult computeIncomeTax(const TaxEntries& entries, Interviewer& interviewer, const IncomeTaxLaw& law);

// The amount the detailed report shows on the line of an item code after a
// run: the values table entry, except the wages (both spouses) and the six
// amounts the engine allowed from an entry (items 14, 15, 20, 28, 30, 31).
std::int32_t reportValue(const TaxEntries& entries, const EngineValues& engine, int code);
// Puts the report's amounts into the values table after a run, for a reader
// of every line: then each code's reportValue is its entry.
void storeReportValues(TaxEntries& entries, const EngineValues& engine);

// The Keogh rule: a Keogh or SEP deduction makes the taxpayer a participant
// unless the answer already says so; the mark goes away with the deduction.
// Returns item 47 as the run takes it.
std::int32_t pensionAnswerWithKeogh(std::int32_t keogh, std::int32_t pensionAnswer);

// Whether a run of these entries asks the pension question.
bool asksPension(const TaxEntries& entries);

// The steps of computeIncomeTax, in the order it runs them, on the run's own
// entries and values: each reads what the earlier steps left there and
// writes its own results.
void netCapitalGains(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine);
void computeIncomeAndAgi(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine, Interviewer& interviewer);
// Taxable benefits from the current income subtotal and adjustments.
std::int32_t computeTaxableSocialSecurity(const IncomeTaxLaw& law, const TaxEntries& entries,
                                          const EngineValues& engine);
// Each spouse's allowed IRA contribution, held in single precision.
struct IraAllowances {
  float husband = 0;
  float wife = 0;
};
// The active participant's phase-out; may lower the allowances and item 19.
void limitIraDeduction(const IncomeTaxLaw& law, TaxEntries& entries, const EngineValues& engine,
                       IraAllowances& allowances);
void computeExemptionPhaseOut(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine);
void computeItemizedDeductions(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine,
                               Interviewer& interviewer);
void chooseDeduction(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine);
void computeRegularTax(const IncomeTaxLaw& law, const TaxEntries& entries, EngineValues& engine);
void computeSelfEmploymentTax(const IncomeTaxLaw& law, const TaxEntries& entries, EngineValues& engine);
void computeCreditsAndMinimumTax(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine);
void settleBalance(TaxEntries& entries, EngineValues& engine);

}  // namespace taxes
