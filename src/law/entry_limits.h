// The limits the entry dialogs and the batch reader hold typed entries to;
// the same under both 1993 laws.
#pragma once

#include <cstdint>

namespace taxes {

struct EntryLimits {
  std::int32_t exemptionAmount = 2350;  // dollars per personal exemption
  std::int32_t iraLimit = 2000;         // IRA contribution per person
  std::int32_t spousalIraLimit = 2250;  // one IRA when the spouse has no income or IRA
};

inline constexpr EntryLimits kEntryLimits{};

}  // namespace taxes
