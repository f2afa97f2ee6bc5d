#include "ui/entry_sequences.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "law/entry_limits.h"
#include "ui/amount_dialog.h"
#include "ui/line_editor.h"

namespace taxes {

namespace {

constexpr int kHusband = 1, kWife = 2;
constexpr int kExemptionFieldWidth = 2, kIraFieldWidth = 4;

constexpr int kExemptionsItem = 4, kSelfEmploymentItem = 6, kWagesItem = 7, kIraItem = 19, kKeoghItem = 21,
              kPensionItem = 47;

// Reads one amount of an item with the dialog and returns the value stored.
std::int32_t askAmount(Program& p, int code, std::int32_t shown) {
  p.dialog.currentItem = code;
  p.dialog.shownValue = shown;
  editItemAmount(p);
  return p.entries.item(code);
}

std::string iraHint(std::int32_t limit) { return "(MAY NOT EXCEED $" + std::to_string(limit) + ")"; }

// Asks one spouse's IRA contribution until it is within the limit.
std::int32_t askIraWithin(Program& p, std::int32_t limit, std::int32_t shown, int fieldWidth) {
  for (;;) {
    p.ui.hints.middle = iraHint(limit);
    p.ui.field.width = fieldWidth;
    const std::int32_t contribution = askAmount(p, kIraItem, shown);
    if (contribution <= limit) return contribution;
    p.ui.tone(450, 2);
  }
}

}  // namespace

void askExemptions(Program& p) {
  TaxEntries& e = p.entries;
  for (;;) {
    p.ui.field.width = kExemptionFieldWidth;
    e.exemptionCount = askAmount(p, kExemptionsItem, e.exemptionCount);
    const std::int64_t dollars = std::int64_t{kEntryLimits.exemptionAmount} * e.exemptionCount;
    // A count read again at the full field width may be too large for the
    // dollar amount; it is refused like a missing count.
    const bool fits = dollars <= std::numeric_limits<std::int32_t>::max();
    const bool enough = e.exemptionCount >= (e.joint() ? 2 : 1);
    if (fits && enough) {
      e.item(kExemptionsItem) = static_cast<std::int32_t>(dollars);
      p.ui.field.width = 0;
      return;
    }
    p.ui.tone(450, 4);
    e.exemptionCount = 0;
    e.item(kExemptionsItem) = 0;
  }
}

void askAgeBlind(Program& p) {
  TaxEntries& e = p.entries;
  e.ageBlindCount = 0;
  p.ui.hints.top.clear();
  p.ui.hints.bottom.clear();
  e.ageBlindAsked = true;
  constexpr std::array<std::string_view, 4> kQuestions{
      "Is the Taxpayer 65 or older?", "  Is the Taxpayer blind?", "  Is spouse 65 or older?", "    Is spouse blind?"};
  const std::size_t asked = e.joint() ? 4 : 2;
  for (std::size_t q = 0; q < asked; ++q) {
    p.ui.hints.middle = std::string(kQuestions[q]);
    askYesNo(p.ui);
    if (p.ui.answer == "Y") ++e.ageBlindCount;
  }
}

void askSelfEmployment(Program& p) {
  TaxEntries& e = p.entries;
  e.selfEmploymentAsked = true;
  if (e.joint()) p.dialog.entryCaption = kHusband;
  p.ui.hints.top = "(Enter total S/E income--before";
  p.ui.hints.middle = "deduction of half of the S/E tax)";
  e.seIncomeHusband = askAmount(p, kSelfEmploymentItem, e.seIncomeHusband);
  if (!e.joint()) return;
  p.dialog.entryCaption = kWife;
  e.seIncomeWife = askAmount(p, kSelfEmploymentItem, e.seIncomeWife);
}

void askWages(Program& p) {
  TaxEntries& e = p.entries;
  if (!e.joint()) {
    // The dialog shows the wages typed last, which are the taxpayer's.
    e.wagesHusband = askAmount(p, kWagesItem, p.dialog.shownValue);
    return;
  }
  p.dialog.entryCaption = kHusband;
  e.wagesHusband = askAmount(p, kWagesItem, e.wagesHusband);
  p.dialog.entryCaption = kWife;
  e.wagesWife = askAmount(p, kWagesItem, e.wagesWife);
}

void askIra(Program& p) {
  TaxEntries& e = p.entries;
  // A joint return whose wife has no earnings or IRA of her own may put 2,250
  // into the husband's IRA.
  const bool spousal = e.joint() && e.iraWife <= 0 && e.wagesWife <= 0 && e.seIncomeWife <= 0;
  if (e.joint()) p.dialog.entryCaption = kHusband;
  const EntryLimits& limits = kEntryLimits;
  e.iraHusband = askIraWithin(p, spousal ? limits.spousalIraLimit : limits.iraLimit, e.iraHusband, kIraFieldWidth);
  if (!e.joint() || e.iraHusband > limits.iraLimit) return;
  const bool husbandEarns = e.iraHusband > 0 || e.wagesHusband > 0 || e.seIncomeHusband > 0;
  p.dialog.entryCaption = kWife;
  // The wife's field keeps the editor's default width.
  e.iraWife = askIraWithin(p, husbandEarns ? limits.iraLimit : limits.spousalIraLimit, e.iraWife, 0);
  p.ui.field.width = 0;
}

void askPension(Program& p) {
  TaxEntries& e = p.entries;
  HintLines& hints = p.ui.hints;
  hints.top = std::string("Is taxpayer") + (e.joint() ? " (or spouse)" : "") + " an `active";
  hints.middle = "participant' in a pension plan?";
  hints.bottom = e.item(kKeoghItem) > 0 ? "(Your Keogh plan = participation)" : "";
  askYesNo(p.ui);
  e.item(kPensionItem) = p.ui.answer == "Y" ? 1 : -1;
}

}  // namespace taxes
