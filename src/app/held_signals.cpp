/*
 * Blocks the ending signals and ignores SIGXFSZ for an object's lifetime, saving the previous
 * state to put back.
 */
#include "app/held_signals.h"

#include <initializer_list>

namespace taxes {

HeldSignals::HeldSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
  sigprocmask(SIG_BLOCK, &held, &previousMask_);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &previousFileSize_);
}

HeldSignals::~HeldSignals() {
  sigaction(SIGXFSZ, &previousFileSize_, nullptr);
  // Unblocking comes last: a pending signal may act at once.
  sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace taxes
