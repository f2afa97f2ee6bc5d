// The console in a web page: the page draws the screen on a canvas, queues
// the keys typed into it and plays the tones. Waiting for a key or for a
// tone's length hands control back to the page (Asyncify), so the page stays
// responsive while the program waits.
#pragma once

#include <functional>
#include <utility>

#include "console/console.h"

namespace taxes {

class WebConsole final : public Console {
 public:
  KeyText pollKey() override;
  char readKey() override;
  // Drops the keys queued meanwhile, as the terminal's input buffer is
  // emptied: a key held down moves the item list once per drawing.
  void discardPendingKeys() override;
  void tone(int hz, int ticks) override;
  void delay(int seconds) override;
  // Hands the screen to the page when it differs from what the page shows.
  void present() override;

  // Called whenever the program finds no key waiting, before it waits.
  void onIdle(std::function<void()> idle) { idle_ = std::move(idle); }

 private:
  void waitForKey();

  Screen shown_;
  bool presented_ = false;
  std::function<void()> idle_;
};

}  // namespace taxes
