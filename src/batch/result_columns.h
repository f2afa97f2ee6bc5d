// Readable names of the output columns, for `taxes compute --header labels`
// and the column list.
#pragma once

#include <string_view>

namespace taxes {

// The short name of the output column of a result code (one of
// kResultCodes): lower case, words joined by '_'. Empty for another code.
std::string_view resultColumnName(int code);

}  // namespace taxes
