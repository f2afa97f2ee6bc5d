/*
 * Browses a buffer by moving a window, first..last, over its lines. Each round draws, polls until
 * browseMove is no longer 0, then leaves, selects or shifts the window. The shift is unchecked:
 * the draw callback has to call clampViewWindow, which also sounds the tone at either end.
 */
#include "ui/text_browser.h"

#include <array>
#include <cstdlib>
#include <string>

#include "ui/tones.h"

namespace taxes {
namespace {

// Pending moves of the key loop.
constexpr int kLeave = 99, kSelect = -99, kTop = 55, kBottom = 49;
constexpr int kTextPage = 12, kListPage = 11;

struct MoveKey {
  int scanCode;
  char digit;  // the keypad digit that stands for the key with Num Lock on
  int move;
};
constexpr std::array<MoveKey, 6> kMoveKeys{{
    {scan::PgUp, '9', -kTextPage},
    {scan::PgDn, '3', kTextPage},
    {scan::Home, '7', kTop},
    {scan::End, '1', kBottom},
    {scan::Up, '8', -1},
    {scan::Down, '2', 1},
}};

// Polls until a key sets the pending move.
void pollForMove(Ui& ui, BrowsedView& view, Browse kind, const BrowseActions& actions) {
  ui.console.present();
  while (view.browseMove == 0) {
    const KeyText key = ui.console.pollKey();
    // takeKey runs before the empty check, so it also receives the empty result of a poll that
    // found no key.
    if (actions.takeKey && actions.takeKey(key)) {
      ui.console.present();
      continue;
    }
    if (key == std::string(1, kEsc)) view.browseMove = kLeave;
    if (!key.empty()) {
      mapBrowseKey(view, key);
      // The item list pages by 11 lines, so one line stays in view.
      if (kind == Browse::ItemList && std::abs(view.browseMove) == kTextPage) {
        view.browseMove = view.browseMove > 0 ? kListPage : -kListPage;
      }
    }
    if (key == " " || key == "+") view.browseMove = 1;
    if (key == "-") view.browseMove = -1;
    if (key == std::string(1, kEnter)) view.browseMove = kSelect;
  }
}

void applyMove(BrowsedView& view, Browse kind) {
  const bool text = kind != Browse::ItemList;
  // The codes for top and bottom are added here too, but the branches below then overwrite both
  // bounds.
  view.first += view.browseMove;
  view.last += view.browseMove;
  if (view.browseMove == kTop) {
    view.first = text ? 1 : 11;
    view.last = text ? 13 : 22;
  } else if (view.browseMove == kBottom) {
    // A text shorter than the window starts below 1: length 5 gives -7..5, which the clamp turns
    // into 1..13.
    view.last = view.length;
    view.first = view.length - (text ? kTextPage : kListPage);
  }
}

}  // namespace

void browseView(Ui& ui, BrowsedView& view, Browse kind, const BrowseActions& actions) {
  for (;;) {
    actions.draw();
    view.browseMove = 0;
    ui.console.discardPendingKeys();
    pollForMove(ui, view, kind, actions);
    if (view.browseMove == kSelect) {
      view.browseMove = 0;
      // Without a select action, Enter merely redraws the view.
      if (actions.select) actions.select();
      continue;
    }
    if (view.browseMove == kLeave) {
      view.browseMove = 0;
      return;
    }
    applyMove(view, kind);
  }
}

void clampViewWindow(Ui& ui, BrowsedView& view, int rows) {
  if (view.first < 1) {
    sound(ui, tones::kTopReached);
    view.first = 1;
    view.last = rows;
  }
  // The last line may rise to the top row with blanks below it: with 40 lines and 13 rows, 47..59
  // becomes 40..52.
  if (view.last > view.length + rows - 1) {
    view.last = view.length + rows - 1;
    view.first = view.last - (rows - 1);
    sound(ui, tones::kBottomReached);
  }
}

void mapBrowseKey(BrowsedView& view, std::string_view key) {
  for (const MoveKey& m : kMoveKeys) {
    const bool extended = key.size() == 2 && static_cast<unsigned char>(key[1]) == m.scanCode;
    const bool digit = key.size() == 1 && key[0] == m.digit;
    if (extended || digit) view.browseMove = m.move;
  }
}

}  // namespace taxes
