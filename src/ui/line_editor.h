// The one-line input editor and the yes/no question built on it.
#pragma once

#include <optional>
#include <string>

#include "ui/ui.h"

namespace taxes {

constexpr std::uint8_t kFieldMarker = 16;

// The character stored for a typed key.
char keyFilter(char key);

// Reads the field: 1..width characters confirmed by Enter; nothing when Esc
// was pressed. Leaves the colours at 0 on 7.
std::optional<std::string> readField(Ui& ui, InputField field);

// Shows the hints and reads Y or N; true for Y. Clears the dialog interior
// before returning.
bool askYesNo(Ui& ui, const HintLines& hints);

}  // namespace taxes
