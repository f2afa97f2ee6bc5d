// The amount dialog.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "law/items.h"
#include "report/view_buffer.h"
#include "ui/session.h"

namespace taxes {

enum class Caption { None, Husband, Wife };

struct AmountRequest {
  std::optional<std::string> label = {};  // the item's list label, when the view holds it
  Caption caption = Caption::None;
  SignRule signRule = SignRule::NotNegative;
  std::int32_t shown = 0;
  HintLines hints = {};
  int firstWidth = InputField::kDefaultWidth;  // a refusal reads again at the default width
};

// Asks for one amount: the typed value rounded, or the shown value when Esc
// leaves the dialog. Text that is not a number, a value of the wrong sign and
// one a 32-bit amount cannot hold are refused and asked again.
std::int32_t askAmount(Ui& ui, const AmountRequest& request);

// The label of the first view line 11..200 that carries the item code.
std::optional<std::string> itemLabel(const ViewBuffer& view, int code);

void showStatusFirst(Ui& ui);

}  // namespace taxes
