// Fuzz target: the whole start-up decision: the first byte places the main
// program file and the environment file on the drives, the rest is the
// environment file.
#include <cstddef>
#include <cstdint>

#include "environment_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  taxes::fuzz::abortOnFindings(taxes::fuzz::checkStartUpBytes({reinterpret_cast<const char*>(data), size}));
  return 0;
}
