#include "web/web_console.h"

#include <emscripten.h>

#include <array>
#include <cstdint>

namespace taxes {
namespace {

// How long one empty poll waits for a key before the program looks again;
// a key typed meanwhile ends the wait at once.
constexpr int kPollWaitMs = 250;
constexpr double kTickMs = 1000.0 / 18.2;

// The page's side (web/taxes-page.js): Module.page.
EM_JS(void, pageShow, (const std::uint8_t* cells, int length), {
  Module.page.show(HEAPU8.subarray(cells, cells + length));
});
// The next queued key: a character code, 256 + scan code for an extended
// key, or -1 when the queue is empty.
EM_JS(int, pageTakeKey, (), { return Module.page.takeKey(); });
EM_ASYNC_JS(void, pageWaitForKey, (int ms), { await Module.page.waitForKey(ms); });
EM_JS(void, pageTone, (int hz, int ticks, double ms), { Module.page.tone(hz, ticks, ms); });
EM_JS(void, pageDelay, (int seconds), { Module.page.delay(seconds); });
EM_JS(void, pageDiscardKeys, (), { Module.page.discardKeys(); });

KeyText keyText(int code) {
  if (code >= 256) return extendedKey(code - 256);
  return KeyText(1, static_cast<char>(code));
}

}  // namespace

void WebConsole::present() {
  const Screen& now = screen();
  bool same = presented_;
  for (int row = 1; same && row <= kScreenRows; ++row)
    for (int col = 1; same && col <= kScreenCols; ++col) same = now.cell(row, col) == shown_.cell(row, col);
  if (same) return;
  std::array<std::uint8_t, kScreenRows * kScreenCols * 2> cells{};
  std::size_t i = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      cells[i++] = now.cell(row, col).ch;
      cells[i++] = now.cell(row, col).attr;
    }
  }
  pageShow(cells.data(), static_cast<int>(cells.size()));
  shown_ = now;
  presented_ = true;
}

KeyText WebConsole::pollKey() {
  present();
  const int code = pageTakeKey();
  if (code >= 0) return keyText(code);
  waitForKey();
  return {};
}

char WebConsole::readKey() {
  present();
  for (;;) {
    const int code = pageTakeKey();
    if (code >= 0) return code >= 256 ? '\0' : static_cast<char>(code);
    waitForKey();
  }
}

void WebConsole::waitForKey() {
  if (idle_) idle_();
  pageWaitForKey(kPollWaitMs);
}

void WebConsole::discardPendingKeys() { pageDiscardKeys(); }

void WebConsole::tone(int hz, int ticks) {
  present();
  const double ms = ticks * kTickMs;
  pageTone(hz, ticks, ms);
  emscripten_sleep(static_cast<unsigned>(ms));
}

void WebConsole::delay(int seconds) {
  present();
  pageDelay(seconds);
  emscripten_sleep(static_cast<unsigned>(seconds) * 1000U);
}

}  // namespace taxes
