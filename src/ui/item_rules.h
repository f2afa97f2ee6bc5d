// The per-item rules of the amount dialog: the line that states the item's
// sign rule (the rule itself is the item registry's) and the three help
// lines shown under the prompt.
#pragma once

#include <string_view>

#include "law/items.h"
#include "ui/ui.h"

namespace taxes {

// The line the dialog shows under the field for a sign rule.
std::string_view signRuleMessage(SignRule rule);
// Three empty lines for a code without help.
HintLines hintsOf(int code);

}  // namespace taxes
