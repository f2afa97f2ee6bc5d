// The three filing statuses the law tables are set out by. A status is a
// plain int: its values are also the codes of the status lines of the item
// list, which the dialogs and the return files pass as item codes.
#pragma once

namespace taxes {

inline constexpr int kNoStatus = 0, kSingle = 1, kHeadOfHousehold = 2, kJoint = 3;

}  // namespace taxes
