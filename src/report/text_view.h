// Filling the view buffer with the two long texts of the text window: the
// general help text and, through tax_report.h, the detailed report. Pure: no
// drawing, so the batch report builds its text with the same code.
#pragma once

#include <functional>
#include <string>

#include "law/law.h"
#include "report/catalogue.h"
#include "report/view_buffer.h"

namespace taxes {

constexpr int kTextWidth = 71;
// The first view line a catalogue text is read into; lines 1-6 hold a title.
constexpr int kTextStartLine = 7;

// Sets view lines 1-200 to 71 blanks each.
void clearTextView(ViewBuffer& view);

// Turns one kept catalogue line (an empty one already made 28 blanks) into
// the view line stored for it.
using TextLineStore = std::function<std::string(const std::string&)>;

// Reads the catalogue from its current position into view lines firstLine..
// until the end line, leaving out the list-only lines; sets view.length to
// the view line of the end line plus 1.
void readCatalogueText(ViewBuffer& view, Catalogue& catalogue, const TextLineStore& store,
                       int firstLine = kTextStartLine);

// The general help text: lines 1-6 blank, the text from line 7. The text
// describes the default law; under another law a note of the figures that
// replace its own comes first.
void fillHelpText(ViewBuffer& view, Catalogue& catalogue, const Law& law);

}  // namespace taxes
