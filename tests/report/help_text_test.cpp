// The general help text is free prose, but the window that shows it and the
// readers of the catalogue rely on its shape: where it starts and ends, its
// paragraphs and their first lines, and the pointer layout.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "law/law.h"
#include "report/catalogue.h"
#include "report/text_view.h"

namespace taxes {
namespace {

int firstLine() { return anchorLine(Anchor::GeneralHelp); }
int endLine() { return catalogueLineCount(); }

// Each paragraph: the number of empty lines before it and its first line.
std::vector<std::pair<int, std::string>> paragraphs() {
  std::vector<std::pair<int, std::string>> out;
  int empty = 0;
  for (int n = firstLine(); n < endLine(); ++n) {
    const std::string_view line = catalogueText(n);
    if (line.empty()) {
      ++empty;
    } else if (empty > 0 || n == firstLine()) {
      out.emplace_back(empty, std::string(line));
      empty = 0;
    }
  }
  return out;
}

TEST(HelpText, EndsWithItsEndLineAndHasNoEarlierOne) {
  EXPECT_EQ(catalogueText(endLine()), std::string(28, ' ') + "|@END");
  for (int n = firstLine(); n < endLine(); ++n) {
    EXPECT_EQ(catalogueText(n).find("@END"), std::string_view::npos) << "line " << n;
  }
  // The window's End position puts this line third from the bottom.
  EXPECT_EQ(catalogueText(endLine() - 1), "program.");
}

TEST(HelpText, TitleAndUnderline) {
  EXPECT_EQ(catalogueText(firstLine() + 2), "             HELP FILE -- USE OF TAX CALCULATION COMMANDS");
  EXPECT_EQ(catalogueText(firstLine() + 3), std::string(13, ' ') + std::string(44, '\xC4'));
}

TEST(HelpText, ParagraphsInTheirOrderAfterTheirBreaks) {
  const std::vector<std::pair<int, std::string>> expected = {
      {2, "             HELP FILE -- USE OF TAX CALCULATION COMMANDS"},
      {1, "CAUTION:  The tax calculation functions in this part of the program"},
      {1, "For example, the individual income tax calculation assumes that any"},
      {2, "POINTERS ON USE OF THE INCOME TAX CALCULATION COMMANDS:"},
      {1, "    . All amounts entered as wages are assumed to be FICA wages."},
      {1, "    . Note that the `Net Active Rental Loss' item requires you to"},
      {1, "    . The program does not make certain types of calculations:  For"},
      {1, "    . The program assumes that the amount you enter as Home Mortgage"},
      {1, "    . The program also does not have any facility for you to input"},
      {1, "    . If you enter an amount for the Self-Employed Health Insurance"},
      {1, "    . REGULAR TAX CALCULATIONS.  The program makes its tax calcula-"},
      {1, "    . ALTERNATIVE MINIMUM TAX CALCULATIONS. The program automatically"},
      {1, "    . `NET INVESTMENT INCOME (OTHER)' item.  In computing the amount"},
      {1, "CORPORATE TAX CALCULATIONS.  The `CTAX' routine simply asks you to"},
      {1, "ESTATE TAX CALCULATIONS.  The estate tax calculations compute only"},
      {1, "INCOME TAX RATES.  Note that the 1992 and 1993 tax rates, exemption"},
      {1, "FINAL NOTE:  We expect the users of this program to be relatively"},
  };
  EXPECT_EQ(paragraphs(), expected);
}

TEST(HelpText, LinesFitTheWindowAndHoldNoCodeMarkers) {
  for (int n = firstLine(); n < endLine(); ++n) {
    const std::string_view line = catalogueText(n);
    EXPECT_LE(line.size(), 71u) << "line " << n;
    // A backslash or a bar would make the line an item line for the readers.
    EXPECT_EQ(line.find_first_of("\\|"), std::string_view::npos) << "line " << n;
    if (!line.empty()) {
      EXPECT_NE(line.back(), ' ') << "trailing blank on line " << n;
    }
  }
}

TEST(HelpText, PointersStartWithAFullStopAndIndentTheirFurtherLines) {
  // The pointers run from the first "    . " paragraph to the corporate one.
  int n = firstLine();
  while (n < endLine() && !catalogueText(n).starts_with("    . ")) ++n;
  ASSERT_LT(n, endLine());
  bool startOfPointer = true;
  int pointers = 0;
  for (; n < endLine() && !catalogueText(n).starts_with("CORPORATE"); ++n) {
    const std::string_view line = catalogueText(n);
    if (line.empty()) {
      startOfPointer = true;
      continue;
    }
    const std::string_view lead = startOfPointer ? "    . " : "      ";
    EXPECT_EQ(line.substr(0, lead.size()), lead) << "line " << n;
    ASSERT_GT(line.size(), lead.size()) << "line " << n;
    EXPECT_NE(line[lead.size()], ' ') << "line " << n;
    if (startOfPointer) ++pointers;
    startOfPointer = false;
  }
  EXPECT_EQ(pointers, 9);
}

// Under either law the window holds the whole help text, down to its last
// line, after the enacted law's note and its blank line.
TEST(HelpText, EveryLineFitsTheViewUnderEitherLaw) {
  for (const Law* law : {&kLawEarly1993, &kLawEnacted1993}) {
    SCOPED_TRACE(law->name);
    ViewBuffer view;
    Catalogue catalogue;
    fillHelpText(view, catalogue, *law);
    int last = kViewLines;
    while (last > 0 && view.line(last).find_first_not_of(' ') == std::string::npos) --last;
    EXPECT_EQ(view.line(last), catalogueText(endLine() - 1));
    EXPECT_LE(view.length, kViewLines + 1);
  }
}

}  // namespace
}  // namespace taxes
