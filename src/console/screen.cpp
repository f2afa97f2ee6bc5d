/*
 * Keeps a grid of character cells, a cursor and a current colour pair. Positioned writes clip at
 * the edges, while running text wraps at the right edge and scrolls at the bottom. Both move the
 * same cursor, so a print continues where the last write stopped.
 */
#include "console/console.h"

namespace taxes {

void Screen::write(int row, int col, std::string_view text, Colours colours) {
  const std::uint8_t attr = attributeOf(colours);
  colours_ = colours;
  const long end = static_cast<long>(col) + static_cast<long>(text.size()) - 1;
  if (!text.empty() && (row < 1 || row > kScreenRows || col < 1 || end > kScreenCols)) ++clippedWrites_;
  // The colours are already switched here, but the cursor stays put.
  if (row < 1 || row > kScreenRows) return;
  int c = col;
  for (char ch : text) {
    if (c > kScreenCols) break;
    if (c >= 1) cells_[row - 1][c - 1] = {static_cast<std::uint8_t>(ch), attr};
    ++c;
  }
  cursorRow_ = row;
  cursorCol_ = c > kScreenCols ? kScreenCols : (c < 1 ? 1 : c);
}

void Screen::clear(Colours colours) {
  for (auto& row : cells_) row.fill({' ', attributeOf(colours)});
  colours_ = colours;
  cursorRow_ = 1;
  cursorCol_ = 1;
}

void Screen::print(std::string_view text, Colours colours) {
  const std::uint8_t attr = attributeOf(colours);
  colours_ = colours;
  for (char ch : text) {
    // Wrapping waits for the next character, so text that exactly fills the bottom row does not
    // scroll yet.
    if (cursorCol_ > kScreenCols) {
      newLine();
    }
    cells_[cursorRow_ - 1][cursorCol_ - 1] = {static_cast<std::uint8_t>(ch), attr};
    ++cursorCol_;
  }
}

void Screen::newLine() {
  cursorCol_ = 1;
  if (cursorRow_ < kScreenRows) {
    ++cursorRow_;
    return;
  }
  scrollUp(colours_);
}

void Screen::scrollUp(Colours colours) {
  // Top to bottom, so each row is copied before it is overwritten.
  for (int r = 0; r + 1 < kScreenRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kScreenRows - 1].fill({' ', attributeOf(colours)});
}

std::string Screen::rowText(int row) const {
  std::string text;
  text.reserve(kScreenCols);
  for (const Cell& c : cells_[row - 1]) text += static_cast<char>(c.ch);
  return text;
}

}  // namespace taxes
