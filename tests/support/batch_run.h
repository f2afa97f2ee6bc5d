// Test support: `taxes compute` on a CSV text, in process.
#pragma once

#include <sstream>
#include <string>

#include "batch/batch.h"

namespace taxes {

struct Outcome {
  int status;
  std::string out, err;
};

inline Outcome compute(const std::string& csv) {
  std::istringstream in(csv);
  std::ostringstream out, err;
  const int status = runCompute(in, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace taxes
