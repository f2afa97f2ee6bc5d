// Fuzz target: the batch calculator on arbitrary CSV: exit status, message
// shape, no output row for an error row.
#include <cstddef>
#include <cstdint>

#include "batch_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  taxes::fuzz::abortOnFindings(taxes::fuzz::checkBatchBytes({reinterpret_cast<const char*>(data), size}));
  return 0;
}
