// The console in a web page: the page draws the screen on a canvas, queues
// the keys typed into it and plays the tones. Waiting for a key or for a
// tone's length hands control back to the page (Asyncify), so the page stays
// responsive while the program waits.
#pragma once

#include "console/console.h"

namespace taxes {

class WebConsole final : public Console {
 public:
  KeyText pollKey() override;
  char readKey() override;
  // Keys typed ahead stay queued in order: the page never drops them.
  void discardPendingKeys() override {}
  void tone(int hz, int ticks) override;
  void delay(int seconds) override;
  // Hands the screen to the page when it differs from what the page shows.
  void present() override;

 private:
  Screen shown_;
  bool presented_ = false;
};

}  // namespace taxes
