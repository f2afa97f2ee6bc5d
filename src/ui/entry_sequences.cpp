/*
 * Runs the dialogs of the items that need more than one plain amount and writes the answers
 * straight into the entries passed in. Amounts go through one helper that stores the answer under
 * the item's code; the callers then keep the count or the per-spouse figure in its own field.
 * After two spouses have been asked, the item's value is therefore the last answer, not a sum. The
 * IRA limits depend on the wages and self-employment income stored by then.
 */
#include "ui/entry_sequences.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "law/entry_limits.h"
#include "ui/amount_dialog.h"
#include "ui/line_editor.h"
#include "ui/tones.h"

namespace taxes {

namespace {

// These widths hold only for the first reading; once the dialog refuses a text it reopens the
// field at the default width.
constexpr int kExemptionFieldWidth = 2, kIraFieldWidth = 4;

constexpr int kExemptionsItem = codeOf(Item::Exemptions), kSelfEmploymentItem = codeOf(Item::SelfEmploymentIncome),
              kWagesItem = codeOf(Item::Wages), kIraItem = codeOf(Item::IraDeduction), kKeoghItem = codeOf(Item::Keogh),
              kPensionItem = codeOf(Item::PensionParticipant);

// One amount of a sequence, stored in the values table as the dialog leaves it.
struct SequenceAmount {
  int code;
  // The current value the dialog displays and gives back on Esc; it may differ from what the item
  // itself holds.
  std::int32_t shown;
  Caption caption = Caption::None;
  HintLines hints = {};
  int width = InputField::kDefaultWidth;
};

std::int32_t askItemAmount(Ui& ui, TaxEntries& e, const ViewBuffer& view, const SequenceAmount& a) {
  // No sign rule is passed, so the request's default applies and amounts below zero are refused.
  e.item(a.code) = askAmount(ui, {.label = itemLabel(view, a.code),
                                  .caption = a.caption,
                                  .shown = a.shown,
                                  .hints = a.hints,
                                  .firstWidth = a.width});
  return e.item(a.code);
}

// Asks one spouse's IRA contribution until it is within the limit.
std::int32_t askIraWithin(Ui& ui, TaxEntries& e, const ViewBuffer& view, std::int32_t limit, std::int32_t shown,
                          Caption caption, int fieldWidth) {
  const HintLines hints{"", "(MAY NOT EXCEED $" + std::to_string(limit) + ")", ""};
  for (;;) {
    const std::int32_t contribution = askItemAmount(ui, e, view, {kIraItem, shown, caption, hints, fieldWidth});
    // Esc hands back the shown value, which is tested like a typed one: a kept contribution above
    // a limit that has since dropped is refused until a smaller one is typed.
    if (contribution <= limit) return contribution;
    sound(ui, tones::kIraAboveLimit);
  }
}

Caption husbandCaption(const TaxEntries& e) { return e.joint() ? Caption::Husband : Caption::None; }

}  // namespace

void askExemptions(Ui& ui, TaxEntries& e, const ViewBuffer& view) {
  for (;;) {
    // This puts the bare count into the item for a moment; the dollar amount replaces it once both
    // checks pass.
    e.exemptionCount =
        askItemAmount(ui, e, view, {.code = kExemptionsItem, .shown = e.exemptionCount, .width = kExemptionFieldWidth});
    // Multiplied in 64 bits, so that a large count cannot overflow before it is tested.
    const std::int64_t dollars = std::int64_t{kEntryLimits.exemptionAmount} * e.exemptionCount;
    // A count read again at the full field width may be too large for the
    // dollar amount; it is refused like a missing count.
    const bool fits = dollars <= std::numeric_limits<std::int32_t>::max();
    // A count of 1 on a joint return fails here: count and item go back to 0, and Esc in the next
    // dialog returns that 0 and is refused too.
    const bool enough = e.exemptionCount >= (e.joint() ? 2 : 1);
    if (fits && enough) {
      e.item(kExemptionsItem) = static_cast<std::int32_t>(dollars);
      return;
    }
    sound(ui, tones::kExemptionsRefused);
    e.exemptionCount = 0;
    e.item(kExemptionsItem) = 0;
  }
}

void askAgeBlind(Ui& ui, TaxEntries& e) {
  // Starting from 0 makes a repeated run replace the old count instead of adding to it.
  e.ageBlindCount = 0;
  e.ageBlindAsked = true;
  constexpr std::array<std::string_view, 4> kQuestions{
      "Is the Taxpayer 65 or older?", "  Is the Taxpayer blind?", "  Is spouse 65 or older?", "    Is spouse blind?"};
  const std::size_t asked = e.joint() ? 4 : 2;
  for (std::size_t q = 0; q < asked; ++q) {
    if (askYesNo(ui, {"", std::string(kQuestions[q]), ""})) ++e.ageBlindCount;
  }
}

void askSelfEmployment(Ui& ui, TaxEntries& e, const ViewBuffer& view) {
  e.selfEmploymentAsked = true;
  const HintLines hints{"(Enter total S/E income--before", "deduction of half of the S/E tax)", ""};
  e.seIncomeHusband = askItemAmount(ui, e, view, {kSelfEmploymentItem, e.seIncomeHusband, husbandCaption(e), hints});
  // The wife's earlier figure is left as it was; askIra looks at it only on a joint return.
  if (!e.joint()) return;
  e.seIncomeWife = askItemAmount(ui, e, view, {kSelfEmploymentItem, e.seIncomeWife, Caption::Wife, hints});
}

void askWages(Ui& ui, TaxEntries& e, const ViewBuffer& view) {
  if (!e.joint()) {
    // The dialog shows the wages typed last, which are the taxpayer's.
    e.wagesHusband = askItemAmount(ui, e, view, {kWagesItem, e.item(kWagesItem)});
    return;
  }
  e.wagesHusband = askItemAmount(ui, e, view, {kWagesItem, e.wagesHusband, Caption::Husband});
  e.wagesWife = askItemAmount(ui, e, view, {kWagesItem, e.wagesWife, Caption::Wife});
}

void askIra(Ui& ui, TaxEntries& e, const ViewBuffer& view) {
  // A joint return whose wife has no earnings or IRA of her own may put 2,250
  // into the husband's IRA.
  const bool spousal = e.joint() && e.iraWife <= 0 && e.wagesWife <= 0 && e.seIncomeWife <= 0;
  const EntryLimits& limits = kEntryLimits;
  e.iraHusband = askIraWithin(ui, e, view, spousal ? limits.spousalIraLimit : limits.iraLimit, e.iraHusband,
                              husbandCaption(e), kIraFieldWidth);
  // Only the spousal limit lets the husband go above the ordinary one, and it required that the
  // wife have no earnings or IRA, so she is not asked.
  if (!e.joint() || e.iraHusband > limits.iraLimit) return;
  // Uses the contribution just entered: with 0 there and no earnings of his own, the wife gets the
  // higher spousal limit.
  const bool husbandEarns = e.iraHusband > 0 || e.wagesHusband > 0 || e.seIncomeHusband > 0;
  // The wife's field keeps the editor's default width.
  e.iraWife = askIraWithin(ui, e, view, husbandEarns ? limits.iraLimit : limits.spousalIraLimit, e.iraWife,
                           Caption::Wife, InputField::kDefaultWidth);
}

void askPension(Ui& ui, TaxEntries& e) {
  // The Keogh line is only a hint; the question is still asked and its answer stored.
  const HintLines hints{std::string("Is taxpayer") + (e.joint() ? " (or spouse)" : "") + " an `active",
                        "participant' in a pension plan?",
                        e.item(kKeoghItem) > 0 ? "(Your Keogh plan = participation)" : ""};
  e.item(kPensionItem) = askYesNo(ui, hints) ? 1 : -1;
}

}  // namespace taxes
