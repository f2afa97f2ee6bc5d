// The general help text is free prose, but the window that shows it and the
// readers of the catalogue rely on its shape: where it starts and ends, its
// sections and their first lines, its empty lines and the pointer layout.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "report/catalogue.h"

namespace taxes {
namespace {

constexpr int kFirstHelpLine = 208;
constexpr int kEndLine = 386;

TEST(HelpText, EndsWithItsEndLineAndHasNoEarlierOne) {
  EXPECT_EQ(catalogueText(kEndLine), std::string(28, ' ') + "|@END");
  for (int n = kFirstHelpLine; n < kEndLine; ++n) {
    EXPECT_EQ(catalogueText(n).find("@END"), std::string_view::npos) << "line " << n;
  }
}

TEST(HelpText, TitleAndUnderline) {
  EXPECT_EQ(catalogueText(210), "             HELP FILE -- USE OF TAX CALCULATION COMMANDS");
  EXPECT_EQ(catalogueText(211), std::string(13, ' ') + std::string(44, '\xC4'));
}

TEST(HelpText, EverySectionStartsOnItsLineWithItsFirstLine) {
  struct Section {
    int line;
    std::string_view first;
  };
  const Section sections[] = {
      {213, "CAUTION:  The tax calculation functions in this part of the program"},
      {229, "For example, the individual income tax calculation assumes that any"},
      {241, "POINTERS ON USE OF THE INCOME TAX CALCULATION COMMANDS:"},
      {244, "    . All amounts entered as wages are assumed to be FICA wages."},
      {251, "    . Note that the `Net Active Rental Loss' item requires you to"},
      {258, "    . The program does not make certain types of calculations:  For"},
      {266, "    . The program assumes that the amount you enter as Home Mortgage"},
      {276, "    . The program also does not have any facility for you to input"},
      {287, "    . If you enter an amount for the Self-Employed Health Insurance"},
      {302, "    . REGULAR TAX CALCULATIONS.  The program makes its tax calcula-"},
      {315, "    . ALTERNATIVE MINIMUM TAX CALCULATIONS. The program automatically"},
      {335, "    . `NET INVESTMENT INCOME (OTHER)' item.  In computing the amount"},
      {346, "CORPORATE TAX CALCULATIONS.  The `CTAX' routine simply asks you to"},
      {357, "ESTATE TAX CALCULATIONS.  The estate tax calculations compute only"},
      {367, "INCOME TAX RATES.  Note that the 1992 and 1993 tax rates, exemption"},
      {378, "FINAL NOTE:  We expect the users of this program to be relatively"},
  };
  for (const Section& s : sections) EXPECT_EQ(catalogueText(s.line), s.first) << "line " << s.line;
  // The window's End position puts this line third from the bottom.
  EXPECT_EQ(catalogueText(385), "program.");
}

TEST(HelpText, EmptyLinesAreExactlyTheParagraphBreaks) {
  const std::set<int> expected = {208, 209, 212, 228, 239, 240, 243, 250, 257,
                                  265, 275, 286, 301, 314, 334, 345, 356, 366, 377};
  std::set<int> empty;
  for (int n = kFirstHelpLine; n < kEndLine; ++n) {
    if (catalogueText(n).empty()) empty.insert(n);
  }
  EXPECT_EQ(empty, expected);
}

TEST(HelpText, LinesFitTheWindowAndHoldNoCodeMarkers) {
  for (int n = kFirstHelpLine; n < kEndLine; ++n) {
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
  // Lines 244-344 hold the pointers, separated by empty lines.
  bool startOfPointer = true;
  for (int n = 244; n <= 344; ++n) {
    const std::string_view line = catalogueText(n);
    if (line.empty()) {
      startOfPointer = true;
      continue;
    }
    const std::string_view lead = startOfPointer ? "    . " : "      ";
    EXPECT_EQ(line.substr(0, lead.size()), lead) << "line " << n;
    ASSERT_GT(line.size(), lead.size()) << "line " << n;
    EXPECT_NE(line[lead.size()], ' ') << "line " << n;
    startOfPointer = false;
  }
}

}  // namespace
}  // namespace taxes
