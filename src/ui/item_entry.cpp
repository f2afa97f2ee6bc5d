#include "ui/item_entry.h"

#include <cstdint>
#include <string>

#include "report/catalogue.h"
#include "ui/amount_dialog.h"
#include "ui/entry_sequences.h"
#include "ui/item_rules.h"
#include "ui/layout.h"
#include "ui/tones.h"

namespace taxes {

namespace {


// Item codes with their own rules in the dispatcher (codes 1 to 3 are the
// filing status lines, kJoint the last).
namespace code {
constexpr int kExemptions = codeOf(Item::Exemptions), kAgeBlind = codeOf(Item::AgeBlind);
constexpr int kSelfEmployment = codeOf(Item::SelfEmploymentIncome), kWages = codeOf(Item::Wages);
constexpr int kSocialSecurity = codeOf(Item::SocialSecurityBenefits), kOtherBusiness = codeOf(Item::OtherBusinessIncome);
constexpr int kIra = codeOf(Item::IraDeduction), kSelfEmployedHealth = codeOf(Item::SelfEmployedHealthInsurance);
constexpr int kKeogh = codeOf(Item::Keogh), kPrivateActivity = codeOf(Item::PrivateActivityBondInterest);
constexpr int kTaxExempt = codeOf(Item::TaxExemptInterest), kPension = codeOf(Item::PensionParticipant);
}  // namespace code

bool isItemCode(int k) { return k >= 1 && k < kItemCodes; }

void selectFilingStatus(Ui& ui, Session& s, int status) {
  s.entries.filingStatus = status;
  ui.write(11, 40, "FILING STATUS SELECTED:", kWindowColours);
  // The line under the pointer of the item list.
  const int last = s.view.last;
  const std::string label = last >= 1 && last <= kViewLines ? std::string(itemLabelOf(s.view.line(last))) : "";
  ui.write(14, 39, kPointer + label, kWindowColours);
  ui.write(16, 40, "(Press any key to continue)", kWindowColours);
  ui.waitKey();
}

// Runs the item's own question sequence; false when it has none.
bool runSequence(Ui& ui, Session& s, int k) {
  switch (k) {
    case code::kExemptions: askExemptions(ui, s.entries, s.view); return true;
    case code::kAgeBlind: askAgeBlind(ui, s.entries); return true;
    case code::kSelfEmployment: askSelfEmployment(ui, s.entries, s.view); return true;
    case code::kWages: askWages(ui, s.entries, s.view); return true;
    case code::kIra: askIra(ui, s.entries, s.view); return true;
    case code::kPension: askPension(ui, s.entries); return true;
    default: return false;
  }
}

// The item entered next after k, or 0 when the entry is complete.
int followingItem(Ui& ui, const TaxEntries& e, int k) {
  if (k == code::kOtherBusiness || k == code::kSelfEmployedHealth || k == code::kKeogh) {
    return e.selfEmploymentAsked ? 0 : code::kSelfEmployment;
  }
  const std::int32_t privateActivity = e.item(code::kPrivateActivity), taxExempt = e.item(code::kTaxExempt);
  if (k == code::kSocialSecurity && e.item(code::kSocialSecurity) != 0 && taxExempt == 0) return code::kTaxExempt;
  // The private activity part may not exceed the tax-exempt interest.
  if (k == code::kTaxExempt && privateActivity > taxExempt) {
    sound(ui, tones::kBackToPrivateActivity);
    return code::kPrivateActivity;
  }
  if (k == code::kPrivateActivity && privateActivity > taxExempt) {
    sound(ui, tones::kBackToTaxExempt);
    return code::kTaxExempt;
  }
  if (k == code::kTaxExempt && taxExempt > 0 && privateActivity == 0) return code::kPrivateActivity;
  return 0;
}

// Enters one item; returns the item to enter next, or 0.
int enterOneItem(Ui& ui, Session& s, int k) {
  const int status = s.entries.filingStatus;
  // Married Filing Joint Return is final once chosen, and only from none.
  if ((k == kJoint && status != kNoStatus) || (status == kJoint && k < kJoint)) {
    sound(ui, tones::kStatusRefused);
    return 0;
  }
  clearDialogInterior(ui);
  if (k <= kJoint) {
    selectFilingStatus(ui, s, k);
    return 0;
  }
  if (status == kNoStatus) {
    showStatusFirst(ui);
    s.view.first = 17;
    s.view.last = 28;
    ui.waitKey();
    return 0;
  }
  if (runSequence(ui, s, k)) {
    // The first IRA entry is followed by the self-employment income.
    return k == code::kIra && !s.entries.selfEmploymentAsked ? code::kSelfEmployment : 0;
  }
  s.entries.item(k) = askAmount(ui, {.label = itemLabel(s.view, k),
                                     .signRule = signRuleOf(k),
                                     .shown = s.entries.item(k),
                                     .hints = hintsOf(k)});
  return followingItem(ui, s.entries, k);
}

}  // namespace

void enterItem(Ui& ui, Session& s, int item) {
  while (isItemCode(item)) {
    item = enterOneItem(ui, s, item);
  }
}

}  // namespace taxes
