// Fuzz target: the number-reading rule on arbitrary text: never NaN, finite
// without a huge exponent, equal to a digit-by-digit reference.
#include <cstddef>
#include <cstdint>

#include "number_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  taxes::fuzz::abortOnFindings(taxes::fuzz::checkNumberBytes({reinterpret_cast<const char*>(data), size}));
  return 0;
}
