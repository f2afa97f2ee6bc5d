// The key loop that the item list of ENTR, the report of ITAX and the help
// text of HELP share to browse the view buffer.
#pragma once

#include <functional>
#include <string_view>

#include "ui/browsed_view.h"
#include "ui/ui.h"

namespace taxes {

// What the view holds while it is browsed.
enum class Browse { ItemList, Report, Help };

// What a view does in the loop beyond moving: how it is drawn, and for the
// item list the keys only it takes.
struct BrowseActions {
  std::function<void()> draw;
  // Takes a key before the loop looks at it (F3 in the item list); true when taken.
  std::function<bool(const KeyText&)> takeKey = {};
  // Enter on the pointer line.
  std::function<void()> select = {};
};

// Draws the view and handles its keys until Esc.
void browseView(Ui& ui, BrowsedView& view, Browse kind, const BrowseActions& actions);
// Keeps a window of rows lines within the text and the blank lines after it,
// sounding the low tone at the top and the high one at the bottom.
void clampViewWindow(Ui& ui, BrowsedView& view, int rows);
// Sets view.browseMove for a movement key; leaves it unchanged otherwise.
void mapBrowseKey(BrowsedView& view, std::string_view key);

}  // namespace taxes
