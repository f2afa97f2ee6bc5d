// The 1993 law of the corporate income tax and the federal estate tax, and the
// limits of the estate planner: one table, read by the computations and by
// the screens that ask for their inputs.
#pragma once

#include <cstdint>
#include <string_view>

namespace taxes {

// How a corporate bracket row tests the whole-dollar income.
enum class BracketTest { AtMost, Above, AtLeast };

// tax = base + (income - excessOver) x rate, when the test against limit holds.
struct CorporateBracket {
  BracketTest test;
  std::int32_t limit;
  std::int32_t base;
  std::int32_t excessOver;
  float rate;
};

// One row of the unified estate and gift tax schedule:
// tax = base + (estate - over) x rate, for an estate strictly above over.
struct EstateBracket {
  std::int32_t over;
  std::int32_t base;
  float rate;
};

struct OtherTaxLaw {
  // Corporate rate schedule, tested in order; the last row that holds decides.
  // The last row flattens the rate at 34% once the 5% and 3% surtaxes have
  // recaptured the benefit of the lower brackets.
  CorporateBracket corporateBrackets[5] = {
      {BracketTest::AtMost, 50'000, 0, 0, 0.15f},
      {BracketTest::Above, 50'000, 7'500, 50'000, 0.25f},
      {BracketTest::Above, 75'000, 13'750, 75'000, 0.34f},
      {BracketTest::Above, 100'000, 22'250, 100'000, 0.39f},
      {BracketTest::AtLeast, 335'000, 0, 0, 0.34f},
  };
  // Flat rate of a qualified personal service corporation.
  float serviceCorporationRate = 0.34f;

  // Unified rate schedule for deaths in 1992 and earlier, rows tested in order.
  EstateBracket estateBrackets[8] = {
      {500'000, 155'800, 0.37f},     {750'000, 248'300, 0.39f},     {1'000'000, 345'800, 0.41f},
      {1'250'000, 448'300, 0.43f},   {1'500'000, 555'800, 0.45f},   {2'000'000, 780'800, 0.49f},
      {2'500'000, 1'025'800, 0.53f}, {3'000'000, 1'290'800, 0.55f},
  };
  // After 1992 the top rate stays at 50% from 2,500,000 up (replaces the last two rows).
  EstateBracket estateTopBracketAfter1992 = {2'500'000, 1'025'800, 0.50f};
  // Last year of death taxed with the 1992 top rates.
  std::int32_t lastYearOfOldTopRates = 1992;
  // Estates up to this amount owe no tax (the unified credit covers them).
  std::int32_t exemptionThreshold = 600'000;
  std::int32_t unifiedCredit = 192'800;
  // The 5% surcharge above 10,000,000 phases out the lower rates and the credit.
  std::int32_t surchargeStart = 10'000'000;
  float surchargeRate = 0.05f;
  std::int32_t surchargeCap = 552'000;
  std::int32_t surchargeCapAfter1992 = 417'000;

  // Estate planner.
  std::int32_t plannerBaseYear = 1993;  // values are "as of" this year; earliest death
  std::int32_t plannerLastYear = 2015;  // latest year of death
  std::int32_t highestGrowthRate = 15;
  std::int32_t lowestGrowthRate = -99;  // the most the 3-character field can hold
  std::int32_t defaultGrowthRate = 6;
  float percent = 0.01f;                // growth rate in whole percent to a fraction
  std::int32_t trustLimit = 600'000;    // the bypass trust takes at most the exemption
  // Two-letter codes, each between blanks, of the community property states.
  std::string_view communityPropertyStates = " AZ CA LA TX NM ID WA NV WS ";
};

inline constexpr OtherTaxLaw kOtherTaxLaw{};

}  // namespace taxes
