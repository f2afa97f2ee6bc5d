// The scrolling item list of ENTR, browsed in the shared key loop.
#pragma once

#include <string>
#include <string_view>

#include "ui/session.h"

namespace taxes {

// List lines of the item list in the view buffer.
constexpr int kItemListLength = 109;
constexpr int kItemListLines = 131;

// Fills the view with the item list and browses it until Esc.
void loadItemList(Ui& ui, Session& s);
// Draws the 12 visible list lines after correcting the window at the ends.
void drawItemList(Ui& ui, BrowsedView& view, const TaxEntries& entries);
// The value column of an item: 14 characters, right-aligned.
std::string itemValueText(const TaxEntries& entries, int code);

}  // namespace taxes
