// Fuzz target: the whole program on the headless console, driven by arbitrary
// keys (the first byte chooses the drives); the program's state is checked at
// every key wait.
#include <cstddef>
#include <cstdint>

#include "program_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  taxes::fuzz::abortOnFindings(taxes::fuzz::checkKeyBytes({reinterpret_cast<const char*>(data), size}));
  return 0;
}
