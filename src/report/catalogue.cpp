#include "report/catalogue.h"

#include <array>
#include <cmath>

#include "text/number.h"

namespace taxes {

// Generated from data/ at build time.
extern const std::array<std::string_view, kCatalogueLines> kCatalogueText;

std::string_view catalogueText(int n) {
  if (n < 1 || n > kCatalogueLines) return {};
  return kCatalogueText[static_cast<std::size_t>(n - 1)];
}

std::string Catalogue::readLine() { return std::string(catalogueText(position_++)); }

int itemCodeOf(std::string_view line) {
  const std::string_view tail = line.size() > 3 ? line.substr(line.size() - 3) : line;
  return static_cast<int>(std::nearbyint(readNumber(tail)));
}

}  // namespace taxes
