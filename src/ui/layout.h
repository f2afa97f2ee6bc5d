// The fixed screen layout: background, title box, status row, the dialog
// window and the routines that clear its parts; and the colour scheme.
#pragma once

#include "law/law.h"
#include "ui/browsed_view.h"
#include "ui/ui.h"

namespace taxes {

constexpr Colours kWindowColours{0, 7};
// The pointer (a right-pointing triangle) that marks the line being typed or chosen.
constexpr char kPointer = '\x10';

Colours backgroundColours(const Ui& ui);
Colours shadowColours(const Ui& ui);

void drawBackground(Ui& ui);
void drawTitleBox(Ui& ui);
// The law in force on the title box's lower edge, when it is not the default.
void drawLawNote(Ui& ui, const Law& law);
void drawStatusLine(Ui& ui);
// The title on the top edge of the dialog window.
enum class DialogTitle { IncomeTaxInput, InputDialog, Help };
void drawDialogWindow(Ui& ui, DialogTitle title);
// Resets the view buffer and redraws the background and the title box with
// the law's note; the menu is drawn again on top.
void drawFullScreen(Ui& ui, BrowsedView& view, const Law& law);
void clearDialogInterior(Ui& ui);
void clearDialogAndNoteRow(Ui& ui);
void clearRightArea(Ui& ui);
// Clears the hint row; the commands that Esc leaves say so on row 25.
void clearHintRow(Ui& ui, bool escLeaves);

}  // namespace taxes
