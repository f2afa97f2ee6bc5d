/*
 * Gives access to the built-in catalogue by line number, by anchor, by item code and in sequence.
 * Text is fetched through catalogueText, whose bounds check makes a line number outside the table
 * read as empty text.
 */
#include "report/catalogue.h"

#include <cmath>

#include "text/number.h"

namespace taxes {

// Generated from data/ at build time.
extern const std::string_view kCatalogueText[];
extern const int kCatalogueLineCount;
extern const std::array<int, kAnchorNames.size()> kAnchorLines;

int catalogueLineCount() { return kCatalogueLineCount; }

std::string_view catalogueText(int n) {
  if (n < 1 || n > kCatalogueLineCount) return {};
  return kCatalogueText[n - 1];
}

int anchorLine(Anchor anchor) { return kAnchorLines[static_cast<std::size_t>(anchor)]; }

std::string_view catalogueItemLine(int code) {
  for (int n = 1; n <= kCatalogueLineCount; ++n) {
    const std::string_view line = catalogueText(n);
    if (isEntryLine(line) && itemCodeOf(line) == code) return line;
  }
  return {};
}

std::string Catalogue::readLine() { return std::string(catalogueText(position_++)); }

int itemCodeOf(std::string_view line) {
  // A line shorter than three characters is read whole, because size() - 3 would wrap around below
  // zero.
  const std::string_view tail = line.size() > 3 ? line.substr(line.size() - 3) : line;
  return static_cast<int>(std::nearbyint(readNumber(tail)));
}

}  // namespace taxes
