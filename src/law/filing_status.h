// The three filing statuses the law tables are set out by.
#pragma once

namespace taxes {

enum FilingStatus : int { kNoStatus = 0, kSingle = 1, kHeadOfHousehold = 2, kJoint = 3 };

}  // namespace taxes
