// The main menu loop and command dispatch.
#pragma once

#include "ui/session.h"

namespace taxes {

// MAIN was chosen: the program ends at once.
struct MainChosen {};

void buildMenu(Program& p);
// Sets the pending move that reaches the next line starting with the letter.
void findMenuLetter(Program& p, char letter);
// The F1 label on row 25, columns 1-18.
void drawF1Label(Ui& ui);
// Redraws menu line k as an ordinary line, without the bar.
void drawChosenLine(Program& p, int k);
// Runs until MAIN ends the program (by throwing ProgramEnd).
void menuLoop(Program& p);
// Resets the view buffer and redraws background and title box; the menu loop
// then starts again from its top.
void drawFullScreen(Program& p);

}  // namespace taxes
