#include "report/text_view.h"

#include <string_view>

namespace taxes {
namespace {

constexpr std::string_view kEndMarker = "@END";
constexpr std::string_view kListOnlyMarker = "\\|";
// An empty catalogue line is kept as this many blanks.
constexpr std::size_t kEmptyLineWidth = 28;

}  // namespace

void clearTextView(ViewBuffer& view) {
  for (int n = 1; n <= kViewLines; ++n) view.line(n) = std::string(kTextWidth, ' ');
}

void readCatalogueText(ViewBuffer& view, Catalogue& catalogue, const TextLineStore& store) {
  int n = kTextStartLine;
  while (n <= kViewLines) {
    std::string line = catalogue.readLine();
    if (line.find(kEndMarker) != std::string::npos) break;
    if (line.find(kListOnlyMarker) != std::string::npos) continue;
    if (line.empty()) line = std::string(kEmptyLineWidth, ' ');
    view.line(n) = store(line);
    ++n;
  }
  view.length = n + 1;
}

void fillHelpText(ViewBuffer& view, Catalogue& catalogue) {
  clearTextView(view);
  catalogue.seek(anchorLine(Anchor::GeneralHelp));
  readCatalogueText(view, catalogue, [](const std::string& line) { return line; });
}

}  // namespace taxes
