// The console on the user's terminal (ncursesw): presents the Screen cell by
// cell, sending only what changed, and reads keys in the DOS key model.
#pragma once

#include <array>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>

#include "console/console.h"
#include "terminal/terminal_colours.h"

struct screen;  // ncurses' SCREEN, kept out of this header with its macros

namespace taxes {

// Standard input and standard output are both terminals.
bool terminalAvailable();

// How a tone sounds: the terminal's bell, its flash, or not at all (the
// tone's duration passes all the same).
enum class Bell { Audible, Visual, Off };

// Which terminal to open; the defaults are the user's own.
struct TerminalOptions {
  std::FILE* out = stdout;
  std::FILE* in = stdin;
  const char* type = nullptr;  // terminfo name, nullptr for $TERM
  Bell bell = Bell::Audible;
};

// At most one is open at a time. Its key reads throw ConsoleInterrupted
// once Ctrl-C, SIGTERM, SIGHUP or SIGQUIT arrived (or the terminal went
// away); destroying it restores the terminal, and so do exit() and
// std::terminate while it is open.
class TerminalConsole final : public Console {
 public:
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;
  ~TerminalConsole() override;

  KeyText pollKey() override;
  char readKey() override;
  void discardPendingKeys() override;
  // The bell (or flash), then the tone's duration passes.
  void tone(int hz, int ticks) override;
  void delay(int seconds) override;
  void present() override;

  // Restores the terminal; the console is unusable afterwards.
  void close();

 private:
  friend std::unique_ptr<TerminalConsole> openTerminalConsole(const TerminalOptions&, std::string&);
  TerminalConsole(::screen* terminal, std::FILE* out, Bell bell);

  bool flush();
  void drawCell(int row, int col, Cell cell);
  short pairFor(int fg, int bg);
  KeyText readMappedKey(int waitMs);
  int readInput(int waitMs, wint_t& ch);
  bool skipStraySequence();
  void handleResize();
  void repaintAfterContinue();
  void checkSignals();
  void showSizeNotice();
  void sleepFor(long milliseconds);

  ::screen* terminal_;
  std::FILE* out_;
  Bell bell_;
  TerminalColours colours_ = TerminalColours::None;
  std::array<std::array<short, 8>, 16> pairs_{};  // 0: not yet allocated
  int nextPair_ = 1;
  bool cursorHidden_ = false;
  Screen shown_;
  bool repaintAll_ = true;
  bool tooSmall_ = false;
  int idlePolls_ = 0;
  int quickFailures_ = 0;
};

// Opens the terminal of options (the user's terminal by default). On failure
// returns nullptr and sets error to a message for the user (no terminal,
// unknown terminal type, no UTF-8 locale, already open).
std::unique_ptr<TerminalConsole> openTerminalConsole(const TerminalOptions& options, std::string& error);
std::unique_ptr<TerminalConsole> openTerminalConsole(std::string& error);

}  // namespace taxes
