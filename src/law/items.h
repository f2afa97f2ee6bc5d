// The items of the income tax return by name, and what each one is: its code
// (the index of the values table, the number the catalogue shows, the NNN of
// the batch columns itemNNN), how it gets its value and which sign a typed
// amount may have. Every reader of item codes asks this one table.
#pragma once

#include <array>
#include <cstdint>

namespace taxes {

// Size of the values table: every item code is below it.
constexpr int kItemCodes = 178;

// Each enumerator's value is the item's code.
enum class Item : std::uint8_t {
  Exemptions = 4,                  // personal exemptions in dollars (the count times the amount)
  AgeBlind = 5,                    // the age 65 and blindness questions
  SelfEmploymentIncome = 6,        // per spouse, outside the table
  Wages = 7,                       // per spouse, outside the table
  TaxableInterest = 8,
  Dividends = 9,
  StateTaxRefunds = 10,
  LongTermGain = 11,
  NetOrdinaryGain = 12,
  TaxablePensions = 13,
  SocialSecurityBenefits = 14,
  ActiveRentalLoss = 15,
  OtherBusinessIncome = 16,
  OtherIncome = 17,
  ReimbursedEmployeeExpenses = 18,
  IraDeduction = 19,               // the contributions per spouse are outside the table
  SelfEmployedHealthInsurance = 20,
  Keogh = 21,                      // Keogh and SEP deductions
  EarlyWithdrawalPenalty = 22,
  AlimonyPaid = 23,
  MedicalInsurance = 24,           // the whole medical insurance paid
  OtherMedical = 25,
  StateLocalTaxes = 26,
  HomeMortgageInterest = 27,
  InvestmentInterest = 28,
  Charitable = 30,
  CasualtyLosses = 31,
  MovingExpenses = 32,
  UnreimbursedEmployeeExpenses = 33,
  MiscInvestmentExpenses = 34,
  MiscOtherDeductions = 35,
  MiscNotSubjectToFloor = 36,
  RetirementPlanPenaltyTax = 37,
  CreditsRecaptured = 38,
  GeneralBusinessCredits = 39,
  MiscCredits = 40,
  PriorYearMinimumTaxCredit = 41,
  MinimumTaxAdjustments = 42,
  PrivateActivityBondInterest = 43,
  OtherInvestmentIncome = 45,
  TaxExemptInterest = 46,
  PensionParticipant = 47,         // 1 yes, -1 no, 2 by the Keogh rule, 0 not answered
  HalfSelfEmploymentTax = 48,
  ShortTermGain = 95,
  NetCapitalGain = 96,
  CeilingGain = 97,                // the gain taxed at no more than the ceiling rate
  NetExemptions = 98,              // negative
  NetItemized = 99,                // negative
  ItemizedPhaseOut = 100,
  TotalIncome = 101,
  TotalAdjustments = 102,          // negative
  AdjustedGrossIncome = 103,
  MedicalFloor = 104,              // negative
  MedicalDeduction = 105,
  MiscFloor = 106,                 // negative
  NetMiscDeduction = 107,
  TotalItemized = 108,             // negative
  StandardDeduction = 109,         // negative
  ExemptionsDeducted = 110,        // negative
  TaxableIncome = 111,
  RegularTax = 112,
  SelfEmploymentTax = 113,
  ExemptionPhaseOut = 114,
  MinimumTax = 115,
  AllowedCredits = 116,            // negative
  NetTax = 117,
  SelfEmployedHealthDeduction = 118,  // negative
  TaxWithheld = 119,               // typed positive, negative after a run
  EstimatedPayments = 120,         // typed positive, negative after a run
  NetTaxDue = 121,
  // The estate planner's amounts: kept with a return, not used by the income tax.
  Spouse1Estate = 175,             // also the single taxable estate
  Spouse2Estate = 176,
  GrowthRate = 177,                // percent a year
};

constexpr int codeOf(Item item) { return static_cast<int>(item); }

// How an item gets its value.
enum class ItemEntry : std::uint8_t {
  Typed,     // one amount in the amount dialog; a batch column of its own
  Asked,     // its own sequence of questions; batch columns named for what they hold
  Computed,  // written by the computation
};

// Which sign a typed amount may have; the values are the dialog's own codes.
enum class SignRule : std::int8_t { NotPositive = -1, NotNegative = 0, EitherSign = 1 };

struct ItemFacts {
  Item item;
  ItemEntry entry;
  SignRule sign;
};

namespace item_table {

using enum Item;
constexpr ItemEntry T = ItemEntry::Typed, A = ItemEntry::Asked, C = ItemEntry::Computed;
constexpr SignRule N = SignRule::NotNegative, P = SignRule::NotPositive, E = SignRule::EitherSign;

inline constexpr ItemFacts kItems[] = {
    {Exemptions, A, N},
    {AgeBlind, A, N},
    {SelfEmploymentIncome, A, N},
    {Wages, A, N},
    {TaxableInterest, T, N},
    {Dividends, T, N},
    {StateTaxRefunds, T, N},
    {LongTermGain, T, E},
    {NetOrdinaryGain, T, E},
    {TaxablePensions, T, N},
    {SocialSecurityBenefits, T, N},
    {ActiveRentalLoss, T, P},  // the allowance works on losses only
    {OtherBusinessIncome, T, E},
    {OtherIncome, T, N},
    {ReimbursedEmployeeExpenses, T, N},
    {IraDeduction, A, N},
    {SelfEmployedHealthInsurance, T, N},
    {Keogh, T, N},
    {EarlyWithdrawalPenalty, T, N},
    {AlimonyPaid, T, N},
    {MedicalInsurance, T, N},
    {OtherMedical, T, N},
    {StateLocalTaxes, T, N},
    {HomeMortgageInterest, T, N},
    {InvestmentInterest, T, N},
    {Charitable, T, N},
    {CasualtyLosses, T, N},
    {MovingExpenses, T, N},
    {UnreimbursedEmployeeExpenses, T, N},
    {MiscInvestmentExpenses, T, N},
    {MiscOtherDeductions, T, N},
    {MiscNotSubjectToFloor, T, N},
    {RetirementPlanPenaltyTax, T, N},
    {CreditsRecaptured, T, N},
    {GeneralBusinessCredits, T, N},
    {MiscCredits, T, N},
    {PriorYearMinimumTaxCredit, T, N},
    {MinimumTaxAdjustments, T, E},
    {PrivateActivityBondInterest, T, N},
    {OtherInvestmentIncome, T, E},
    {TaxExemptInterest, T, N},
    {PensionParticipant, A, N},
    {HalfSelfEmploymentTax, C, N},
    {ShortTermGain, T, E},
    {NetCapitalGain, C, N},
    {CeilingGain, C, N},
    {NetExemptions, C, N},
    {NetItemized, C, N},
    {ItemizedPhaseOut, C, N},
    {TotalIncome, C, N},
    {TotalAdjustments, C, N},
    {AdjustedGrossIncome, C, N},
    {MedicalFloor, C, N},
    {MedicalDeduction, C, N},
    {MiscFloor, C, N},
    {NetMiscDeduction, C, N},
    {TotalItemized, C, N},
    {StandardDeduction, C, N},
    {ExemptionsDeducted, C, N},
    {TaxableIncome, C, N},
    {RegularTax, C, N},
    {SelfEmploymentTax, C, N},
    {ExemptionPhaseOut, C, N},
    {MinimumTax, C, N},
    {AllowedCredits, C, N},
    {NetTax, C, N},
    {SelfEmployedHealthDeduction, C, N},
    {TaxWithheld, T, N},
    {EstimatedPayments, T, N},
    {NetTaxDue, C, N},
    {Spouse1Estate, T, N},
    {Spouse2Estate, T, N},
    {GrowthRate, T, E},
};

constexpr std::uint8_t kNoRow = 0xFF;

// Row of kItems for each code, kNoRow for a code that names no item.
constexpr std::array<std::uint8_t, kItemCodes> rowsByCode() {
  std::array<std::uint8_t, kItemCodes> rows{};
  rows.fill(kNoRow);
  for (std::size_t row = 0; row < std::size(kItems); ++row) rows[codeOf(kItems[row].item)] = static_cast<std::uint8_t>(row);
  return rows;
}

inline constexpr auto kRowsByCode = rowsByCode();

constexpr bool eachItemOnce() {
  std::size_t named = 0;
  for (std::uint8_t row : kRowsByCode) named += row != kNoRow;
  return named == std::size(kItems);
}
static_assert(eachItemOnce(), "an item is listed twice");

}  // namespace item_table

// The facts of an item code, or nullptr for a code that names no item.
constexpr const ItemFacts* findItem(int code) {
  if (code < 0 || code >= kItemCodes) return nullptr;
  const std::uint8_t row = item_table::kRowsByCode[static_cast<std::size_t>(code)];
  return row == item_table::kNoRow ? nullptr : &item_table::kItems[row];
}

constexpr const ItemFacts& factsOf(Item item) { return *findItem(codeOf(item)); }

// The sign rule the amount dialog applies to a code; a code with no typed
// amount of its own takes the common rule.
constexpr SignRule signRuleOf(int code) {
  const ItemFacts* facts = findItem(code);
  return facts ? facts->sign : SignRule::NotNegative;
}

}  // namespace taxes
