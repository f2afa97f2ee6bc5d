// The 1993 federal individual income tax computation. Pure: no screen code.
// Where the computation needs an answer from the user in the middle of a run
// it asks an Interviewer, which the screens answer with dialogs and the batch
// mode from the row.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "engine/tax_entries.h"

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
  // Set once item 45 has been asked for; never reset during a run of the program.
  bool investmentIncomeAsked = false;
};

// The questions a run may ask. Each answer is written into the TaxEntries the
// interviewer was built with (the same object the engine is computing on).
class Interviewer {
 public:
  virtual ~Interviewer() = default;
  virtual void askExemptions() = 0;        // item 4 is 0 at the start of a run
  virtual void askAgeBlind() = 0;          // the age and blindness questions were never asked
  virtual void askMedicalInsurance() = 0;  // item 24, for the self-employed health limit (ENTR only)
  virtual void askPension() = 0;           // an IRA contribution without a pension answer
  virtual void askInvestmentIncome() = 0;  // item 45, for the investment interest limit
};

struct EngineOptions {
  // The item 24 question is asked only when the run comes from the item list.
  bool fromItemList = false;
};

// A result that does not fit a signed 32-bit amount. The run stops; the
// entries typed so far are kept.
class AmountOverflow : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The whole computation in its fixed order; writes every result into
// entries.itemValues and the intermediate values into engine.
void computeIncomeTax(TaxEntries& entries, EngineValues& engine, Interviewer& interviewer,
                      const EngineOptions& options);

// The amount the detailed report shows on the line of an item code after a
// run: the values table entry, except the wages (both spouses) and the six
// amounts the engine allowed from an entry (items 14, 15, 20, 28, 30, 31).
std::int32_t reportValue(const TaxEntries& entries, const EngineValues& engine, int code);

// The steps of computeIncomeTax, in the order it runs them. Each reads what
// the earlier steps left in entries and engine and writes its own results.
void netCapitalGains(TaxEntries& entries, EngineValues& engine);
void computeIncomeAndAgi(TaxEntries& entries, EngineValues& engine, Interviewer& interviewer,
                         const EngineOptions& options);
// Taxable benefits from the current income subtotal and adjustments.
std::int32_t computeTaxableSocialSecurity(const TaxEntries& entries, const EngineValues& engine);
// Each spouse's allowed IRA contribution, held in single precision.
struct IraAllowances {
  float husband = 0;
  float wife = 0;
};
// The active participant's phase-out; may lower the allowances and item 19.
void limitIraDeduction(TaxEntries& entries, const EngineValues& engine, IraAllowances& allowances);
void computeExemptionPhaseOut(TaxEntries& entries, EngineValues& engine);
void computeItemizedDeductions(TaxEntries& entries, EngineValues& engine, Interviewer& interviewer);
void chooseDeduction(TaxEntries& entries, EngineValues& engine);
void computeRegularTax(const TaxEntries& entries, EngineValues& engine);
void computeSelfEmploymentTax(const TaxEntries& entries, EngineValues& engine);
void computeCredits(const TaxEntries& entries, EngineValues& engine);
void computeMinimumTax(TaxEntries& entries, EngineValues& engine);
void settleBalance(TaxEntries& entries, EngineValues& engine);

}  // namespace taxes
