// The per-item rules of the amount dialog: which sign a typed amount may have
// and the three help lines shown under the prompt.
#pragma once

#include <string_view>

#include "ui/ui.h"

namespace taxes {

// -1 the value must not be positive, 0 it must not be negative, 1 either sign.
constexpr int kNotPositive = -1;
constexpr int kNotNegative = 0;
constexpr int kEitherSign = 1;

int signRuleOf(int code);
// The line the dialog shows under the field for a sign rule.
std::string_view signRuleMessage(int rule);
// Three empty lines for a code without help.
HintLines hintsOf(int code);

}  // namespace taxes
