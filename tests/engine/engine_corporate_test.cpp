/*
 * Checks corporateTax under the early 1993 rates against a table of incomes with their expected
 * whole-dollar taxes. The rows run from losses through the edge of each bracket to the largest
 * 32-bit income, with a few for service corporations. Each row is registered as a test of its own,
 * so one wrong figure fails by name without hiding the rest.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <limits>

#include "engine/corporate_tax.h"

namespace taxes {
namespace {

struct CorporateCase {
  const char* name;
  std::int32_t income;
  bool serviceCorporation;
  std::int32_t tax;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// CorporateCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const CorporateCase& c, std::ostream* os) { *os << c.name; }

// At 334,999 the tax is 22,250 + 39% of 234,999 = 113,899.61, and 34% of 335,000 is 113,900, so
// the brackets meet the flat rate without a jump. The largest income expects a multiple of 64, the
// spacing of single-precision values of that size.
const CorporateCase kCases[] = {
    {.name = "zero", .income = 0, .serviceCorporation = false, .tax = 0},
    {.name = "loss", .income = -5'000, .serviceCorporation = false, .tax = 0},
    {.name = "loss_service", .income = -5'000, .serviceCorporation = true, .tax = 0},
    // Single-precision 15% lies above 0.15: 4.50000018 rounds up, not to the even 4.
    {.name = "thirty", .income = 30, .serviceCorporation = false, .tax = 5},
    {.name = "twelve", .income = 12, .serviceCorporation = false, .tax = 2},
    {.name = "top_of_15", .income = 50'000, .serviceCorporation = false, .tax = 7'500},
    {.name = "first_25_cents_round_down", .income = 50'001, .serviceCorporation = false, .tax = 7'500},
    // 7,500.50 exactly (0.25 is exact): the tie goes to the even dollar.
    {.name = "tie_to_even_down", .income = 50'002, .serviceCorporation = false, .tax = 7'500},
    {.name = "tie_to_even_up", .income = 50'006, .serviceCorporation = false, .tax = 7'502},
    {.name = "top_of_25", .income = 75'000, .serviceCorporation = false, .tax = 13'750},
    {.name = "into_34", .income = 75'001, .serviceCorporation = false, .tax = 13'750},
    {.name = "top_of_34", .income = 100'000, .serviceCorporation = false, .tax = 22'250},
    {.name = "into_39", .income = 100'002, .serviceCorporation = false, .tax = 22'251},
    {.name = "below_flat", .income = 334'999, .serviceCorporation = false, .tax = 113'900},
    {.name = "flat_starts", .income = 335'000, .serviceCorporation = false, .tax = 113'900},
    {.name = "flat_above", .income = 1'000'000, .serviceCorporation = false, .tax = 340'000},
    {.name = "largest_income", .income = std::numeric_limits<std::int32_t>::max(), .serviceCorporation = false, .tax = 730'144'448},
    // A personal service corporation pays 34% of every positive amount, also below 50,000.
    {.name = "service_thirty", .income = 30, .serviceCorporation = true, .tax = 10},
    {.name = "service_small", .income = 10'000, .serviceCorporation = true, .tax = 3'400},
    {.name = "service_mid_bracket", .income = 80'000, .serviceCorporation = true, .tax = 27'200},
};

class CorporateTaxTest : public testing::TestWithParam<CorporateCase> {};

TEST_P(CorporateTaxTest, BracketsAndRounding) {
  const CorporateCase& c = GetParam();
  EXPECT_EQ(corporateTax(c.income, c.serviceCorporation, kCorporateTaxEarly1993), c.tax);
}

// The row name becomes part of the test name, so it must be unique and hold letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Table, CorporateTaxTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CorporateCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace taxes
