// The one error of a computation: a result too large for an amount.
#pragma once

#include <stdexcept>

namespace taxes {

// A result that does not fit a signed 32-bit amount. The run stops; the
// entries typed so far are kept.
class AmountOverflow : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace taxes
