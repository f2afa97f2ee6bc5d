#include "ui/amount_dialog.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "report/catalogue.h"
#include "report/money.h"
#include "text/number.h"
#include "ui/item_rules.h"
#include "ui/layout.h"
#include "ui/line_editor.h"
#include "ui/tones.h"

namespace taxes {

namespace {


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
    sound(ui, tones::kNegativeRefused);
    return std::nullopt;
  }
  if (signRule == SignRule::NotPositive && *value > 0) {
    sound(ui, tones::kPositiveRefused);
    return std::nullopt;
  }
  if (signRule == SignRule::NotNegative && *value < 0) {
    sound(ui, tones::kNegativeRefused);
    return std::nullopt;
  }
  // A value that a 32-bit amount cannot hold is refused like a wrong sign
  // rather than stored wrapped.
  const std::optional<std::int32_t> whole = wholeDollars(*value);
  if (!whole) sound(ui, tones::kNegativeRefused);
  return whole;
}

}  // namespace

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
