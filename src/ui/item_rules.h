// The per-item rules of the amount dialog: which sign a typed amount may have
// and the three help lines shown under the prompt.
#pragma once

#include <string_view>

#include "law/items.h"
#include "ui/ui.h"

namespace taxes {

// The dialog's sign rules, as the item registry codes them.
constexpr int kNotPositive = static_cast<int>(SignRule::NotPositive);
constexpr int kNotNegative = static_cast<int>(SignRule::NotNegative);
constexpr int kEitherSign = static_cast<int>(SignRule::EitherSign);

// The line the dialog shows under the field for a sign rule.
std::string_view signRuleMessage(int rule);
// Three empty lines for a code without help.
HintLines hintsOf(int code);

}  // namespace taxes
