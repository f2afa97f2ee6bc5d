#include "terminal/terminal_console.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>

#include "text/cp437.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_type.h"

namespace taxes {
namespace {

// How long a poll that finds no key idles: not at all for the first few
// polls after a key or a change of the screen (a few quick polls in a row
// stay quick), then briefly, then longer once the program plainly waits. A
// key or a signal ends the idling at once, so only the wake-ups differ.
constexpr int kQuickPolls = 16;
constexpr int kShortIdlePolls = 25;
constexpr int kShortIdleMs = 20;
constexpr int kLongIdleMs = 100;
// A blocking read wakes this often to notice a recorded signal even where
// the read itself is restarted after the handler.
constexpr int kReadWakeMs = 500;
// Reads that fail at once this many times in a row mean the terminal has
// gone (end of file on a hung-up line).
constexpr int kHangupFailures = 100;
// ncurses' default of one second makes Esc feel broken; 25 ms still joins
// the bytes of one escape sequence, which a terminal sends in one go.
constexpr int kEscDelayMs = 25;
constexpr double kTicksPerSecond = 18.2;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The state that signal handlers, exit() and std::terminate reach. It has to
// be global: a handler gets nothing but the signal number.
struct SignalState {
  volatile std::sig_atomic_t pending = 0;  // the ending signal that arrived
  volatile std::sig_atomic_t continued = 0;  // SIGCONT arrived: the screen may be lost
  volatile std::sig_atomic_t armed = 0;    // a crash still has to reset the terminal
  int fd = -1;
  termios shellMode{};
  char resetBytes[256]{};
  std::size_t resetSize = 0;
  struct sigaction previous[NSIG]{};
  bool installed[NSIG]{};
  std::terminate_handler previousTerminate = nullptr;
  TerminalConsole* open = nullptr;
  bool exitHookSet = false;
};
SignalState gSignals;

void recordEndingSignal(int sig) {
  if (gSignals.pending == 0) gSignals.pending = sig;
}

void recordContinue(int) { gSignals.continued = 1; }

// Only async-signal-safe calls: the saved terminal mode and the terminal's
// own reset strings, then the signal goes on to its previous handler.
void resetOnCrash(int sig) {
  if (gSignals.armed) {
    gSignals.armed = 0;
    [[maybe_unused]] const ssize_t written = write(gSignals.fd, gSignals.resetBytes, gSignals.resetSize);
    tcsetattr(gSignals.fd, TCSANOW, &gSignals.shellMode);
  }
  sigaction(sig, &gSignals.previous[sig], nullptr);
  raise(sig);
}

void installHandler(int sig, void (*handler)(int), bool keepIgnored) {
  struct sigaction previous {};
  sigaction(sig, nullptr, &previous);
  // A signal ignored by whoever started us (nohup, a background job) stays
  // ignored.
  if (keepIgnored && previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting read returns and sees the signal
  sigaction(sig, &action, nullptr);
  gSignals.previous[sig] = previous;
  gSignals.installed[sig] = true;
}

void installHandlers() {
  for (int sig : kEndingSignals) installHandler(sig, recordEndingSignal, true);
  // While the program was stopped (SIGSTOP, which it cannot catch) anything
  // may have been drawn over its screen, or the terminal's mode changed.
  installHandler(SIGCONT, recordContinue, false);
  for (int sig : kCrashSignals) installHandler(sig, resetOnCrash, false);
}

void removeHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!gSignals.installed[sig]) continue;
    sigaction(sig, &gSignals.previous[sig], nullptr);
    gSignals.installed[sig] = false;
  }
}

void throwIfSignalled() {
  if (gSignals.pending != 0) throw ConsoleInterrupted{static_cast<int>(gSignals.pending)};
}

void appendCapability(std::string& out, const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return;
  // Drop "$<n>" padding: the reset is written straight to the device.
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
}

// What endwin would send, prepared for a crash handler that cannot call it.
void prepareCrashReset(int fd, const termios& shellMode) {
  std::string bytes;
  for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) appendCapability(bytes, name);
  if (bytes.size() > sizeof gSignals.resetBytes) bytes.clear();
  std::memcpy(gSignals.resetBytes, bytes.data(), bytes.size());
  gSignals.resetSize = bytes.size();
  gSignals.fd = fd;
  gSignals.shellMode = shellMode;
  gSignals.armed = 1;
}

void restoreOpenTerminal() {
  if (gSignals.open != nullptr) gSignals.open->close();
}

void restoreAndTerminate() {
  const std::terminate_handler previous = gSignals.previousTerminate;  // close() clears it
  restoreOpenTerminal();
  if (previous != nullptr) previous();
  std::abort();
}

bool utf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// The glyphs go out as UTF-8, so the character type must be UTF-8: the
// user's own setting if it is, else C.UTF-8. Only LC_CTYPE is touched.
bool useUtf8Locale() {
  if (utf8Locale()) return true;
  if (std::setlocale(LC_CTYPE, "") != nullptr && utf8Locale()) return true;
  return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && utf8Locale();
}

TerminalColours detectColours() {
  if (!has_colors() || start_color() == ERR) return TerminalColours::None;
  // Pair 0, used only by the size notice and outside the 80x25 area, keeps
  // the terminal's own colours; this also keeps the reset that ends every
  // update short.
  use_default_colors();
  if (COLORS >= 16) return TerminalColours::Sixteen;
  if (COLORS >= 8) return TerminalColours::Eight;
  return TerminalColours::None;
}

long millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

bool terminalAvailable() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

TerminalConsole::TerminalConsole(::screen* terminal, std::FILE* out, Bell bell)
    : terminal_(terminal), out_(out), bell_(bell) {
  cbreak();  // not raw: Ctrl-C, Ctrl-\ and Ctrl-Z keep their signals
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  // The terminal description wins where it binds a sequence already.
  for (const KeySequence& sequence : commonKeySequences()) {
    if (key_defined(sequence.bytes) == 0) define_key(sequence.bytes, sequence.keyCode);
  }
  // The keypad's bytes mean one key on every terminal; define_key drops
  // whatever the description bound them to.
  const std::span<const KeypadKey> keypad = keypadKeys();
  for (std::size_t i = 0; i < keypad.size(); ++i) define_key(keypad[i].bytes, keypadKeyCode(i));
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscDelayMs);
  cursorHidden_ = curs_set(0) != ERR;
  leaveok(stdscr, cursorHidden_ ? TRUE : FALSE);
  colours_ = detectColours();
  tooSmall_ = LINES < kScreenRows || COLS < kScreenCols;
  if (tooSmall_) showSizeNotice();
}

TerminalConsole::~TerminalConsole() { close(); }

void TerminalConsole::close() {
  if (terminal_ == nullptr) return;
  gSignals.armed = 0;
  endwin();
  delscreen(terminal_);
  terminal_ = nullptr;
  std::fflush(out_);
  removeHandlers();
  std::set_terminate(gSignals.previousTerminate);
  gSignals.previousTerminate = nullptr;
  gSignals.pending = 0;
  gSignals.continued = 0;
  gSignals.open = nullptr;
}

void TerminalConsole::present() {
  if (flush()) idlePolls_ = 0;
}

// Writes the cells that differ from what the terminal shows; true when any did.
bool TerminalConsole::flush() {
  if (terminal_ == nullptr || tooSmall_) return false;
  const Screen& now = screen();
  bool changed = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const Cell cell = now.cell(row, col);
      if (!repaintAll_ && shown_.cell(row, col) == cell) continue;
      drawCell(row, col, cell);
      changed = true;
    }
  }
  const bool cursorMoved = !cursorHidden_ && (now.cursorRow() != shown_.cursorRow() || now.cursorCol() != shown_.cursorCol());
  if (!changed && !cursorMoved) return false;
  shown_ = now;
  repaintAll_ = false;
  if (!cursorHidden_) wmove(stdscr, now.cursorRow() - 1, now.cursorCol() - 1);
  wrefresh(stdscr);
  return changed;
}

void TerminalConsole::drawCell(int row, int col, Cell cell) {
  CellLook look = lookOf(cell.attr, colours_);
  short pair = 0;
  if (colours_ != TerminalColours::None) {
    pair = pairFor(look.fg, look.bg);
    if (pair == 0) look = lookOf(cell.attr, TerminalColours::None);
  }
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.blink) attrs |= A_BLINK;
  if (look.reverse) attrs |= A_REVERSE;
  const wchar_t glyph[2] = {look.hidden ? L' ' : static_cast<wchar_t>(cp437ToUnicode(cell.ch)), L'\0'};
  cchar_t text;
  setcchar(&text, glyph, attrs, pair, nullptr);
  // The bottom-right cell reports an error (the cursor cannot advance past
  // it) but is written all the same.
  mvwadd_wch(stdscr, row - 1, col - 1, &text);
}

// The colour pair of a foreground/background, allocated on first use; 0 when
// the terminal has no pair left.
short TerminalConsole::pairFor(int fg, int bg) {
  short& pair = pairs_[fg][bg];
  if (pair != 0) return pair;
  if (nextPair_ >= COLOR_PAIRS || init_pair(static_cast<short>(nextPair_), static_cast<short>(fg), static_cast<short>(bg)) == ERR) {
    return 0;
  }
  pair = static_cast<short>(nextPair_++);
  return pair;
}

KeyText TerminalConsole::pollKey() {
  present();
  const int idleMs = idlePolls_ < kQuickPolls ? 0 : idlePolls_ < kQuickPolls + kShortIdlePolls ? kShortIdleMs : kLongIdleMs;
  KeyText key = readMappedKey(idleMs);
  idlePolls_ = key.empty() ? idlePolls_ + 1 : 0;
  return key;
}

char TerminalConsole::readKey() {
  present();
  KeyText key;
  while (key.empty()) key = readMappedKey(kReadWakeMs);
  idlePolls_ = 0;
  return key.size() == 2 ? '\0' : key[0];
}

void TerminalConsole::discardPendingKeys() {
  // Bounded: a key held down cannot keep the program here.
  for (int i = 0; i < 4096; ++i) {
    wint_t ch = 0;
    const int status = readInput(0, ch);
    if (status == ERR) return;
    if (status == KEY_CODE_YES && ch == KEY_RESIZE) handleResize();
  }
}

KeyText TerminalConsole::readMappedKey(int waitMs) {
  wint_t ch = 0;
  const int status = readInput(waitMs, ch);
  if (status == ERR) return {};
  if (status == KEY_CODE_YES && ch == KEY_RESIZE) {
    handleResize();
    return {};
  }
  // While the size notice covers the screen, keys would act unseen.
  if (tooSmall_) return {};
  if (status == OK && ch == 27 && skipStraySequence()) return {};
  return mapTerminalKey(status, ch);
}

// Ends the run on an ending signal; repaints after a continue.
void TerminalConsole::checkSignals() {
  throwIfSignalled();
  if (gSignals.continued != 0) repaintAfterContinue();
}

int TerminalConsole::readInput(int waitMs, wint_t& ch) {
  checkSignals();
  if (terminal_ == nullptr) throw ConsoleInterrupted{SIGHUP};
  wtimeout(stdscr, waitMs);
  const auto start = std::chrono::steady_clock::now();
  const int status = wget_wch(stdscr, &ch);
  checkSignals();
  if (status == ERR && waitMs > 0 && millisecondsSince(start) < waitMs / 2) {
    if (++quickFailures_ >= kHangupFailures) throw ConsoleInterrupted{SIGHUP};
  } else {
    quickFailures_ = 0;
  }
  return status;
}

// An Esc with more input right behind it is a sequence the terminal
// description does not know (or an Alt combination): swallowed whole, it
// cannot act as Esc and then type its letters. A second Esc or a decoded
// key is left for the next read.
bool TerminalConsole::skipStraySequence() {
  wint_t next = 0;
  const int status = readInput(0, next);
  if (status == ERR) return false;
  if (status == KEY_CODE_YES) {
    ungetch(static_cast<int>(next));
    return false;
  }
  if (next == 27) {
    unget_wch(static_cast<wchar_t>(next));
    return false;
  }
  if (next == L'O') {
    readInput(0, next);
  } else if (next == L'[') {
    // Parameters and intermediates up to the final byte, '@' to '~'.
    for (int i = 0; i < 32; ++i) {
      if (readInput(0, next) == ERR || (next >= L'@' && next <= L'~')) break;
    }
  }
  return true;
}

void TerminalConsole::handleResize() {
  tooSmall_ = LINES < kScreenRows || COLS < kScreenCols;
  werase(stdscr);
  // What a resized terminal shows is unknown: clear it and send every cell.
  clearok(curscr, TRUE);
  repaintAll_ = true;
  if (tooSmall_) {
    showSizeNotice();
    return;
  }
  flush();
}

void TerminalConsole::repaintAfterContinue() {
  gSignals.continued = 0;
  if (terminal_ == nullptr) return;
  // The program's terminal mode (and keypad mode) again, then every cell.
  reset_prog_mode();
  if (cursorHidden_) curs_set(0);
  handleResize();
}

void TerminalConsole::showSizeNotice() {
  const std::string size = std::to_string(COLS) + "x" + std::to_string(LINES);
  const std::string lines[] = {"This program needs a terminal", "of 80x25 characters.", "This one is " + size + ":",
                               "please enlarge it."};
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  int row = 0;
  for (const std::string& line : lines) mvwaddnstr(stdscr, row++, 0, line.c_str(), COLS);
  wrefresh(stdscr);
}

void TerminalConsole::tone(int, int ticks) {
  // The bell has one pitch; the duration is kept, so tones in a row stay
  // apart and the program's pace is the original's.
  present();
  if (bell_ == Bell::Audible) beep();
  if (bell_ == Bell::Visual) flash();
  sleepFor(static_cast<long>(ticks * 1000 / kTicksPerSecond));
}

void TerminalConsole::delay(int seconds) {
  present();
  sleepFor(seconds * 1000L);
}

void TerminalConsole::sleepFor(long milliseconds) {
  if (milliseconds <= 0) return;
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&left, &left) == -1 && errno == EINTR) checkSignals();
  checkSignals();
}

std::unique_ptr<TerminalConsole> openTerminalConsole(const TerminalOptions& options, std::string& error) {
  if (gSignals.open != nullptr) {
    error = "the terminal is already in use";
    return nullptr;
  }
  const int outFd = fileno(options.out);
  if (isatty(fileno(options.in)) != 1 || isatty(outFd) != 1) {
    error = "standard input and output must be a terminal (--keys FILE runs the program without one)";
    return nullptr;
  }
  if (!useUtf8Locale()) {
    error = "no UTF-8 locale is available to show the screen's characters";
    return nullptr;
  }
  // Checked on its own first: a newterm that fails keeps memory it took.
  if (!knownTerminalType(options.type, outFd)) {
    const char* type = options.type != nullptr ? options.type : std::getenv("TERM");
    error = std::string("unknown terminal type \"") + (type != nullptr ? type : "") + "\" (set TERM)";
    return nullptr;
  }
  termios shellMode{};
  tcgetattr(outFd, &shellMode);
  // Our handlers go first, so that ncurses leaves SIGINT and SIGTERM to them.
  installHandlers();
  ::screen* terminal = newterm(options.type, options.out, options.in);
  if (terminal == nullptr) {
    removeHandlers();
    error = "the terminal could not be set up";
    return nullptr;
  }
  set_term(terminal);
  const char* cup = tigetstr("cup");
  if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) {
    endwin();
    delscreen(terminal);
    removeHandlers();
    error = "this terminal cannot place the cursor; a full-screen terminal is needed";
    return nullptr;
  }
  prepareCrashReset(outFd, shellMode);
  std::unique_ptr<TerminalConsole> console(new TerminalConsole(terminal, options.out, options.bell));
  gSignals.open = console.get();
  gSignals.previousTerminate = std::set_terminate(restoreAndTerminate);
  if (!gSignals.exitHookSet) {
    std::atexit(restoreOpenTerminal);
    gSignals.exitHookSet = true;
  }
  return console;
}

std::unique_ptr<TerminalConsole> openTerminalConsole(std::string& error) { return openTerminalConsole(TerminalOptions{}, error); }

}  // namespace taxes
