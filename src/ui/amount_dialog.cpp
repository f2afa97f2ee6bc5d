#include "ui/amount_dialog.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "ui/entry_sequences.h"
#include "ui/item_rules.h"
#include "report/money.h"
#include "text/number.h"
#include "ui/layout.h"
#include "ui/line_editor.h"

namespace taxes {

namespace {

constexpr char kPointer = '\x10';
constexpr int kLabelWidth = 28;

// Tones of the dispatcher and the dialog.
struct Tone {
  int hz, ticks;
};
constexpr Tone kStatusRefused{425, 3};
constexpr Tone kPositiveRefused{400, 3};
constexpr Tone kNegativeRefused{400, 5};  // also a number too large to store
constexpr Tone kBackToPrivateActivity{400, 3};
constexpr Tone kBackToTaxExempt{530, 3};

// Item codes with their own rules in the dispatcher.
namespace code {
constexpr int kJoint = 3, kExemptions = 4, kAgeBlind = 5, kSelfEmployment = 6, kWages = 7;
constexpr int kSocialSecurity = 14, kOtherBusiness = 16, kIra = 19, kSelfEmployedHealth = 20, kKeogh = 21;
constexpr int kPrivateActivity = 43, kTaxExempt = 46, kPension = 47;
}  // namespace code

void beep(Program& p, Tone tone) { p.ui.tone(tone.hz, tone.ticks); }

bool isItemCode(int k) { return k >= 1 && k < kItemCodes; }

void selectFilingStatus(Program& p, int status) {
  p.entries.filingStatus = status;
  p.ui.write(11, 40, "FILING STATUS SELECTED:", kWindowColours);
  // The line under the pointer of the item list.
  const int last = p.view.last;
  const std::string label = last >= 1 && last <= kViewLines ? p.view.line(last).substr(0, kLabelWidth) : "";
  p.ui.write(14, 39, kPointer + label, kWindowColours);
  p.ui.write(16, 40, "(Press any key to continue)", kWindowColours);
  p.ui.waitKey();
}

// Runs the item's own question sequence; false when it has none.
bool runSequence(Program& p, int k) {
  switch (k) {
    case code::kExemptions: askExemptions(p); return true;
    case code::kAgeBlind: askAgeBlind(p); return true;
    case code::kSelfEmployment: askSelfEmployment(p); return true;
    case code::kWages: askWages(p); return true;
    case code::kIra: askIra(p); return true;
    case code::kPension: askPension(p); return true;
    default: return false;
  }
}

// The item entered next after k, or 0 when the entry is complete.
int followingItem(Program& p, int k) {
  const TaxEntries& e = p.entries;
  if (k == code::kOtherBusiness || k == code::kSelfEmployedHealth || k == code::kKeogh) {
    p.dialog.currentItem = code::kSelfEmployment;
    return e.selfEmploymentAsked ? 0 : code::kSelfEmployment;
  }
  const std::int32_t privateActivity = e.item(code::kPrivateActivity), taxExempt = e.item(code::kTaxExempt);
  if (k == code::kSocialSecurity && e.item(code::kSocialSecurity) != 0 && taxExempt == 0) return code::kTaxExempt;
  // The private activity part may not exceed the tax-exempt interest.
  if (k == code::kTaxExempt && privateActivity > taxExempt) {
    beep(p, kBackToPrivateActivity);
    return code::kPrivateActivity;
  }
  if (k == code::kPrivateActivity && privateActivity > taxExempt) {
    beep(p, kBackToTaxExempt);
    return code::kTaxExempt;
  }
  if (k == code::kTaxExempt && taxExempt > 0 && privateActivity == 0) return code::kPrivateActivity;
  return 0;
}

// Enters one item; returns the item to enter next, or 0.
int enterOneItem(Program& p, int k) {
  p.ui.hints.clear();
  p.dialog.entryCaption = 0;
  p.dialog.signRule = kNotNegative;
  p.dialog.shownValue = kShowItemValue;
  const int status = p.entries.filingStatus;
  // Married Filing Joint Return is final once chosen, and only from none.
  if ((k == code::kJoint && status != kNoStatus) || (status == kJoint && k < code::kJoint)) {
    beep(p, kStatusRefused);
    return 0;
  }
  clearDialogInterior(p.ui);
  if (k <= code::kJoint) {
    selectFilingStatus(p, k);
    return 0;
  }
  if (status == kNoStatus) {
    showStatusFirst(p);
    p.view.first = 17;
    p.view.last = 28;
    p.ui.waitKey();
    return 0;
  }
  if (runSequence(p, k)) {
    // The first IRA entry is followed by the self-employment income.
    return k == code::kIra && !p.entries.selfEmploymentAsked ? code::kSelfEmployment : 0;
  }
  p.dialog.signRule = static_cast<int>(signRuleOf(k));
  p.ui.hints = hintsOf(k);
  editItemAmount(p);
  return followingItem(p, k);
}

std::string_view captionText(int caption) {
  if (caption == 1) return "(FOR HUSBAND)";
  if (caption == 2) return "(FOR WIFE)";
  return "";
}

// Whether a typed value may be stored under the sign rule; sounds the refusal.
// The test looks at the value before rounding, so -0.4 passes "not positive".
bool acceptTyped(Program& p, long double value) {
  if (p.dialog.signRule == kNotPositive && value > 0) {
    beep(p, kPositiveRefused);
    return false;
  }
  if (p.dialog.signRule == kNotNegative && value < 0) {
    beep(p, kNegativeRefused);
    return false;
  }
  // A value that a 32-bit amount cannot hold is refused like a wrong sign
  // rather than stored wrapped.
  const long double rounded = std::nearbyint(value);
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())) {
    beep(p, kNegativeRefused);
    return false;
  }
  return true;
}

}  // namespace

void enterItem(Program& p) {
  while (isItemCode(p.dialog.currentItem)) {
    const int next = enterOneItem(p, p.dialog.currentItem);
    if (next == 0) return;
    p.dialog.currentItem = next;
  }
}

void editItemAmount(Program& p) {
  Ui& ui = p.ui;
  EntryDialog& d = p.dialog;
  const int k = d.currentItem;
  if (k < 0 || k >= kItemCodes) return;
  ui.write(9, 39, "ENTER AMOUNT FOR THIS ITEM:", kWindowColours);
  ui.write(12, 47, captionText(d.entryCaption), kWindowColours);
  if (const int line = findItemLine(p, k); line != 0) {
    ui.write(10, 39, kPointer + p.view.line(line).substr(0, kLabelWidth), kWindowColours);
  }
  if (d.shownValue == kShowItemValue) d.shownValue = p.entries.item(k);
  ui.write(11, 39, "CURRENT VALUE:  " + plainNumber(d.shownValue), kWindowColours);
  ui.write(15, 39, ui.hints.top, kWindowColours);
  ui.write(16, 39, ui.hints.middle, kWindowColours);
  ui.write(17, 39, ui.hints.bottom, kWindowColours);
  ui.write(19, 40, signRuleMessage(d.signRule), kWindowColours);
  for (;;) {
    // After a refusal the editor has reset the width, so the field is read
    // again at the default width.
    ui.field.row = 13;
    ui.field.col = 50;
    readField(ui);
    const long double value = readNumber(ui.answer);
    if (!acceptTyped(p, value)) continue;
    p.entries.item(k) = static_cast<std::int32_t>(std::nearbyint(value));
    break;
  }
  d.signRule = kNotNegative;
  d.shownValue = kShowItemValue;
  clearDialogInterior(ui);
}

int findItemLine(const Program& p, int code) {
  for (int n = 11; n <= kViewLines; ++n) {
    const std::string& line = p.view.line(n);
    if (line.find('\\') != std::string::npos && itemCodeOf(line) == code) return n;
  }
  return 0;
}

void showStatusFirst(Program& p) {
  p.ui.write(13, 45, "MUST FIRST SELECT", kWindowColours);
  p.ui.write(15, 46, "FILING STATUS!", kWindowColours);
}

}  // namespace taxes
