// The 1993 law of the corporate income tax and the federal estate tax, one
// table for each law, and the limits of the estate planner: read by the
// computations and by the screens that ask for their inputs.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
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

// How a corporate rate multiplies: by its single-precision value (0.35f is a
// little below 35%, which costs a dollar on 18,333,333) or as the whole
// percent it names.
enum class CorporateRateForm : std::uint8_t { SinglePrecision, WholePercent };

struct CorporateTaxLaw {
  // Rate schedule, tested in order; the last row that holds decides.
  std::span<const CorporateBracket> brackets;
  // Flat rate of a qualified personal service corporation.
  float serviceCorporationRate;
  CorporateRateForm rateForm;
};

// The last row flattens the rate at 34% once the 5% and 3% surtaxes have
// recaptured the benefit of the lower brackets.
inline constexpr CorporateBracket kCorporateBracketsEarly1993[] = {
    {BracketTest::AtMost, 50'000, 0, 0, 0.15f},
    {BracketTest::Above, 50'000, 7'500, 50'000, 0.25f},
    {BracketTest::Above, 75'000, 13'750, 75'000, 0.34f},
    {BracketTest::Above, 100'000, 22'250, 100'000, 0.39f},
    {BracketTest::AtLeast, 335'000, 0, 0, 0.34f},
};

// From 1993: 35% above 10,000,000, and 38% from 15,000,000 until the extra
// 3% has recaptured the 34% bracket, where the whole income is taxed at 35%.
inline constexpr CorporateBracket kCorporateBracketsEnacted1993[] = {
    {BracketTest::AtMost, 50'000, 0, 0, 0.15f},
    {BracketTest::Above, 50'000, 7'500, 50'000, 0.25f},
    {BracketTest::Above, 75'000, 13'750, 75'000, 0.34f},
    {BracketTest::Above, 100'000, 22'250, 100'000, 0.39f},
    {BracketTest::AtLeast, 335'000, 0, 0, 0.34f},
    {BracketTest::Above, 10'000'000, 3'400'000, 10'000'000, 0.35f},
    {BracketTest::Above, 15'000'000, 5'150'000, 15'000'000, 0.38f},
    {BracketTest::AtLeast, 18'333'333, 0, 0, 0.35f},
};

inline constexpr CorporateTaxLaw kCorporateTaxEarly1993{kCorporateBracketsEarly1993, 0.34f,
                                                        CorporateRateForm::SinglePrecision};
inline constexpr CorporateTaxLaw kCorporateTaxEnacted1993{kCorporateBracketsEnacted1993, 0.35f,
                                                          CorporateRateForm::WholePercent};

// One row of the unified estate and gift tax schedule:
// tax = base + (estate - over) x rate, for an estate strictly above over.
struct EstateBracket {
  std::int32_t over;
  std::int32_t base;
  float rate;
};

// The unified rate schedule for deaths in 1992 and earlier, rows tested in order.
inline constexpr EstateBracket kEstateBrackets1992[] = {
    {500'000, 155'800, 0.37f},     {750'000, 248'300, 0.39f},     {1'000'000, 345'800, 0.41f},
    {1'250'000, 448'300, 0.43f},   {1'500'000, 555'800, 0.45f},   {2'000'000, 780'800, 0.49f},
    {2'500'000, 1'025'800, 0.53f}, {3'000'000, 1'290'800, 0.55f},
};

struct EstateTaxLaw {
  std::span<const EstateBracket> brackets;
  // After this year of death the top rate is 50% from 2,500,000 up (in place
  // of the last two rows) and the surcharge stops at the lower cap.
  std::int32_t lastYearOfOldTopRates;
  EstateBracket topBracketAfterOldTopRates = {2'500'000, 1'025'800, 0.50f};
  // Estates up to this amount owe no tax (the unified credit covers them).
  std::int32_t exemptionThreshold = 600'000;
  std::int32_t unifiedCredit = 192'800;
  // The 5% surcharge above 10,000,000 phases out the lower rates and the credit.
  std::int32_t surchargeStart = 10'000'000;
  float surchargeRate = 0.05f;
  std::int32_t surchargeCap = 552'000;  // reached at 21,040,000
  std::int32_t surchargeCapAfterOldTopRates = 417'000;
};

// Early in 1993 the 53% and 55% rates were to end with deaths in 1992.
inline constexpr EstateTaxLaw kEstateTaxEarly1993{.brackets = kEstateBrackets1992, .lastYearOfOldTopRates = 1992};
// As enacted, they stay for every year of death.
inline constexpr EstateTaxLaw kEstateTaxEnacted1993{.brackets = kEstateBrackets1992,
                                                    .lastYearOfOldTopRates = std::numeric_limits<std::int32_t>::max()};

// The limits of the estate planner, the same under both laws.
struct EstatePlannerLimits {
  std::int32_t baseYear = 1993;  // values are "as of" this year; earliest death
  std::int32_t lastYear = 2015;  // latest year of death
  std::int32_t highestGrowthRate = 15;
  std::int32_t lowestGrowthRate = -99;  // the most the 3-character field can hold
  std::int32_t defaultGrowthRate = 6;
  float percent = 0.01f;                // growth rate in whole percent to a fraction
  std::int32_t trustLimit = 600'000;    // the bypass trust takes at most the exemption
  // Two-letter codes, each between blanks, of the community property states:
  // Wisconsin's marital property counts as community property. WS, no
  // state's code, stays as the list always had it.
  std::string_view communityPropertyStates = " AZ CA LA TX NM ID WA NV WS WI ";
};

inline constexpr EstatePlannerLimits kEstatePlanner{};

}  // namespace taxes
