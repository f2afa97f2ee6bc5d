// Holding off the signals that would end the program while a save is under
// way, so that the save and its message are never cut short.
#pragma once

#include <signal.h>

namespace taxes {

// While it lives, Ctrl-C, SIGTERM, SIGHUP and SIGQUIT wait, and a file size
// limit fails a write (EFBIG) instead of killing the program with SIGXFSZ.
// When it goes, a signal that arrived meanwhile acts as it would have.
class HeldSignals {
 public:
  HeldSignals();
  ~HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t previousMask_;
  struct sigaction previousFileSize_;
};

}  // namespace taxes
