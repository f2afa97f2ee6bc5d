#include "ui/amount_dialog.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "report/catalogue.h"
#include "report/money.h"
#include "text/number.h"
#include "ui/entry_sequences.h"
#include "ui/item_rules.h"
#include "ui/layout.h"
#include "ui/line_editor.h"

namespace taxes {

namespace {

constexpr char kPointer = '\x10';

// Tones of the dispatcher and the dialog.
struct Tone {
  int hz, ticks;
};
constexpr Tone kStatusRefused{425, 3};
constexpr Tone kPositiveRefused{400, 3};
constexpr Tone kNegativeRefused{400, 5};  // also a number too large to store, and text that is no number
constexpr Tone kBackToPrivateActivity{400, 3};
constexpr Tone kBackToTaxExempt{530, 3};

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

void beep(Ui& ui, Tone tone) { ui.tone(tone.hz, tone.ticks); }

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
    beep(ui, kBackToPrivateActivity);
    return code::kPrivateActivity;
  }
  if (k == code::kPrivateActivity && privateActivity > taxExempt) {
    beep(ui, kBackToTaxExempt);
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
    beep(ui, kStatusRefused);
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

std::string_view captionText(Caption caption) {
  if (caption == Caption::Husband) return "(FOR HUSBAND)";
  if (caption == Caption::Wife) return "(FOR WIFE)";
  return "";
}

// The typed value if it is a number that the sign rule and a 32-bit amount
// allow; sounds the refusal otherwise. The sign is tested before rounding,
// so -0.4 passes "not positive".
std::optional<std::int32_t> acceptTyped(Ui& ui, SignRule signRule, std::string_view typed) {
  const std::optional<long double> value = readTypedNumber(typed);
  if (!value) {
    beep(ui, kNegativeRefused);
    return std::nullopt;
  }
  if (signRule == SignRule::NotPositive && *value > 0) {
    beep(ui, kPositiveRefused);
    return std::nullopt;
  }
  if (signRule == SignRule::NotNegative && *value < 0) {
    beep(ui, kNegativeRefused);
    return std::nullopt;
  }
  // A value that a 32-bit amount cannot hold is refused like a wrong sign
  // rather than stored wrapped.
  const std::optional<std::int32_t> whole = wholeDollars(*value);
  if (!whole) beep(ui, kNegativeRefused);
  return whole;
}

}  // namespace

void enterItem(Ui& ui, Session& s, int item) {
  while (isItemCode(item)) {
    item = enterOneItem(ui, s, item);
  }
}

std::int32_t askAmount(Ui& ui, const AmountRequest& request) {
  ui.write(9, 39, "ENTER AMOUNT FOR THIS ITEM:", kWindowColours);
  ui.write(12, 47, captionText(request.caption), kWindowColours);
  if (request.label) ui.write(10, 39, kPointer + *request.label, kWindowColours);
  ui.write(11, 39, "CURRENT VALUE:  " + plainNumber(request.shown), kWindowColours);
  ui.write(15, 39, request.hints.top, kWindowColours);
  ui.write(16, 39, request.hints.middle, kWindowColours);
  ui.write(17, 39, request.hints.bottom, kWindowColours);
  ui.write(19, 40, signRuleMessage(request.signRule), kWindowColours);
  InputField field{13, 50, request.firstWidth};
  std::int32_t value = request.shown;
  for (;;) {
    const std::optional<std::string> typed = readField(ui, field);
    // Esc leaves the value as it was.
    if (!typed) break;
    if (const std::optional<std::int32_t> accepted = acceptTyped(ui, request.signRule, *typed)) {
      value = *accepted;
      break;
    }
    field.width = InputField::kDefaultWidth;
  }
  clearDialogInterior(ui);
  return value;
}

std::optional<std::string> itemLabel(const ViewBuffer& view, int code) {
  for (int n = 11; n <= kViewLines; ++n) {
    const std::string& line = view.line(n);
    if (isEntryLine(line) && itemCodeOf(line) == code) return std::string(itemLabelOf(line));
  }
  return std::nullopt;
}

void showStatusFirst(Ui& ui) {
  ui.write(13, 45, "MUST FIRST SELECT", kWindowColours);
  ui.write(15, 46, "FILING STATUS!", kWindowColours);
}

}  // namespace taxes
