// The view buffer as the screens browse it: the window of lines in view and
// the move a key asked for. The text itself is the report layer's.
#pragma once

#include "report/view_buffer.h"

namespace taxes {

struct BrowsedView : ViewBuffer {
  int first = 0;
  int last = 0;
  int browseMove = 0;
};

}  // namespace taxes
