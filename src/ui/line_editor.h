// The one-line input editor and the yes/no question built on it.
#pragma once

#include "ui/ui.h"

namespace taxes {

constexpr std::uint8_t kFieldMarker = 16;

// The character stored for a typed key.
char keyFilter(char key);

// Reads ui.field into ui.answer: 1..width characters confirmed by Enter, or
// the Esc character alone. Leaves the width at 0 and the colours at 0 on 7.
void readField(Ui& ui);

// Shows ui.hints and reads "Y" or "N" into ui.answer; clears the dialog
// interior before returning.
void askYesNo(Ui& ui);

}  // namespace taxes
