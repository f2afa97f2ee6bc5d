// The fixed screen layout: background, title box, status row, the dialog
// window and the routines that clear its parts; and the colour scheme.
#pragma once

#include "law/law.h"
#include "ui/ui.h"

namespace taxes {

constexpr Colours kWindowColours{0, 7};

Colours backgroundColours(const Ui& ui);
Colours shadowColours(const Ui& ui);

void drawBackground(Ui& ui);
void drawTitleBox(Ui& ui);
// The law in force on the title box's lower edge, when it is not the default.
void drawLawNote(Ui& ui, const Law& law);
void drawStatusLine(Ui& ui);
void drawDialogWindow(Ui& ui);
void clearDialogInterior(Ui& ui);
void clearDialogAndNoteRow(Ui& ui);
void clearRightArea(Ui& ui);
void clearHintRow(Ui& ui);

}  // namespace taxes
