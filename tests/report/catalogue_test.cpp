// The catalogue text, item codes, and the number and money rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "report/catalogue.h"
#include "report/money.h"
#include "text/number.h"

namespace taxes {
namespace {

bool hasBackslash(std::string_view line) { return line.find('\\') != std::string_view::npos; }
bool hasBar(std::string_view line) { return line.find('|') != std::string_view::npos; }

TEST(CatalogueTest, ItemLinesHaveTheirLayout) {
  for (int n = 1; n <= 124; ++n) {
    const std::string_view line = catalogueText(n);
    if (line.find("\\|") != std::string_view::npos) {
      EXPECT_EQ(line.size(), 33u) << n;
      EXPECT_EQ(line.find("\\|"), 28u) << n;
    } else if (hasBackslash(line) || (hasBar(line) && line.find("@END") == std::string_view::npos)) {
      EXPECT_EQ(line.size(), 32u) << n;
      EXPECT_TRUE(line[28] == '\\' || line[28] == '|') << n;
    }
  }
  EXPECT_EQ(catalogueText(113), std::string(28, ' ') + "|@END");
  EXPECT_EQ(catalogueText(386), std::string(28, ' ') + "|@END");
}

TEST(CatalogueTest, LengthsKeepTheirTrailingBlanks) {
  for (int n : {25, 43, 57, 89, 96, 106}) EXPECT_EQ(catalogueText(n).size(), 28u) << n;
  for (int n : {5, 10, 15, 26, 44, 58, 90, 97, 104, 107, 112, 118}) {
    EXPECT_EQ(catalogueText(n).size(), 42u) << n;
  }
  EXPECT_EQ(catalogueText(16), std::string("Single") + std::string(22, ' ') + "\\001");
  EXPECT_EQ(catalogueText(7), " PRESSING <Enter> WHEN  `\x10' POINTER IS");
  EXPECT_EQ(catalogueText(112), std::string(42, '\xCD'));
}

TEST(CatalogueTest, ItemListKeepsNinetyNineLines) {
  std::vector<int> leftOut;
  for (int n = 1; n <= 124; ++n) {
    const std::string_view line = catalogueText(n);
    if (hasBar(line) && !hasBackslash(line)) leftOut.push_back(n);
  }
  EXPECT_EQ(leftOut, (std::vector<int>{33, 41, 51, 53, 55, 61, 62, 63, 73, 74, 77, 78, 79, 80, 81, 82, 83, 85, 87, 91,
                                       94, 98, 103, 111, 113}));
}

TEST(CatalogueTest, ItemCodes) {
  const struct {
    int line, code;
  } cases[] = {{16, 1}, {31, 11}, {32, 95}, {33, 96}, {51, 48}, {108, 119}, {109, 120}, {121, 45}, {113, 0}};
  for (const auto& c : cases) EXPECT_EQ(itemCodeOf(catalogueText(c.line)), c.code) << c.line;
}

TEST(CatalogueTest, SharedReadPosition) {
  Catalogue catalogue;
  catalogue.seek(16);
  catalogue.readLine();
  EXPECT_EQ(itemCodeOf(catalogue.readLine()), 2);
  catalogue.seek(386);
  EXPECT_NE(catalogue.readLine().find("@END"), std::string::npos);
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
  for (const auto& c : cases) EXPECT_EQ(readNumber(c.text), c.value) << c.text;
}

// A typed number is rounded once to a 64-bit mantissa, nearest, ties to
// even, wherever long double is wider: the half dollars decide the rounding
// to whole dollars. 155376.5 + 2^-47 and + 3 x 2^-47 lie halfway between two
// such values.
TEST(ReadNumberTest, RoundsOnceToA64BitMantissa) {
  const struct {
    const char* text;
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
  EXPECT_GT(readNumber("1E12"), 2147483647.0L);
  const long double huge = readNumber("9E999999999999999");
  EXPECT_TRUE(std::isinf(huge) || huge > 1e300L);
  EXPECT_EQ(readNumber("1E-999999"), 0.0L);
  EXPECT_EQ(readNumber("1E000000000001"), 10.0L);
  EXPECT_EQ(readNumber("1E00"), 1.0L);
  EXPECT_TRUE(std::isinf(readNumber("9E000000009900000")));
}

TEST(FormatMoneyTest, Table) {
  const struct {
    std::int32_t amount;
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
  for (const auto& c : cases) EXPECT_EQ(formatMoney(c.amount, c.command), c.text) << c.amount << c.command;
}

TEST(FormatMoneyTest, PlainNumbers) {
  EXPECT_EQ(plainNumber(6), " 6 ");
  EXPECT_EQ(plainNumber(-42), "-42 ");
  EXPECT_EQ(plainNumber(0), " 0 ");
}

}  // namespace
}  // namespace taxes
