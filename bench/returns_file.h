// The benchmark input: returns of every filing status with wages, business
// and investment income, IRA, benefits and itemized deductions, varied from
// row to row, as `taxes compute` reads them.
#pragma once

#include <string>

namespace taxes::bench {

inline constexpr const char* kReturnsHeader =
    "id,status,exemptions,age_blind,wages_h,wages_w,se_h,se_w,ira_h,ira_w,pension,item008,item009,item011,"
    "item095,item014,item046,item043,item015,item020,item024,item025,item026,item027,item028,item030,item033,"
    "item042,item119,item120\n";

// Row i of the input, ending with a line feed.
inline void appendReturn(std::string& csv, long long i) {
  const bool joint = i % 3 == 2;
  const auto number = [&](long long v) { csv += std::to_string(v); };
  const auto next = [&] { csv += ','; };
  csv += 'r';
  number(i);
  next(), number(1 + i % 3);
  next(), number(joint ? 2 + i % 3 : 1 + i % 2);
  next(), number(i % 3);
  next(), number(20000 + (i * 37) % 150000);
  next();
  if (joint) number((i * 53) % 60000);
  next(), number(i % 5 == 0 ? (i * 11) % 40000 : 0);
  next();
  if (joint) number(i % 7 == 0 ? 15000 : 0);
  next(), number(i % 4 == 0 ? 2000 : 0);
  next();
  if (joint) number(1500);
  next(), csv += i % 2 ? 'Y' : 'N';
  const long long rest[] = {(i * 7) % 3000,         (i * 13) % 2000, (i * 17) % 9000 - 3000, (i * 19) % 4000 - 2000,
                            i % 6 == 0 ? 12000 : 0, 1000,            200,                    -((i * 23) % 30000),
                            0,                      3000,            1500,                   3000 + (i * 29) % 8000,
                            (i * 31) % 12000,       1000,            2000,                   800,
                            (i * 41) % 5000 - 2500, 5000 + (i * 43) % 20000, 1000};
  for (long long v : rest) next(), number(v);
  csv += '\n';
}

inline std::string returnsFile(long long rows) {
  std::string csv = kReturnsHeader;
  for (long long i = 0; i < rows; ++i) appendReturn(csv, i);
  return csv;
}

}  // namespace taxes::bench
