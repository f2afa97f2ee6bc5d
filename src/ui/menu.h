// The main menu loop and command dispatch.
#pragma once

#include "ui/session.h"

namespace taxes {

// MAIN was chosen: the program ends at once.
struct MainChosen {};

// The pending move that reaches the next line starting with the letter.
int moveToMenuLetter(const MenuPosition& menu, char letter);
// The F1 label on row 25, columns 1-18.
void drawF1Label(Ui& ui);
// Runs until MAIN ends the program (by throwing MainChosen).
void menuLoop(Ui& ui, Session& s);

}  // namespace taxes
