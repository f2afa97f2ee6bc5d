// Generated returns for the batch tests: every filing status, incomes from
// nothing to millions (every bracket, the phase-outs, the minimum tax),
// business, investment and retirement income, IRA contributions near their
// limits and itemized deductions, as `taxes compute` reads them. The same
// rows for the same seed on every machine.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace taxes::testing {

inline constexpr const char* kGeneratedHeader =
    "id,status,exemptions,age_blind,wages_h,wages_w,se_h,se_w,ira_h,ira_w,pension,item008,item009,item010,"
    "item011,item095,item013,item014,item015,item016,item017,item021,item023,item026,item027,item028,item030,"
    "item033,item042,item046";

// The input's header and rows; with weights, a weight column as well.
inline std::string generatedReturns(int rows, std::uint64_t seed, bool weights = false) {
  std::mt19937_64 random(seed);
  const auto below = [&](std::uint64_t n) { return static_cast<long long>(random() % n); };
  // Mostly small, now and then large: a scale of 10 to 1,000,000 times a digit.
  const auto amount = [&](int chance) -> long long {
    if (below(100) >= chance) return 0;
    long long scale = 1;
    for (long long k = below(6); k >= 0; --k) scale *= 10;
    return below(10 * scale) + below(scale);
  };
  std::string csv = kGeneratedHeader;
  csv += weights ? ",weight\n" : "\n";
  const auto add = [&](long long v) { csv += ',' + std::to_string(v); };
  for (int i = 0; i < rows; ++i) {
    const long long status = 1 + below(3);
    const bool joint = status == 3;
    csv += 'g' + std::to_string(i);
    add(status);
    add((joint ? 2 : 1) + below(4));
    add(below(joint ? 5 : 3));
    add(below(4) == 0 ? below(2000000) : below(250000));
    add(joint ? amount(70) : 0);
    add(amount(20));
    add(joint ? amount(10) : 0);
    const long long ira = below(3) == 0 ? 1900 + below(400) : 0;
    add(joint ? ira : std::min(ira, 2000LL));
    add(joint && ira <= 2000 && below(3) == 0 ? below(2001) : 0);
    csv += below(2) ? ",Y" : ",N";
    for (int chance : {50, 40, 10, 20, 10, 10, 10}) add(amount(chance));  // 008 009 010 011 095 013 014
    add(-amount(10));                                                         // 015, a loss
    add(amount(10) - amount(10));                                             // 016
    add(amount(10));                                                          // 017
    add(below(20) == 0 ? below(30000) : 0);                                   // 021
    for (int chance : {5, 50, 40, 10, 40, 20}) add(amount(chance));  // 023 026 027 028 030 033
    add(amount(10) - amount(10));                                     // 042
    add(amount(10));                                                  // 046
    if (weights) csv += ',' + std::to_string(below(5000)) + '.' + std::to_string(below(1000));
    csv += '\n';
  }
  return csv;
}

}  // namespace taxes::testing
