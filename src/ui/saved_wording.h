// With a return file the entries outlive the run: the help lines that say
// they are forgotten say instead, in the same space, that they are saved.
#pragma once

#include "ui/browsed_view.h"

namespace taxes {

// Rewords the lines first..last of the view that say the entries are lost.
void sayEntriesSaved(BrowsedView& view, int first, int last);

}  // namespace taxes
