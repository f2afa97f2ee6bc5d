// The terminal console on a pseudo-terminal: what it sends for a screen,
// which keys it decodes from the bytes a terminal sends, how it reacts to a
// resize, and that every way out leaves the terminal as it found it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <mutex>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "terminal/terminal_console.h"

namespace taxes {
namespace {

using namespace std::chrono_literals;

// Sent after the console's output; ncurses never sends it.
constexpr char kSyncMark[] = "\x1b]777;sync\x07";

// A pseudo-terminal whose master side plays the user's terminal: it collects
// whatever the program sends and types bytes. The console works on the slave.
class Pty {
 public:
  // A test that forks starts the reader only afterwards: a child forked
  // while another thread runs may inherit a lock that thread held.
  explicit Pty(int rows = 25, int cols = 80, bool readNow = true) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty failed");
    // Each stream gets its own duplicate because fclose closes the descriptor beneath it. slave_
    // therefore stays open for sent(), unread() and the tests' tcgetattr calls, whatever happens
    // to the streams.
    out_ = fdopen(dup(slave_), "w");
    in_ = fdopen(dup(slave_), "r");
    if (readNow) startReader();
  }
  ~Pty() {
    // The order matters. fclose may still flush output, so the reader has to be draining the
    // master at that point, and it is joined before the master closes so that it never polls a
    // closed descriptor. A test must declare its Pty before its console, so that the console is
    // destroyed while these streams are still open.
    std::fclose(out_);
    std::fclose(in_);
    ::close(slave_);
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    ::close(master_);
  }
  void startReader() { reader_ = std::thread([this] { collect(); }); }

  // Fields not listed here keep the defaults of TerminalOptions; the bell test copies the result
  // and sets one more.
  TerminalOptions options(const char* type = "xterm-256color") const { return {out_, in_, type}; }
  int slave() const { return slave_; }

  // Everything the console sent since the last call.
  std::string sent() {
    // The mark goes straight to the descriptor, past the buffer of out_. The terminal keeps byte
    // order, so once the mark arrives, everything the console has flushed has arrived too. Output
    // still sitting in the stdio buffer would be missed, so the tests also depend on the console
    // flushing. The - 1 leaves out the literal's closing NUL.
    if (write(slave_, kSyncMark, sizeof kSyncMark - 1) < 0) throw std::runtime_error("write failed");
    std::unique_lock lock(mutex_);
    const bool seen = arrived_.wait_for(lock, 5s, [this] { return received_.find(kSyncMark) != std::string::npos; });
    if (!seen) throw std::runtime_error("the terminal output stalled");
    const std::size_t mark = received_.find(kSyncMark);
    std::string bytes = received_.substr(0, mark);
    // Erasing the mark along with the bytes before it lets the next call wait for its own mark
    // instead of finding this one.
    received_.erase(0, mark + sizeof kSyncMark - 1);
    return bytes;
  }
  // Waits until the output received so far contains text.
  bool waitFor(const std::string& text, std::chrono::milliseconds limit = 5s) {
    // Nothing is removed from received_, so a later waitFor or sent() sees the same bytes again.
    // The search covers the whole buffer, so a text split over two reads is still found.
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return received_.find(text) != std::string::npos; });
  }
  void type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
      throw std::runtime_error("typing failed");
    }
  }
  void resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    ioctl(master_, TIOCSWINSZ, &size);
  }
  // Input typed but not yet read by the program.
  int unread() const {
    int count = 0;
    // Counts bytes in the slave's input queue. With the console's mode set (no ICANON), typed
    // bytes count at once, without waiting for the end of a line.
    ioctl(slave_, FIONREAD, &count);
    return count;
  }

 private:
  void collect() {
    char buffer[4096];
    while (!stop_) {
      pollfd fd{master_, POLLIN, 0};
      // The 20 ms timeout bounds how long the destructor waits in join: with no output coming, the
      // loop still gets back to stop_.
      if (poll(&fd, 1, 20) <= 0) continue;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      // The lock covers only the append, not poll or read, so a test can search received_ while
      // this thread waits for output.
      std::lock_guard lock(mutex_);
      received_.append(buffer, static_cast<std::size_t>(n));
      arrived_.notify_all();
    }
  }

  int master_ = -1;
  int slave_ = -1;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  // Atomic because the destructor sets it in the test's thread while collect() reads it in the
  // reader's.
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;
  std::thread reader_;
};

// Turns a refusal into an exception carrying the console's own message, so a test fails with the
// reason and never goes on with a null console.
std::unique_ptr<TerminalConsole> open(const TerminalOptions& options) {
  std::string error;
  auto console = openTerminalConsole(options, error);
  if (!console) throw std::runtime_error(error);
  return console;
}

// Polls until a key arrives, as the program's loops do.
KeyText waitKey(TerminalConsole& console, std::chrono::milliseconds limit = 3s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    KeyText key = console.pollKey();
    if (!key.empty()) return key;
  }
  // A text rather than an empty key, so that a failed comparison prints what happened.
  return "(no key)";
}

// The start screen's shape: a shaded background, a menu window with its
// highlight bar on line 2, and a dialog window with twelve list rows.
void drawStartScreen(Screen& s) {
  // Rows and columns count from 1, and later writes cover earlier ones. The menu fills columns 5
  // to 38 and the dialog 31 to 75, so the dialog, written last, hides the menu's right edge. The
  // blank bar on row 10 wipes out the ITAX written by the loop, which is why that word is written
  // again in the bar's colours.
  s.clear({7, 0});
  for (int row = 1; row <= 24; ++row) s.write(row, 1, std::string(79, '\xB0'), {11, 0});
  for (int row = 8; row <= 15; ++row) s.write(row, 5, std::string(34, ' '), {0, 7});
  const char* commands[] = {"ENTR", "ITAX", "CTAX", "WILL", "HELP", "MAIN"};
  for (int line = 0; line < 6; ++line) s.write(9 + line, 7, commands[line], {0, 7});
  s.write(10, 6, std::string(32, ' '), {15, 1});
  s.write(10, 7, "ITAX", {15, 1});
  for (int row = 7; row <= 20; ++row) s.write(row, 31, std::string(45, ' '), {0, 7});
}

// List rows as the item list shows them: a label and a value column.
std::string listLine(int n) {
  static const char* labels[] = {"Single", "Head of Household", "Married Filing Joint Return",
                                 "Number of Pers. Exemptions", "Wages or Salary Income", "Interest Income",
                                 "Dividend Income", "State Tax Refunds", "Alimony Received", "Business Income",
                                 "Capital Gain or (Loss)", "IRA Distributions", "Pensions and Annuities",
                                 "Rents, Royalties", "Farm Income"};
  // The label is padded to 30 cells and the whole row to 43, which fills columns 32 to 74.
  // Neighbouring rows differ in both label and value: n = 1 gives "Head of Household" and 1000 +
  // 7919 = 8919, n = 12 gives "Pensions and Annuities" and 1000 + 95028 % 90000 = 6028.
  std::string text = std::string(" ") + labels[n % 15];
  text.resize(30, ' ');
  text += std::to_string(1000 + 7919 * n % 90000);
  text.resize(43, ' ');
  return text;
}

void drawList(Screen& s, int first) {
  for (int row = 0; row < 12; ++row) s.write(8 + row, 32, listLine(first + row), {0, 7});
}

TEST(TerminalConsoleOutput, SendsOnlyTheCellsThatChanged) {
  Pty pty;
  auto console = open(pty.options());
  Screen& s = console->screen();
  drawStartScreen(s);
  drawList(s, 1);
  console->present();
  const std::size_t full = pty.sent().size();

  console->present();
  EXPECT_EQ(pty.sent().size(), 0U) << "an unchanged screen sends nothing";

  s.write(3, 11, "X", {15, 0});
  console->present();
  const std::size_t oneCell = pty.sent().size();

  // Menu move: the bar leaves line 2 for line 3.
  s.write(10, 6, std::string(32, ' '), {0, 7});
  s.write(10, 7, "ITAX", {0, 7});
  s.write(11, 6, std::string(32, ' '), {15, 1});
  s.write(11, 7, "CTAX", {15, 1});
  console->present();
  const std::size_t menuMove = pty.sent().size();

  // The list redraws all twelve rows; only the pointer moved (4 cells).
  drawList(s, 1);
  // The pointers replace blanks at both ends of a row. This frame has the left one on row 13 and
  // the right one on row 14; the next has them swapped. Two cells go back to blank and two gain a
  // pointer, which makes the four changes. The sent() between the frames throws away the cost of
  // the first.
  s.write(13, 32, "\x10", {0, 7});
  s.write(14, 74, "\x11", {0, 7});
  console->present();
  pty.sent();
  drawList(s, 1);
  s.write(14, 32, "\x10", {0, 7});
  s.write(13, 74, "\x11", {0, 7});
  console->present();
  const std::size_t fewOfTwelveRows = pty.sent().size();

  // One line of scrolling: every row of the list shows the next line.
  drawList(s, 2);
  console->present();
  const std::size_t scrolled = pty.sent().size();

  std::cout << "bytes sent: full screen " << full << ", one cell " << oneCell << ", menu move (2 x 32 cells) "
            << menuMove << ", 12 list rows with 4 changed cells " << fewOfTwelveRows
            << ", 12 x 43 list scrolled by one line " << scrolled << '\n';
  EXPECT_LE(oneCell, 40U);
  EXPECT_LE(menuMove, 200U);
  // Twelve rows of 43 cells are 516 characters, so a limit of 80 bytes can only be met if
  // unchanged cells are skipped even though they were written again.
  EXPECT_LE(fewOfTwelveRows, 80U);
  EXPECT_LT(scrolled, full / 2);
}

// Collects the parameters of all colour and attribute sequences into one set. Which sequence a
// number came from is lost, so callers can only ask whether it was sent at all.
std::set<int> sgrParameters(const std::string& bytes) {
  std::set<int> params;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 2)) {
    const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    // Only sequences ending in m set colours or attributes. A cursor move ends in another letter,
    // and "\x1b[?25l" already stops at the question mark, so both are passed over.
    if (end == std::string::npos || bytes[end] != 'm') continue;
    const std::string list = bytes.substr(at + 2, end - at - 2);
    std::size_t from = 0;
    // The <= lets an empty parameter count as 0, its meaning in SGR. "\x1b[m" has an empty list,
    // runs once and inserts 0. "1;44" inserts 1, continues at index 2, inserts 44, and ends with
    // from = 5.
    while (from <= list.size()) {
      const std::size_t semicolon = std::min(list.find(';', from), list.size());
      params.insert(semicolon == from ? 0 : std::stoi(list.substr(from, semicolon - from)));
      from = semicolon + 1;
    }
  }
  return params;
}

struct LookCase {
  const char* name;
  const char* type;
  // Foreground, then background, in the PC's numbering, where blue is 1 and red is 4. SGR has them
  // the other way round, so background 1 must be sent as 44 and not 41, and cyan, 3, as 46 and not
  // 43. The absent sets catch a number passed on without that exchange. Foreground 16 is black
  // with blinking.
  Colours colours;
  std::set<int> present;  // SGR parameters that must be sent
  std::set<int> absent;   // ... and ones that must not
  friend void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }
};

class TerminalConsoleLook : public testing::TestWithParam<LookCase> {};

TEST_P(TerminalConsoleLook, SendsTheGlyphsAndTheColours) {
  const LookCase& c = GetParam();
  Pty pty;
  auto console = open(pty.options(c.type));
  // The first paint brings sequences of its own; draining it leaves only those of the write under
  // test.
  console->present();
  pty.sent();
  // The NUL is added as a counted string because a plain literal would end there. All six cells
  // share one colour pair, so their glyphs must arrive in a row with no escape sequence between
  // them.
  console->screen().write(5, 10, std::string("\xC9\xCD\xBB", 3) + std::string(1, '\0') + "\x10\xB0", c.colours);
  console->present();
  const std::string bytes = pty.sent();
  EXPECT_NE(bytes.find("\u2554\u2550\u2557 \u25BA\u2591"), std::string::npos) << "code page 437 as UTF-8, NUL blank";
  EXPECT_EQ(bytes.find('\0'), std::string::npos);
  const std::set<int> sent = sgrParameters(bytes);
  for (int p : c.present) EXPECT_TRUE(sent.count(p)) << "SGR " << p << " missing";
  for (int p : c.absent) EXPECT_FALSE(sent.count(p)) << "SGR " << p << " sent";
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalConsoleLook,
    testing::Values(
        // 16 colours and more: bright foregrounds are the bright colours (9x).
        LookCase{"WhiteOnBlue256", "xterm-256color", {15, 1}, {97, 44}, {1, 41}},
        LookCase{"YellowOnRed256", "xterm-256color", {14, 4}, {93, 41}, {1, 44}},
        LookCase{"BlackOnCyan256", "xterm-256color", {0, 3}, {30, 46}, {43}},
        LookCase{"BlinkingBlackOnGrey256", "xterm-256color", {16, 7}, {5, 30, 47}, {}},
        // 8 colours: bright foregrounds are bold.
        LookCase{"WhiteOnBlue8", "xterm", {15, 1}, {1, 37, 44}, {97}},
        LookCase{"LightCyanOnBlack8", "xterm", {11, 0}, {1, 36, 40}, {96}},
        // No colours: reverse video for dark text on a colour, bold for bright text.
        LookCase{"BlackOnGreyMono", "vt100", {0, 7}, {7}, {1, 30, 47}},
        LookCase{"WhiteOnBlueMono", "vt100", {15, 1}, {1}, {7, 37, 44}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SequenceCase {
  const char* name;
  const char* bytes;
  KeyText expected;
  friend void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }
};

class TerminalConsoleKeys : public testing::TestWithParam<SequenceCase> {};

KeyText key(char c) { return KeyText(1, c); }

TEST_P(TerminalConsoleKeys, DecodesWhatTheTerminalSends) {
  const SequenceCase& c = GetParam();
  // The same bytes must decode alike whatever the terminal type says about its keys. Each round
  // closes its console before the next opens, since a second one is refused while the first is
  // open.
  for (const char* type : {"xterm-256color", "tmux-256color", "linux"}) {
    SCOPED_TRACE(type);
    Pty pty;
    auto console = open(pty.options(type));
    pty.type(c.bytes);
    EXPECT_EQ(waitKey(*console), c.expected);
  }
}

// Different spellings of one key share one result: F1 comes in three forms, all extendedKey(59).
// The cases with a trailing x check that an unsupported sequence or character is swallowed whole:
// if part of "\x1b[99;5~" were left over, the first key would not be x. EscAlone is also the start
// of the longer sequences, so it can be told apart only by nothing following it.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TerminalConsoleKeys,
    testing::Values(SequenceCase{"F1Ss3", "\x1bOP", extendedKey(59)}, SequenceCase{"F1Csi", "\x1b[11~", extendedKey(59)},
                    SequenceCase{"F1LinuxConsole", "\x1b[[A", extendedKey(59)},
                    SequenceCase{"F3Ss3", "\x1bOR", extendedKey(61)}, SequenceCase{"F3Csi", "\x1b[13~", extendedKey(61)},
                    SequenceCase{"F4Csi", "\x1b[14~", extendedKey(62)}, SequenceCase{"F10", "\x1b[21~", extendedKey(68)},
                    SequenceCase{"UpSs3", "\x1bOA", extendedKey(72)}, SequenceCase{"UpCsi", "\x1b[A", extendedKey(72)},
                    SequenceCase{"DownCsi", "\x1b[B", extendedKey(80)}, SequenceCase{"PgUp", "\x1b[5~", extendedKey(73)},
                    SequenceCase{"PgDn", "\x1b[6~", extendedKey(81)}, SequenceCase{"HomeCsi", "\x1b[H", extendedKey(71)},
                    SequenceCase{"HomeVt220", "\x1b[1~", extendedKey(71)}, SequenceCase{"EndSs3", "\x1bOF", extendedKey(79)},
                    SequenceCase{"EndVt220", "\x1b[4~", extendedKey(79)}, SequenceCase{"Ins", "\x1b[2~", extendedKey(82)},
                    SequenceCase{"Del", "\x1b[3~", extendedKey(83)}, SequenceCase{"Keypad7", "\x1bOw", key('7')},
                    SequenceCase{"Keypad3", "\x1bOs", key('3')}, SequenceCase{"Keypad5", "\x1bOu", key('5')},
                    SequenceCase{"KeypadDot", "\x1bOn", key('.')}, SequenceCase{"KeypadStar", "\x1bOj", key('*')}, SequenceCase{"KeypadEnter", "\x1bOM", key(13)},
                    SequenceCase{"Enter", "\r", key(13)}, SequenceCase{"Backspace127", "\x7f", key(8)},
                    SequenceCase{"BackspaceCtrlH", "\x08", key(8)}, SequenceCase{"Tab", "\t", key(9)},
                    SequenceCase{"EscAlone", "\x1b", key(27)}, SequenceCase{"Utf8EAcute", "\xc3\xa9", key('\x82')},
                    SequenceCase{"Utf8Euro", "\xe2\x82\xacx", key('x')},
                    SequenceCase{"UnknownCsi", "\x1b[99;5~x", key('x')},
                    SequenceCase{"UnknownSs3", "\x1bOzx", key('x')}, SequenceCase{"AltLetter", "\x1bqx", key('x')},
                    SequenceCase{"CtrlUpXterm", "\x1b[1;5Ax", key('x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalConsoleKeys, ReadKeyGivesZeroForAnExtendedKeyAndConsumesIt) {
  Pty pty;
  auto console = open(pty.options());
  pty.type("\x1bOPa");
  // The zero stands for the whole of F1: the next call gives the a typed after it, not a second
  // half of the key.
  EXPECT_EQ(console->readKey(), '\0');
  EXPECT_EQ(console->readKey(), 'a');
}

TEST(TerminalConsoleKeys, DiscardDropsWhatWasTypedBefore) {
  Pty pty;
  auto console = open(pty.options());
  // Six bytes: three letters and a three-byte Down key. All must be queued before the discard, or
  // a late one would survive it and arrive ahead of z.
  pty.type("abc\x1bOB");
  while (pty.unread() < 6) std::this_thread::yield();
  console->discardPendingKeys();
  pty.type("z");
  EXPECT_EQ(waitKey(*console), key('z'));
}

TEST(TerminalConsoleWaiting, PollingUsesNoMeasurableCpu) {
  Pty pty;
  auto console = open(pty.options());
  drawStartScreen(console->screen());
  auto pollFor = [&](std::chrono::milliseconds span) {
    int polls = 0;
    for (const auto end = std::chrono::steady_clock::now() + span; std::chrono::steady_clock::now() < end; ++polls) {
      if (!console->pollKey().empty()) ADD_FAILURE() << "a key from nowhere";
    }
    return polls;
  };
  pollFor(600ms);  // the menu has been waiting for a while
  timespec before{}, after{};
  // This clock counts the calling thread alone, so the Pty's reader, which wakes every 20 ms, does
  // not add to the result.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
  const int polls = pollFor(1000ms);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
  // The nanosecond difference may be negative; the seconds make up for it. From 1.9 s to 2.1 s
  // gives 1000 - 800 = 200 ms.
  const double cpuMs = (after.tv_sec - before.tv_sec) * 1e3 + (after.tv_nsec - before.tv_nsec) / 1e6;
  std::cout << "1 s of polling while waiting: " << polls << " polls, " << cpuMs << " ms CPU\n";
  EXPECT_LT(cpuMs, 10.0);
  // At most 15 polls in a second means that pollKey itself waits, about 67 ms or more on average.
  EXPECT_LE(polls, 15);
}

TEST(TerminalConsoleResize, ShowsTheNeededSizeUntilLargeEnoughThenRepaintsAll) {
  Pty pty;
  auto console = open(pty.options());
  drawStartScreen(console->screen());
  console->screen().write(3, 11, "TAXES SUBMENU", {15, 0});
  console->present();
  pty.sent();

  pty.resize(20, 60);
  // The pseudo-terminal is not this process's controlling terminal, so the kernel sends no
  // SIGWINCH here and the test raises it. The pollKey that follows has to draw the notice by
  // itself, without present().
  raise(SIGWINCH);
  EXPECT_TRUE(console->pollKey().empty());
  const std::string notice = pty.sent();
  EXPECT_NE(notice.find("80x25"), std::string::npos);
  // The notice gives columns first, while Pty::resize takes rows first.
  EXPECT_NE(notice.find("60x20"), std::string::npos);

  // Keys typed while the notice shows do nothing.
  pty.type("a");
  while (pty.unread() > 0) console->pollKey();
  EXPECT_TRUE(console->pollKey().empty());
  // The write still reaches the screen's contents while present() sends none of it; the repaint
  // after the resize must show it.
  console->screen().write(4, 11, "changed while small", {15, 0});
  console->present();
  EXPECT_EQ(pty.sent().find("changed"), std::string::npos);

  pty.resize(25, 80);
  raise(SIGWINCH);
  EXPECT_TRUE(console->pollKey().empty());
  const std::string repaint = pty.sent();
  EXPECT_NE(repaint.find("TAXES SUBMENU"), std::string::npos);
  EXPECT_NE(repaint.find("changed while small"), std::string::npos);
  // 80 x 25 is 2000 cells of at least one byte each, and the shaded background takes three bytes a
  // cell in UTF-8.
  EXPECT_GT(repaint.size(), 2000U) << "every cell is sent again";
  pty.type("b");
  EXPECT_EQ(waitKey(*console), key('b'));
}

TEST(TerminalConsoleResize, AStartOnASmallTerminalShowsTheNoticeFirst) {
  // One row short from the start. No SIGWINCH is raised, so the console has to find the size out
  // for itself.
  Pty pty(24, 80);
  auto console = open(pty.options());
  console->screen().write(3, 11, "TAXES SUBMENU", {15, 0});
  EXPECT_TRUE(console->pollKey().empty());
  const std::string notice = pty.sent();
  EXPECT_NE(notice.find("80x24"), std::string::npos);
  EXPECT_EQ(notice.find("TAXES"), std::string::npos);
}

TEST(TerminalConsoleBell, AToneIsTheBellTheFlashOrNothingAsChosen) {
  // xterm's flash: reverse video on, then off again.
  const std::pair<Bell, std::string> bells[] = {{Bell::Audible, "\a"}, {Bell::Visual, "\x1b[?5h\x1b[?5l"}, {Bell::Off, ""}};
  for (const auto& [bell, sent] : bells) {
    Pty pty;
    TerminalOptions options = pty.options();
    options.bell = bell;
    auto console = open(options);
    console->present();
    pty.sent();
    console->tone(450, 2);
    // The whole output is compared, so Off must send nothing at all and the others nothing besides
    // their own bytes.
    EXPECT_EQ(pty.sent(), sent);
  }
}

TEST(TerminalConsoleOpen, RefusesWithoutATerminalAnUnknownTypeOrWhenAlreadyOpen) {
  // An open, working stream that is not a terminal, so that is the only ground for refusing it.
  std::FILE* file = std::tmpfile();
  std::string error;
  EXPECT_EQ(openTerminalConsole({file, file, "xterm"}, error), nullptr);
  EXPECT_NE(error.find("must be a terminal"), std::string::npos) << error;
  std::fclose(file);

  Pty pty;
  auto console = open(pty.options());
  error.clear();
  EXPECT_EQ(openTerminalConsole(pty.options(), error), nullptr);
  EXPECT_NE(error.find("already"), std::string::npos) << error;
  // Without this the next attempt would be refused as already open and never get as far as the
  // terminal type.
  console.reset();
  EXPECT_EQ(openTerminalConsole(pty.options("no-such-terminal"), error), nullptr);
  EXPECT_NE(error.find("unknown terminal type \"no-such-terminal\""), std::string::npos) << error;
}

// Ways the program can end while the console is open, run in a child that
// has the pseudo-terminal as its controlling terminal.
struct EndingCase {
  const char* name;
  // Runs in the parent and sets off the ending; childAfterOpen runs in the child and must not
  // return.
  void (*end)(Pty& pty, pid_t child);
  void (*childAfterOpen)(TerminalConsole& console);
  bool exits;      // ends with exit status (else by a signal)
  int status;      // that status or signal
  // A sanitizer may catch the signal and exit with a status of its own. Such an exit is accepted,
  // but the terminal must be restored all the same.
  bool sanitizerMayChange;
  friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
};

void readUntilInterrupted(TerminalConsole& console) {
  try {
    for (;;) console.readKey();
  } catch (const ConsoleInterrupted& interrupted) {
    // _exit runs neither destructors nor exit handlers, so the console has to be closed first. The
    // status follows the shell's convention: SIGTERM, 15, gives 143.
    console.close();
    _exit(128 + interrupted.signal);
  }
}

// Waits up to 5 seconds for the child to end; kills it after that.
bool waitForChild(pid_t child, int& status) {
  for (const auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
    if (waitpid(child, &status, WNOHANG) == child) return true;
    std::this_thread::sleep_for(5ms);
  }
  kill(child, SIGKILL);
  // Collects the killed child, so that no zombie is left for the tests after this one.
  waitpid(child, &status, 0);
  return false;
}

class TerminalConsoleEnding : public testing::TestWithParam<EndingCase> {};

TEST_P(TerminalConsoleEnding, RestoresTheTerminal) {
  const EndingCase& c = GetParam();
  Pty pty(25, 80, false);
  termios before{};
  ASSERT_EQ(tcgetattr(pty.slave(), &before), 0);
  // The child gets a copy of any unflushed stdio output, and the case that ends in std::exit would
  // print it a second time.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only a session leader without a controlling terminal can take one, so setsid comes before
    // TIOCSCTTY. With it, a typed Ctrl-C can reach the child as SIGINT.
    setsid();
    ioctl(pty.slave(), TIOCSCTTY, 0);
    std::string error;
    auto console = openTerminalConsole(pty.options(), error);
    // 99 means the console did not open, 98 that the ending returned. No case expects either, so a
    // failure shows which step went wrong.
    if (!console) _exit(99);
    console->screen().write(1, 1, "ready", {7, 0});
    console->present();
    c.childAfterOpen(*console);
    _exit(98);
  }
  pty.startReader();
  // Once this text arrives the console is open and has painted, so the ending cannot strike before
  // there is anything to restore.
  ASSERT_TRUE(pty.waitFor("ready"));
  termios running{};
  tcgetattr(pty.slave(), &running);
  // Proves that the mode really changed; otherwise the comparisons at the end would hold even for
  // a console that restores nothing.
  EXPECT_EQ(running.c_lflag & (ECHO | ICANON), 0U) << "the console did not set its mode";
  c.end(pty, child);
  int status = 0;
  ASSERT_TRUE(waitForChild(child, status)) << "the program did not end";
  if (c.exits) {
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), c.status);
  } else if (!c.sanitizerMayChange || WIFSIGNALED(status)) {
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.status);
  }
  termios after{};
  // The parent's own slave descriptor keeps the terminal alive after the child's death, so its
  // last mode can still be read.
  ASSERT_EQ(tcgetattr(pty.slave(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc), 0);
  // Waits because the reader thread may collect the last bytes only after the child has been
  // reaped.
  EXPECT_TRUE(pty.waitFor("\x1b[?1049l", 2s)) << "the alternate screen was not left";
}

void sendSignal(int sig, pid_t child) { kill(child, sig); }

INSTANTIATE_TEST_SUITE_P(
    Endings, TerminalConsoleEnding,
    testing::Values(
        EndingCase{"Sigterm", [](Pty&, pid_t child) { sendSignal(SIGTERM, child); }, readUntilInterrupted, true,
                   128 + SIGTERM, false},
        EndingCase{"Sighup", [](Pty&, pid_t child) { sendSignal(SIGHUP, child); }, readUntilInterrupted, true,
                   128 + SIGHUP, false},
        EndingCase{"CtrlC", [](Pty& pty, pid_t) { pty.type("\x03"); }, readUntilInterrupted, true, 128 + SIGINT, false},
        EndingCase{"Exit", [](Pty& pty, pid_t) { pty.type("q"); },
                   [](TerminalConsole& console) {
                     console.readKey();
                     // std::exit does not destroy local objects, so the console's destructor does
                     // not run and the terminal has to be restored on the exit path.
                     std::exit(3);
                   },
                   true, 3, false},
        EndingCase{"Terminate", [](Pty& pty, pid_t) { pty.type("q"); },
                   [](TerminalConsole& console) {
                     console.readKey();
                     // Ends in abort, with neither exit handlers nor local destructors; the
                     // terminal must be restored and the process still die of SIGABRT.
                     std::terminate();
                   },
                   false, SIGABRT, true},
        EndingCase{"Crash", [](Pty& pty, pid_t) { pty.type("q"); },
                   [](TerminalConsole& console) {
                     console.readKey();
                     raise(SIGSEGV);
                   },
                   false, SIGSEGV, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace taxes
