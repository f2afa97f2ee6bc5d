// The rules of one input row: each column's values, and the checks that hold
// a row to what the entry dialogs could have produced.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "batch/batch.h"
#include "engine/estate_plan.h"
#include "law/entry_limits.h"
#include "law/items.h"
#include "law/other_tax_law.h"
#include "text/number.h"

namespace taxes {
namespace {

constexpr const EntryLimits& limits = kEntryLimits;
using Kind = InputColumn::Kind;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Only text is folded, so lower must already be in lower case. The folding covers A to Z and does
// not depend on the locale.
bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

// The value counts only while error is null. Errors made here are string literals, so the pointer
// needs no owner.
struct Amount {
  std::int32_t value = 0;
  const char* error = nullptr;
};


// Zero is neither negative nor positive and so passes under each rule.
const char* signError(SignRule signRule, bool negative, bool positive) {
  if (signRule == SignRule::NotNegative && negative) return "cannot be negative";
  if (signRule == SignRule::NotPositive && positive) return "must be 0 or negative";
  return nullptr;
}

// A whole value is stored as it is when it fits.
Amount wholeAmount(long long value, SignRule signRule) {
  // The sign comes before the range, so a huge negative number in a NotNegative column is reported
  // for its sign.
  if (const char* error = signError(signRule, value < 0, value > 0)) return {.error = error};
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return {.error = "does not fit a 32-bit amount"};
  return {.value = static_cast<std::int32_t>(value)};
}

// As the amount dialog takes a typed value: the sign rule tests the value as
// typed, the value stored is rounded to a whole number, ties to even.
Amount decimalAmount(long double value, SignRule signRule) {
  // Testing before rounding refuses -0.4 in a NotNegative column, although it would round to 0. An
  // accepted 2.5 is stored as 2 and 3.5 as 4.
  if (const char* error = signError(signRule, value < 0, value > 0)) return {.error = error};
  const std::optional<std::int32_t> whole = wholeDollars(value);
  if (!whole) return {.error = "does not fit a 32-bit amount"};
  return {.value = *whole};
}

Amount decimalTextAmount(std::string_view text, SignRule signRule) {
  if (const std::optional<long double> value = readStrictNumber(text)) return decimalAmount(*value, signRule);
  return {.error = "not a number"};
}

constexpr const char* kStatusError = "must be 1 or single, 2 or hoh, 3 or joint";
constexpr const char* kAgeBlindError = "must be the number of yes answers, 0 to 4";
constexpr const char* kPensionError = "must be Y, N or empty";
constexpr const char* kWeightError = "must be a number, 0 or more";

// A weight is any number not below 0 that a double holds.
std::optional<double> weightOf(long double value) {
  const auto weight = static_cast<double>(value);
  // Written as a negated comparison so that NaN, which compares false with everything, is refused
  // too.
  if (!(weight >= 0) || !std::isfinite(weight)) return std::nullopt;
  return weight;
}

int statusOf(long long code) {
  switch (code) {
    case 1: return kSingle;
    case 2: return kHeadOfHousehold;
    case 3: return kJoint;
    default: return kNoStatus;
  }
}

int statusOf(std::string_view text) {
  // A single character can only be a code; "12" goes on to the words and matches none.
  if (text.size() == 1) return isDigit(text[0]) ? statusOf(text[0] - '0') : kNoStatus;
  if (equalsIgnoringCase(text, "single")) return kSingle;
  if (equalsIgnoringCase(text, "hoh")) return kHeadOfHousehold;
  if (equalsIgnoringCase(text, "joint")) return kJoint;
  return kNoStatus;
}

}  // namespace

// Resets the row between inputs, zeroing just the items some column has set so far rather than the
// whole table. This relies on each item written being marked by markItemSet: an unmarked one would
// carry its value into the next row. Exemptions is zeroed by name because finish writes it without
// marking it.
void ReturnBuilder::clear() {
  TaxEntries& entries = row_.entries;
  for (std::size_t k = 0; k < itemsEverSetCount_; ++k) entries.item(itemsEverSet_[k]) = 0;
  entries.item(Item::Exemptions) = 0;
  entries.filingStatus = kNoStatus;
  entries.wagesHusband = entries.wagesWife = 0;
  entries.seIncomeHusband = entries.seIncomeWife = 0;
  entries.iraHusband = entries.iraWife = 0;
  entries.exemptionCount = 0;
  row_.ageBlindAnswers = 0;
  row_.ageBlindGiven = false;
  row_.pensionAnswer = 0;
  // A row whose weight is absent or empty counts once.
  row_.weight = 1;
  row_.hasId = idColumn_;
  id_.clear();
  statusGiven_ = exemptionsGiven_ = failed_ = false;
}

std::int32_t* ReturnBuilder::amountSlot(const InputColumn& column) {
  // The id, the answers and the exemption count get no slot: they need parsing or a "given" flag
  // that a bare write would skip.
  if (column.kind <= Kind::Exemptions) return nullptr;
  if (column.kind != Kind::Item) return &spouseAmount(column);
  // Marked when the slot is handed out, since the write through the pointer cannot be seen here.
  markItemSet(static_cast<std::size_t>(column.itemCode));
  return &row_.entries.item(column.itemCode);
}

void ReturnBuilder::setTextInFull(const InputColumn& column, std::string_view field) {
  const std::string_view text = trim(field);
  // Relies on the order of Kind: Exemptions and the kinds after it hold amounts, those before it
  // answers.
  if (column.kind >= Kind::Exemptions)
    setAmountText(column, text);
  else
    setAnswerText(column, text);
}

void ReturnBuilder::setAnswerText(const InputColumn& column, std::string_view text) {
  switch (column.kind) {
    case Kind::Id:
      row_.hasId = true;
      id_.assign(text);
      return;
    case Kind::Status:
      // An empty field leaves statusGiven_ false, so checkRow reports the status as required
      // instead of as a bad code.
      if (text.empty()) return;
      statusGiven_ = true;
      row_.entries.filingStatus = statusOf(text);
      if (row_.entries.filingStatus == kNoStatus) fail(column.name, kStatusError);
      return;
    case Kind::AgeBlind:
      // Any single digit passes here. The true maximum, 2 or 4, depends on the filing status,
      // which may come in a later column, so checkRow applies it.
      if (text.size() > 1 || (text.size() == 1 && !isDigit(text[0]))) return fail(column.name, kAgeBlindError);
      row_.ageBlindGiven = !text.empty();
      row_.ageBlindAnswers = text.empty() ? 0 : text[0] - '0';
      return;
    case Kind::Pension:
      // 1 is yes, -1 is no and 0 stays for no answer, which checkRow refuses when the question
      // applies.
      if (equalsIgnoringCase(text, "y")) row_.pensionAnswer = 1;
      else if (equalsIgnoringCase(text, "n")) row_.pensionAnswer = -1;
      else if (!text.empty()) fail(column.name, kPensionError);
      return;
    case Kind::Weight: {
      if (text.empty()) return;
      const std::optional<long double> number = readStrictNumber(text);
      const std::optional<double> weight = number ? weightOf(*number) : std::nullopt;
      if (!weight) return fail(column.name, kWeightError);
      row_.weight = *weight;
      return;
    }
    default: return;
  }
}

void ReturnBuilder::setAmountText(const InputColumn& column, std::string_view text) {
  // Set before parsing: a blank count is "not given", while a typed 0 is given and then fails the
  // minimum in checkRow.
  if (column.kind == Kind::Exemptions) exemptionsGiven_ = !text.empty();
  // The plain amounts of nearly every field were read by setText; here
  // come blanks around a number, decimals, exponents and every refusal.
  const Amount amount = text.empty() ? Amount{} : decimalTextAmount(text, column.signRule);
  if (amount.error) return fail(column.name, amount.error);
  setAmount(column, amount.value);
}

void ReturnBuilder::setNumber(const InputColumn& column, std::int64_t value) {
  switch (column.kind) {
    case Kind::Id: {
      // The longest 64-bit number takes 20 characters with its sign, so to_chars cannot run out of
      // room.
      char digits[24];
      row_.hasId = true;
      id_.assign(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
      return;
    }
    case Kind::Status:
      statusGiven_ = true;
      row_.entries.filingStatus = statusOf(value);
      if (row_.entries.filingStatus == kNoStatus) fail(column.name, kStatusError);
      return;
    case Kind::AgeBlind:
      if (value < 0 || value > 9) return fail(column.name, kAgeBlindError);
      row_.ageBlindGiven = true;
      row_.ageBlindAnswers = static_cast<std::int32_t>(value);
      return;
    case Kind::Pension:
      // The numeric answers 1 and 0 become the stored 1 and -1, because a stored 0 means
      // unanswered.
      if (value == 1) row_.pensionAnswer = 1;
      else if (value == 0) row_.pensionAnswer = -1;
      else fail(column.name, kPensionError);
      return;
    case Kind::Weight:
      if (value < 0) return fail(column.name, kWeightError);
      row_.weight = static_cast<double>(value);
      return;
    default: {
      if (column.kind == Kind::Exemptions) exemptionsGiven_ = true;
      const Amount amount = wholeAmount(value, column.signRule);
      if (amount.error) return fail(column.name, amount.error);
      return setAmount(column, amount.value);
    }
  }
}

void ReturnBuilder::setNumber(const InputColumn& column, double value) {
  // NaN stands for a missing value and is handled as an empty field.
  if (std::isnan(value)) return setText(column, {});
  // The bound keeps the casts to 64 bits defined. It also rules out infinity, which equals its own
  // truncation.
  const bool whole = std::trunc(value) == value && std::abs(value) < 0x1p62;
  switch (column.kind) {
    case Kind::Status:
    case Kind::AgeBlind:
    case Kind::Pension:
      // A code that is not whole is no code: -1 is refused by each of them.
      return setNumber(column, whole ? static_cast<std::int64_t>(value) : std::int64_t{-1});
    case Kind::Id: {
      if (whole) return setNumber(column, static_cast<std::int64_t>(value));
      char digits[32];
      row_.hasId = true;
      // Seventeen significant digits tell any two doubles apart, and the longest such text fits
      // the 32 bytes.
      id_.assign(digits, static_cast<std::size_t>(std::snprintf(digits, sizeof digits, "%.17g", value)));
      return;
    }
    case Kind::Weight: {
      const std::optional<double> weight = weightOf(value);
      if (!weight) return fail(column.name, kWeightError);
      row_.weight = *weight;
      return;
    }
    default: {
      if (column.kind == Kind::Exemptions) exemptionsGiven_ = true;
      const Amount amount = decimalAmount(value, column.signRule);
      if (amount.error) return fail(column.name, amount.error);
      return setAmount(column, amount.value);
    }
  }
}

void ReturnBuilder::fail(std::string_view column, std::string_view reason) {
  // The first failure is kept and later ones are dropped, so the order of the checks decides which
  // error is reported.
  if (failed_) return;
  failed_ = true;
  error_.column.assign(column);
  error_.reason.assign(reason);
}

// The limits of the IRA dialog, whatever the order of entry: a spouse may
// have up to 2,250 only while the other spouse has no IRA (the other's wages
// or self-employment income may be entered afterwards).
void ReturnBuilder::checkIraLimits() {
  const TaxEntries& entries = row_.entries;
  // On a joint return 2,250 for the husband passes while the wife has 0; with 1 for the wife,
  // ira_h is refused. If both are too high, only ira_h is reported, being checked first.
  const auto check = [&](const char* column, std::int32_t own, std::int32_t other) {
    if (!entries.joint()) {
      if (own > limits.iraLimit) fail(column, "more than " + std::to_string(limits.iraLimit));
    } else if (own > limits.spousalIraLimit) {
      fail(column, "more than " + std::to_string(limits.spousalIraLimit));
    } else if (own > limits.iraLimit && other != 0) {
      fail(column, "more than " + std::to_string(limits.iraLimit) + " while the other spouse has an IRA");
    }
  };
  check("ira_h", entries.iraHusband, entries.iraWife);
  check("ira_w", entries.iraWife, entries.iraHusband);
}

// Holds the rules that need more than one column, or that need to know a column was absent. They
// run once all fields are in, so the order of columns does not matter. An incomplete_ builder
// waives the two required columns but none of the other rules.
void ReturnBuilder::checkRow() {
  const TaxEntries& entries = row_.entries;
  if (!statusGiven_ && !incomplete_) return fail("status", "required");
  if (!exemptionsGiven_ && !incomplete_) return fail("exemptions", "required");
  const std::int32_t fewest = entries.joint() ? 2 : 1;
  // Skipped when no count was given, or an incomplete row would fail for its count of 0.
  if (exemptionsGiven_ && entries.exemptionCount < fewest)
    return fail("exemptions", entries.joint() ? "at least 2 on a joint return" : "at least 1");
  // Multiplied in 64 bits so that the test sees the true product; finish relies on it when it
  // narrows the same product to 32 bits.
  if (std::int64_t{entries.exemptionCount} * limits.exemptionAmount > std::numeric_limits<std::int32_t>::max())
    return fail("exemptions", "too many: the exemption amount does not fit a 32-bit amount");
  if (row_.ageBlindAnswers > (entries.joint() ? 4 : 2))
    return fail("age_blind", entries.joint() ? "at most 4 yes answers" : "at most 2 yes answers on a return other than joint");
  // A zero in a wife's column is accepted on any return, so a file may carry these columns for all
  // its rows.
  if (!entries.joint()) {
    const std::pair<const char*, std::int32_t> wife[] = {
        {"wages_w", entries.wagesWife}, {"se_w", entries.seIncomeWife}, {"ira_w", entries.iraWife}};
    for (const auto& [column, amount] : wife)
      if (amount != 0) return fail(column, "a wife's amount needs a joint return");
  }
  checkIraLimits();
  // checkIraLimits returns nothing, so its failure shows only in failed_.
  if (failed_) return;
  const std::int32_t growth = entries.item(Item::GrowthRate);
  if (checkGrowthRate(growth) != PlannerCheck::InRange)
    return fail(itemColumnName(codeOf(Item::GrowthRate)), "a growth rate from " + std::to_string(kEstatePlanner.lowestGrowthRate) + " to " +
                               std::to_string(kEstatePlanner.highestGrowthRate));
  if (entries.item(Item::PrivateActivityBondInterest) > entries.item(Item::TaxExemptInterest))
    return fail(itemColumnName(codeOf(Item::PrivateActivityBondInterest)),
                "private activity bond interest above the tax-exempt interest (" +
                    itemColumnName(codeOf(Item::TaxExemptInterest)) + ")");
  // The answer is demanded only when the entries raise the question; one given without need is not
  // refused.
  if (questionsFor(entries).pension && row_.pensionAnswer == 0)
    return fail("pension", "Y or N needed with an IRA contribution and no Keogh amount (" +
                               itemColumnName(codeOf(Item::Keogh)) + ")");
}

// Ends a row: null when it is refused, with the reason in error_, otherwise a pointer to the
// builder's own row, which the next row overwrites. checkRow is skipped after a field has failed,
// since its rules would judge a partly filled row.
const BatchReturn* ReturnBuilder::finish(long long line) {
  if (!failed_) checkRow();
  if (failed_) return nullptr;
  TaxEntries& entries = row_.entries;
  // The item holds dollars, the count times the amount for one exemption, and is written only
  // after checkRow has shown that the product fits.
  entries.item(Item::Exemptions) = static_cast<std::int32_t>(std::int64_t{entries.exemptionCount} * limits.exemptionAmount);
  row_.line = line;
  row_.id = id_;
  return &row_;
}

const BatchReturn* ReturnBuilder::finishChanged(const BatchReturn& accepted, const InputColumn& column,
                                                std::int64_t value) {
  // The whole row is replaced, so nothing from an earlier call remains, and clear is not needed
  // first.
  row_ = accepted;
  id_.assign(accepted.id);
  statusGiven_ = exemptionsGiven_ = true;
  // A refusal in the previous call would otherwise make finish refuse this row too.
  failed_ = false;
  // A NotPositive amount of -50 moved by 100 becomes 50 and is refused here, as it would be in an
  // input row.
  const Amount amount = wholeAmount(value, column.signRule);
  if (amount.error) {
    fail(column.name, amount.error);
    return nullptr;
  }
  setAmount(column, amount.value);
  // All the row rules run again, because one moved amount can break a rule between columns, such
  // as an IRA limit.
  return finish(accepted.line);
}

}  // namespace taxes
