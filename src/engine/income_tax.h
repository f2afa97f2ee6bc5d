// The 1993 federal individual income tax computation. Pure: no screen code.
// The questions a return needs answered come first (questionsFor); the
// screens answer them with dialogs and the batch mode from the row, and the
// computation takes the entries and the answers and returns its results.
#pragma once

#include <cstdint>

#include "engine/amount_overflow.h"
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

// The questions a run of these entries needs answered. Each depends on the
// entries alone, so all of them are put before the run, in this order.
struct Questions {
  bool exemptions = false;        // item 4 is 0
  bool ageBlind = false;          // the age and blindness questions were never asked
  bool medicalInsurance = false;  // item 20 claimed without item 24
  bool pension = false;           // an IRA contribution without item 47, after the Keogh rule
  bool investmentIncome = false;  // item 28 without item 45

  bool operator==(const Questions&) const = default;
};
Questions questionsFor(const TaxEntries& entries);

// The answers to the questions; an answer whose question the entries do not
// ask is not read. Whether a question is really put to the user is the
// caller's choice: one not put is answered 0, except the age and blindness
// questions, which count the yes answers.
struct Answers {
  std::int32_t exemptions = 0;        // item 4, the personal exemptions in dollars
  std::int32_t ageBlindCount = 0;     // the yes answers to the age and blindness questions
  std::int32_t medicalInsurance = 0;  // item 24; 0: the self-employed health deduction is not allowed
  std::int32_t pension = 0;           // item 47: 1 an active participant, -1 not
  std::int32_t investmentIncome = 0;  // item 45; 0 is the same as not asking
};

// What a run returns: the entries as the run took them (the answers kept,
// the rental loss capped, the Keogh rule and the payments' signs applied)
// with every computed item filled in; the amount the detailed report shows
// on the line of each item code; and the intermediate values.
struct IncomeTaxResult {
  // Copies the entries once, without clearing them first.
  explicit IncomeTaxResult(const TaxEntries& entered) : entries(entered) {}

  TaxEntries entries;
  // The values table, except the wages (both spouses) and the six amounts
  // the engine allowed from an entry (items 14, 15, 20, 28, 30, 31).
  ItemValues shown;
  EngineValues values;
};

// The whole computation in its fixed order. Throws AmountOverflow.
IncomeTaxResult computeIncomeTax(const TaxEntries& entries, const Answers& answers, const IncomeTaxLaw& law);

// The Keogh rule: a Keogh or SEP deduction makes the taxpayer a participant
// unless the answer already says so; the mark goes away with the deduction.
// Returns item 47 as the run takes it.
std::int32_t pensionAnswerWithKeogh(std::int32_t keogh, std::int32_t pensionAnswer);

// The steps of computeIncomeTax, in the order it runs them, on the run's own
// entries and values: each reads what the earlier steps left there and
// writes its own results.
void netCapitalGains(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine);
void computeIncomeAndAgi(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine);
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
void computeItemizedDeductions(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine);
// After computeItemizedDeductions: how much of the gain under the 28% ceiling
// the investment interest not yet allowed could be deducted against, were
// it elected as investment income.
std::int32_t ceilingGainTheInterestCanUse(const IncomeTaxLaw& law, const TaxEntries& entries,
                                          const EngineValues& engine);
void chooseDeduction(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine);
void computeRegularTax(const IncomeTaxLaw& law, const TaxEntries& entries, EngineValues& engine);
void computeSelfEmploymentTax(const IncomeTaxLaw& law, const TaxEntries& entries, EngineValues& engine);
void computeCreditsAndMinimumTax(const IncomeTaxLaw& law, TaxEntries& entries, EngineValues& engine);
void settleBalance(TaxEntries& entries, EngineValues& engine);

}  // namespace taxes
