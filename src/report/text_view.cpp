#include "report/text_view.h"

#include <span>
#include <string_view>

namespace taxes {
namespace {

constexpr std::string_view kEndMarker = "@END";

// Every figure here is one the engine applies under the enacted law. With
// the blank line after it the note fits the room the help text leaves in
// the view, so the text keeps its last line.
constexpr std::string_view kEnactedLawNote[] = {
    "THIS RUN COMPUTES BY THE 1993 LAW AS ENACTED IN AUGUST 1993, back to",
    "January 1, 1993; where the text below gives other figures, these",
    "replace them.  Income tax: 36% above $115,000 ($127,500 head of",
    "household, $140,000 joint) and 39.6% above $250,000.  Minimum tax:",
    "exemption $45,000 joint, $33,750 others; 26% up to $175,000, then 28%.",
    "Taxable pensions count toward taxing social security.  Gain under the",
    "28% ceiling is investment income only if elected; the program elects",
    "it when that lowers the tax.  An active participant's IRA limit,",
    "$2,000 ($2,250 spousal), falls over the phase-out range, rounded up",
    "to $10 and not below $200.  Corporations: 35% above $10,000,000, 38%",
    "from $15,000,000, and 35% of all from $18,333,333; personal service",
    "35%.  Estates: the 53% and 55% rates and the 5% surcharge up to",
    "$21,040,000 stay for every year of death.",
};

std::span<const std::string_view> lawNoteOf(const Law& law) {
  // The law is recognised by its address, not its name, so a copy of the enacted law would get no
  // note.
  if (&law == &kLawEnacted1993) return kEnactedLawNote;
  return {};
}

}  // namespace

void clearTextView(ViewBuffer& view) {
  for (int n = 1; n <= kViewLines; ++n) view.line(n) = std::string(kTextWidth, ' ');
}

void readCatalogueText(ViewBuffer& view, Catalogue& catalogue, const TextLineStore& store, int firstLine) {
  int n = firstLine;
  while (n <= kViewLines) {
    std::string line = catalogue.readLine();
    if (line.find(kEndMarker) != std::string::npos) break;
    if (isListOnlyLine(line)) continue;
    if (line.empty()) line = std::string(kItemLabelWidth, ' ');  // an empty line is kept as a blank label
    view.line(n) = store(line);
    ++n;
  }
  view.length = n + 1;
}

void fillHelpText(ViewBuffer& view, Catalogue& catalogue, const Law& law) {
  clearTextView(view);
  int firstLine = kTextStartLine;
  const std::span<const std::string_view> note = lawNoteOf(law);
  for (std::string_view line : note) view.line(firstLine++) = std::string(line);
  if (!note.empty()) ++firstLine;  // a blank line before the text
  catalogue.seek(anchorLine(Anchor::GeneralHelp));
  readCatalogueText(view, catalogue, [](const std::string& line) { return line; }, firstLine);
}

}  // namespace taxes
