// The scrolling item list of ENTR and the key loop that ENTR, ITAX and HELP
// share to browse the view buffer.
#pragma once

#include <string>
#include <string_view>

#include "ui/session.h"

namespace taxes {

// List lines of the item list in the view buffer.
constexpr int kItemListLength = 109;
constexpr int kItemListLines = 131;

// What the view holds while it is browsed.
enum class Browse { ItemList, Report, Help };

// Fills the view with the item list and browses it until Esc.
void loadItemList(Ui& ui, Session& s);
// Draws the view and handles its keys until Esc.
void browseView(Ui& ui, Session& s, Browse kind);
// Draws the 12 visible list lines after correcting the window at the ends.
void drawItemList(Ui& ui, ViewBuffer& view, const TaxEntries& entries);
// Keeps a window of rows lines within the text and the blank lines after it,
// sounding the low tone at the top and the high one at the bottom.
void clampViewWindow(Ui& ui, ViewBuffer& view, int rows);
// The value column of an item: 14 characters, right-aligned.
std::string itemValueText(const TaxEntries& entries, int code);
// Sets view.browseMove for a movement key; leaves it unchanged otherwise.
void mapBrowseKey(ViewBuffer& view, std::string_view key);
// An amount as the item list shows it, for sums that may not fit 32 bits:
// digits grouped by commas, a leading minus sign, nothing else.
std::string groupedAmount(long long amount);

}  // namespace taxes
