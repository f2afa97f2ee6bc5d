// Fuzz target: the environment file's field reader on arbitrary bytes, against
// a reference reader.
#include <cstddef>
#include <cstdint>

#include "environment_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  taxes::fuzz::abortOnFindings(taxes::fuzz::checkEnvironmentBytes({reinterpret_cast<const char*>(data), size}));
  return 0;
}
