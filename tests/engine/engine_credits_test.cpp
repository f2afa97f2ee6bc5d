// Credits, the alternative minimum tax, net tax and the balance due, through
// whole runs: the credits and the minimum tax limit each other over two passes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine_returns.h"
#include "engine/income_tax.h"

namespace taxes {
namespace {

using testing::computeQuietly;
using testing::returnOf;

struct MinimumTaxCase {
  const char* name;
  std::int32_t wages;
  std::vector<std::pair<int, std::int32_t>> items;
  float tentativeMinimumTax;
  std::int32_t minimumTax, allowedCredits, netTax;
};

// Single, one exemption, standard deduction: wages of 36,050 leave a taxable
// income of 30,000, a regular tax of 5,527 and a minimum tax income of 36,050
// (24% of the 6,050 above the 30,000 exemption is 1,452).
TEST(MinimumTaxAndCredits, ExemptionPhaseOutAndCreditCaps) {
  const MinimumTaxCase cases[] = {
      {.name = "no credits", .wages = 36050, .items = {}, .tentativeMinimumTax = 1452, .minimumTax = 0, .allowedCredits = 0, .netTax = 5527},
      {.name = "credits capped above the tentative tax", .wages = 36050, .items = {{40, 5000}}, .tentativeMinimumTax = 1452, .minimumTax = 0, .allowedCredits = 4075, .netTax = 1452},
      {.name = "prior-year credit capped too", .wages = 36050, .items = {{41, 1000}, {40, 3500}}, .tentativeMinimumTax = 1452, .minimumTax = 0, .allowedCredits = 4075, .netTax = 1452},
      {.name = "credits below the cap", .wages = 36050, .items = {{39, 300}, {40, 200}}, .tentativeMinimumTax = 1452, .minimumTax = 0, .allowedCredits = 500, .netTax = 5027},
      // Minimum tax income 232,500: four times the exemption above 112,500.
      {.name = "exemption gone, credits disallowed", .wages = 36050, .items = {{42, 196450}, {40, 5000}, {41, 700}}, .tentativeMinimumTax = 55800, .minimumTax = 50273, .allowedCredits = 0, .netTax = 55800},
      // 112,522 reduces the exemption by 5.5 to 29,994.5, which goes to 29,994.
      {.name = "exemption half a dollar to even", .wages = 36050, .items = {{42, 76472}}, .tentativeMinimumTax = 19806.71875f, .minimumTax = 14280, .allowedCredits = 0, .netTax = 19807},
      {.name = "private activity interest is added", .wages = 36050, .items = {{42, 76000}, {46, 472}, {43, 472}}, .tentativeMinimumTax = 19806.71875f, .minimumTax = 14280, .allowedCredits = 0, .netTax = 19807},
      // Regular tax 149,375 with no tentative tax: the business credit is cut
      // to 149,375 - 25% of (149,375 - 25,000) = 118,281.25.
      {.name = "business credit above 25,000", .wages = 500000, .items = {{42, -500000}, {39, 1000000}}, .tentativeMinimumTax = 0, .minimumTax = 0, .allowedCredits = 118281, .netTax = 31094},
      // Every line of the minimum tax income is stored in single precision:
      // 16,773,517 + 3,700 is stored as 16,777,216, and so is that plus item
      // 42's 1 (16,777,218 if only the last line were rounded).
      {.name = "each line stored in single precision", .wages = 16777217, .items = {{42, 1}}, .tentativeMinimumTax = 4026531.75f, .minimumTax = 0, .allowedCredits = 0, .netTax = 5195312},
      {.name = "business credit up to item 39", .wages = 500000, .items = {{42, -500000}, {39, 5000}}, .tentativeMinimumTax = 0, .minimumTax = 0, .allowedCredits = 5000, .netTax = 144375},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaxEntries entries = returnOf(kSingle, 1);
    entries.wagesHusband = c.wages;
    for (const auto& [code, value] : c.items) entries.item(code) = value;
    const EngineValues engine = computeQuietly(entries);
    EXPECT_EQ(engine.tentativeMinimumTax, c.tentativeMinimumTax);
    EXPECT_EQ(entries.item(115), c.minimumTax);
    EXPECT_EQ(entries.item(116), -c.allowedCredits);
    EXPECT_EQ(entries.item(117), c.netTax);
  }
}

// Itemizing: state taxes and the miscellaneous deduction are added back and
// the medical deduction is recomputed over a 10% floor.
TEST(MinimumTaxAndCredits, ItemizedDeductionsAddedBack) {
  TaxEntries entries = returnOf(kSingle, 1);
  entries.wagesHusband = 60000;
  entries.item(25) = 6000;   // 1,500 above 7.5%, none above 10%
  entries.item(26) = 10000;
  entries.item(27) = 8000;
  entries.item(33) = 3000;   // 1,800 above 2%
  const EngineValues engine = computeQuietly(entries);
  EXPECT_EQ(engine.totalItemized, 1500 + 10000 + 8000 + 1800);
  EXPECT_EQ(engine.taxableIncome, 60000 - 2350 - 21300);
  // Taxable income 36,350 + exemption 2,350 + medical 1,500 (none above 10%)
  // + miscellaneous 1,800 + state taxes 10,000.
  EXPECT_EQ(engine.minimumTaxIncome, 52000.0f);
  EXPECT_EQ(engine.tentativeMinimumTax, 5280.0f);
  EXPECT_EQ(entries.item(115), 0);
}

TEST(SettleBalance, PaymentsBecomeNegativeOnceAndGiveTheRefund) {
  TaxEntries entries = returnOf(kSingle, 1);
  entries.wagesHusband = 36050;
  entries.item(119) = 10000;
  entries.item(120) = 500;
  computeQuietly(entries);
  EXPECT_EQ(entries.item(117), 5527);
  EXPECT_EQ(entries.item(119), -10000);
  EXPECT_EQ(entries.item(120), -500);
  EXPECT_EQ(entries.item(121), 5527 - 10500);
  computeQuietly(entries);
  EXPECT_EQ(entries.item(119), -10000);
  EXPECT_EQ(entries.item(121), 5527 - 10500);
}

TEST(SettleBalance, NetTaxAddsTheOtherTaxes) {
  TaxEntries entries = returnOf(kSingle, 1);
  entries.wagesHusband = 36050;
  entries.seIncomeHusband = 433;  // 62 of self-employment tax, 31 of it an adjustment
  entries.item(37) = 100;
  entries.item(38) = 200;
  const EngineValues engine = computeQuietly(entries);
  EXPECT_EQ(entries.item(48), 31);
  EXPECT_EQ(engine.regularTax, 5518);  // taxable income 29,969
  EXPECT_EQ(entries.item(117), 5518 + 62 + 300);
  EXPECT_EQ(entries.item(121), entries.item(117));
}

}  // namespace
}  // namespace taxes
