// The catalogue text, item codes, and the number and money rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "report/catalogue.h"
#include "report/money.h"
#include "text/number.h"

namespace taxes {
namespace {

// The catalogue lines from one anchor up to the next one given.
std::vector<std::string_view> section(Anchor from, Anchor to) {
  std::vector<std::string_view> lines;
  // The range is half-open, so the line of the second anchor is left out. Anchors given in the
  // wrong order yield an empty vector, and a loop over it would then check nothing.
  for (int n = anchorLine(from); n < anchorLine(to); ++n) lines.push_back(catalogueText(n));
  return lines;
}

// Looks for either character of the set, a backslash or a bar, whereas find("\\|") in the layout
// test looks for the two side by side.
bool hasCode(std::string_view line) { return line.find_first_of("\\|") != std::string_view::npos; }

TEST(CatalogueTest, ItemLinesHaveTheirLayout) {
  int endLines = 0;
  for (const std::string_view line : section(Anchor::ItemList, Anchor::EntrHelp)) {
    SCOPED_TRACE(std::string(line));
    // This case has to come first: the end line also holds a bar, and at 28 + 5 = 33 characters it
    // would fail the 32-character rule of the last branch.
    if (line.find("@END") != std::string_view::npos) {
      EXPECT_EQ(line, std::string(28, ' ') + "|@END");
      ++endLines;
    } else if (line.find("\\|") != std::string_view::npos) {
      // A line with both markers is one longer than a line with one: 28 columns of label, two
      // markers and three more characters.
      EXPECT_EQ(line.size(), 33u);
      EXPECT_EQ(line.find("\\|"), 28u);
    } else if (hasCode(line)) {
      // 28 columns of label, one marker and a three-digit code, as in "NET TAX DUE (-REFUND)
      // |121".
      EXPECT_EQ(line.size(), 32u);
      EXPECT_TRUE(line[28] == '\\' || line[28] == '|');
    }
  }
  EXPECT_EQ(endLines, 1) << "the report ends once, inside the item list's lines";
  EXPECT_EQ(catalogueText(catalogueLineCount()), std::string(28, ' ') + "|@END") << "the help text's end";
  // Lines count from 1, so the count is itself the last line's number. One past it reads as empty
  // text, not as an error.
  EXPECT_EQ(catalogueText(catalogueLineCount() + 1), "");
}

TEST(CatalogueTest, TextKeepsItsTrailingBlanksAndCharacters) {
  const std::vector<std::string_view> lines = section(Anchor::ItemList, Anchor::EntrHelp);
  // Compares whole lines, so a lost trailing blank in the catalogue makes the search fail.
  const auto has = [&](std::string_view text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
  EXPECT_TRUE(has("     INCOME OR LOSS ITEMS:  "));
  EXPECT_TRUE(has("  ITEMIZED DEDUCTIONS:      "));
  EXPECT_TRUE(has(" PRESSING <Enter> WHEN  `\x10' POINTER IS"));
  EXPECT_TRUE(has(std::string(42, '\xCD')));
  for (const std::string_view line : lines) {
    // The empty test is needed because find_first_not_of also returns npos for an empty line,
    // which would then be held to the 42 columns of a ruled line.
    if (!line.empty() && line.find_first_not_of("\xC4\xCD") == std::string_view::npos) {
      EXPECT_EQ(line.size(), 42u);
    }
  }
}

TEST(CatalogueTest, AnchorsNameTheSectionsTheReadersStartAt) {
  const struct {
    Anchor anchor;
    int offset;  // the line after the anchor that holds the text
    std::string_view text;
  } cases[] = {
      {Anchor::ItemList, 1, "  ENTRY OF DATA FOR PERSONAL INCOME TAX"},
      {Anchor::FilingStatuses, 0, "Single                      \\001"},
      {Anchor::FilingStatuses, 2, "Married Filing Joint Return \\003"},
      {Anchor::Report, 1, "     INCOME OR LOSS ITEMS:  "},
      {Anchor::EntrHelp, 1, "              `ENTR' COMMAND"},
      {Anchor::ItaxHelp, 1, "              `ITAX' COMMAND"},
      {Anchor::CtaxHelp, 2, "              `CTAX' COMMAND"},
      {Anchor::WillHelp, 1, "              `WILL' COMMAND"},
      {Anchor::HelpHelp, 1, "              `HELP' COMMAND"},
      {Anchor::MainHelp, 1, "              `MAIN' COMMAND"},
      {Anchor::PlannerFirstPage, 1, "You  will next  be  asked to  enter the net"},
      {Anchor::PlannerSecondPage, 1, "Note that  the following  calculations  are"},
      {Anchor::GeneralHelp, 2, "             HELP FILE -- USE OF TAX CALCULATION COMMANDS"},
  };
  for (const auto& c : cases) {
    // The offset differs by anchor: FilingStatuses stands on its first text line (0 is code 001, 2
    // is code 003), while the other anchors stand one or two lines above theirs. The anchor's
    // value also indexes kAnchorNames, so the names must keep the order of the enum.
    EXPECT_EQ(catalogueText(anchorLine(c.anchor) + c.offset), c.text) << kAnchorNames[static_cast<std::size_t>(c.anchor)];
  }
}

TEST(CatalogueTest, InputLinesByItemCode) {
  const struct {
    int code;
    std::string_view label;
  } cases[] = {{1, "Single"}, {11, "Long-Term Capital Gain/Loss"}, {95, "Short-Term Capital Gain/Loss"},
               {45, "Net Invest. Income--(Other)"}, {119, "Income Tax Withheld for Year"}, {96, ""}, {999, ""}};
  for (const auto& c : cases) {
    const std::string_view line = catalogueItemLine(c.code);
    // Only the start of the line is compared, without the padding and the code. An empty label
    // matches every line here, which is why the check below asks for an empty line outright.
    EXPECT_EQ(line.substr(0, c.label.size()), c.label) << c.code;
    if (c.label.empty()) {
      EXPECT_TRUE(line.empty()) << "computed or unknown: " << c.code;
    }
  }
  EXPECT_EQ(itemCodeOf("NET TAX DUE (-REFUND)       |121"), 121);
  // Zero means that no code follows the marker, so the end line cannot be taken for an item.
  EXPECT_EQ(itemCodeOf(std::string(28, ' ') + "|@END"), 0);
}

TEST(CatalogueTest, SequentialReader) {
  Catalogue catalogue;
  catalogue.seek(anchorLine(Anchor::FilingStatuses));
  // The first read returns the line that was sought, code 1, and moves on, so the next one must
  // give code 2.
  catalogue.readLine();
  EXPECT_EQ(itemCodeOf(catalogue.readLine()), 2);
  catalogue.seek(catalogueLineCount());
  EXPECT_NE(catalogue.readLine().find("@END"), std::string::npos);
  // Reading on after the last line gives empty text, so a loop that waits for "@END" must stop at
  // that line.
  EXPECT_EQ(catalogue.readLine(), "");
}

TEST(ReadNumberTest, Table) {
  const struct {
    const char* text;
    long double value;
  } cases[] = {{"150", 150},   {"150.00", 150}, {"+150", 150},  {"2,500", 2},    {"$150", 0},   {"\x1B", 0},
               {"", 0},        {"  \t\n42", 42}, {"-12.5", -12.5}, {"1.25.3", 1.25L}, {"1E3", 1000}, {"1d2", 100},
               {"25e-2", 0.25L}, {"5E", 5},        {"5E+", 5},    {"-", 0},        {".5", 0.5L},  {"1 000", 1},
               {"END", 0},     {"001", 1},       {"12X", 12},   {"-.", 0}};
  // Reading stops at the first character that cannot continue the number: "2,500" gives 2, "$150"
  // gives 0, and "5E+" drops its unfinished exponent. Exact comparison works because the fractions
  // used, such as 0.25 and 12.5, are exact in binary.
  for (const auto& c : cases) EXPECT_EQ(readNumber(c.text), c.value) << c.text;
}

TEST(ReadTypedNumberTest, WhollyANumberOrNothing) {
  const struct {
    const char* text;
    // No value means refused, which differs from zero: empty or blank text is accepted as 0, but
    // "-" is refused. Commas must part full groups of three, so "68,500" is read and "68,50" is
    // not.
    std::optional<long double> value;
  } cases[] = {
      {"150", 150},           {"  -12.5  ", -12.5},    {"+150", 150},          {"", 0},
      {"   ", 0},             {"68,500", 68500},       {"1,234,567", 1234567}, {"-2,500", -2500},
      {"1,234.50", 1234.5L},  {"999,999", 999999},     {".5", 0.5L},           {"5.", 5},
      {"1.5E3", 1500},        {"1d2", 100},            {"2,500E1", 25000},     {"$75", std::nullopt},
      {"68,50", std::nullopt}, {"1,2345", std::nullopt}, {",500", std::nullopt}, {"1234,567", std::nullopt},
      {"1,", std::nullopt},   {"1 000", std::nullopt}, {"12X", std::nullopt},  {"-", std::nullopt},
      {"-.", std::nullopt},   {"1.2.3", std::nullopt}, {"5E", std::nullopt},   {"5E+", std::nullopt},
      {"1.5,000", std::nullopt}, {"- 5", std::nullopt}, {"\x1B", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(readTypedNumber(c.text), c.value) << "'" << c.text << "'";
}

// A typed number is rounded once to a 64-bit mantissa, nearest, ties to
// even, wherever long double is wider: the half dollars decide the rounding
// to whole dollars. 155376.5 + 2^-47 and + 3 x 2^-47 lie halfway between two
// such values.
TEST(ReadNumberTest, RoundsOnceToA64BitMantissa) {
  // Near 155376.5 a 64-bit mantissa steps by 2^-46, so 2^-47 is half a step. The exact tie goes
  // down to the even neighbour, a tail just above it goes up one step, and 3 x 2^-47 goes to the
  // even second step, 2^-45. Rounding first to fewer digits would lose the tails that decide this.
  const struct {
    const char* text;
    // The expected values need the L suffix: as plain doubles they could not hold the added 2^-46.
    long double value;
  } cases[] = {
      {"2312.50000000000000000001", 2312.5L},
      {"1000001.4999999999999999999", 1000001.5L},
      {"-1000001.4999999999999999999", -1000001.5L},
      {"155376.50000000000000710542735760100185871124267578125", 155376.5L},
      {"155376.500000000000007105427357601001858711242675781250000000000000000000000001", 155376.5L + 0x1p-46L},
      {"155376.500000000000007105427357601001858711242675781249999999999999999999999999", 155376.5L},
      {"155376.50000000000002131628207280300557613372802734375", 155376.5L + 0x1p-45L},
  };
  for (const auto& c : cases) EXPECT_EQ(readNumber(c.text), c.value) << c.text;
}

TEST(ReadNumberTest, HugeExponentsStayFinite) {
  // The value must stay above the largest 32-bit integer, so that a range check on the result can
  // still see it is too big.
  EXPECT_GT(readNumber("1E12"), 2147483647.0L);
  const long double huge = readNumber("9E999999999999999");
  // Infinity or a very large value will do, depending on the width of long double; NaN fails both
  // conditions.
  EXPECT_TRUE(std::isinf(huge) || huge > 1e300L);
  EXPECT_EQ(readNumber("1E-999999"), 0.0L);
  // Leading zeros do not add to the exponent's size: twelve digits here still mean 1, hence 10.
  EXPECT_EQ(readNumber("1E000000000001"), 10.0L);
  EXPECT_EQ(readNumber("1E00"), 1.0L);
  // Here the zeros hide an exponent of 9,900,000, so skipping them must not cut off the digits
  // that matter.
  EXPECT_TRUE(std::isinf(readNumber("9E000000009900000")));
}

TEST(FormatMoneyTest, Table) {
  const struct {
    std::int32_t amount;
    // The command decides the dollar sign: CTAX and WILL amounts carry it, ENTR and ITAX amounts
    // do not. It goes before the minus, as in "$-5".
    const char* command;
    const char* text;
  } cases[] = {{0, "ENTR", "0"},
               {999, "ITAX", "999"},
               {1000, "ITAX", "1,000"},
               {1234567, "ENTR", "1,234,567"},
               {-2500, "ENTR", "-2,500"},
               {1234567, "CTAX", "$1,234,567"},
               {-5, "WILL", "$-5"},
               {0, "CTAX", "$0"},
               {std::numeric_limits<std::int32_t>::min(), "ITAX", "-2,147,483,648"},
               {std::numeric_limits<std::int32_t>::max(), "WILL", "$2,147,483,647"}};
  // The smallest 32-bit value is among the cases because its magnitude, 2,147,483,648, does not
  // fit the same type, so simply negating the amount would overflow.
  for (const auto& c : cases) EXPECT_EQ(formatMoney(c.amount, c.command), c.text) << c.amount << c.command;
}

TEST(FormatMoneyTest, PlainNumbers) {
  // A blank holds the place of the sign for zero and positive numbers, and one blank follows every
  // number, so joined text needs no separator of its own.
  EXPECT_EQ(plainNumber(6), " 6 ");
  EXPECT_EQ(plainNumber(-42), "-42 ");
  EXPECT_EQ(plainNumber(0), " 0 ");
}

}  // namespace
}  // namespace taxes
