// Terminal faults, on the real program in a real pseudo-terminal (a tmux
// pane): signals in the middle of a dialog, a stop and continue, a resize
// below 80x25 and back, a standard input or output that is not a terminal,
// terminals it cannot use, and a terminal without colours.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/shell_run.h"
#include "support/tmux_pane.h"

namespace taxes {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each test starts the program in a tmux pane, waits for a known text before it acts, and then
// judges the result from screen captures or from files kept beside the pane: status for the exit
// code, before and after for the terminal mode. Signals and refused terminals run from tables, one
// pane per row, while stopping, resizing and the colourless terminal have tests of their own.
// Waiting first matters throughout, because a key or signal sent too early would reach a different
// screen from the one under test.
class TerminalFaults : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so the bodies may use TAXES_BINARY
    // without a null check. A missing tmux only skips.
    if (std::getenv("TAXES_BINARY") == nullptr) GTEST_FAIL() << "TAXES_BINARY names the program (ctest sets it)";
    if (shellOutput("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed: the terminal fault tests need it";
  }
};

// ---------------------------------------------------------------------------
// Signals while a dialog waits

struct SignalCase {
  const char* name;
  int signal;
  bool typed;         // Ctrl-C typed on the terminal, else sent with kill
  const char* reach;  // keys that open the dialog
  const char* shown;  // a text the dialog shows
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class TerminalSignals : public TerminalFaults, public testing::WithParamInterface<SignalCase> {};

TEST_P(TerminalSignals, InADialogLeaveTheTerminalInItsOriginalMode) {
  const SignalCase& c = GetParam();
  Pane pane;
  pane.start();
  pane.waitFor("TAXES SUBMENU");
  pane.keys(c.reach);
  const std::string dialog = pane.waitFor(c.shown);
  // Stops here if the dialog never opened, since the signal would then test some other screen and
  // could still pass.
  ASSERT_NE(dialog.find(c.shown), std::string::npos) << dialog;
  const pid_t program = pane.programPid();
  // Must hold before kill: a pid of 0 would signal the test's own process group, and -1 every
  // process the user may signal.
  ASSERT_GT(program, 0);
  if (c.typed) {
    pane.keys("C-c");
  } else {
    ASSERT_EQ(kill(program, c.signal), 0);
  }
  ASSERT_TRUE(pane.waitForEnd()) << "the program did not end:\n" << pane.text();
  // The shell convention for an end by signal: 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP.
  EXPECT_EQ(pane.file("status"), std::to_string(128 + c.signal) + "\n");
  // Without this, two empty files would compare equal and the mode check below would prove
  // nothing.
  ASSERT_FALSE(pane.file("before").empty());
  EXPECT_EQ(pane.file("after"), pane.file("before")) << "stty -g differs after the program";
  EXPECT_EQ(pane.text().find("TAXES SUBMENU"), std::string::npos) << "the program's screen was left behind";
}

// The CTAX amount field waits in a blocking read; the item list polls.
constexpr const char* kAmountField = "C Enter 1 2";
constexpr const char* kAmountShown = "ENTER CORP'S TAXABLE INCOME:";
constexpr const char* kItemList = "E Enter Down Down";
constexpr const char* kItemListShown = "Press <ENTER> to select";

// Three signals times two dialogs, because a signal has to end a blocking read as well as a
// polling loop. SIGINT comes from a typed Ctrl-C and so passes through the terminal; the other two
// go straight to the process.
INSTANTIATE_TEST_SUITE_P(
    Table, TerminalSignals,
    testing::Values(SignalCase{"CtrlCInAnAmountField", SIGINT, true, kAmountField, kAmountShown},
                    SignalCase{"SigtermInAnAmountField", SIGTERM, false, kAmountField, kAmountShown},
                    SignalCase{"SighupInAnAmountField", SIGHUP, false, kAmountField, kAmountShown},
                    SignalCase{"CtrlCInTheItemList", SIGINT, true, kItemList, kItemListShown},
                    SignalCase{"SigtermInTheItemList", SIGTERM, false, kItemList, kItemListShown},
                    SignalCase{"SighupInTheItemList", SIGHUP, false, kItemList, kItemListShown}),
    [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

// A signal that ends a session the user may come back to saves a kept
// return once the terminal is restored, and only a changed one: the estate
// typed in WILL is in the file. SIGQUIT leaves without saving.
struct SavingSignal {
  const char* name;
  int signal;
  bool saves;
};

void PrintTo(const SavingSignal& c, std::ostream* os) { *os << c.name; }

class TerminalSavingSignals : public TerminalFaults, public testing::WithParamInterface<SavingSignal> {};

TEST_P(TerminalSavingSignals, SaveAChangedReturnAfterRestoringTheTerminal) {
  const SavingSignal& c = GetParam();
  Pane changed;
  changed.start("", "--return r.csv");
  changed.waitFor("TAXES SUBMENU");
  changed.keys("W Enter N Enter 1 2 3 4 5 6 Enter");
  const std::string tax = changed.waitFor("FEDERAL ESTATE TAX ON");
  ASSERT_NE(tax.find("FEDERAL ESTATE TAX ON"), std::string::npos) << tax;
  const pid_t program = changed.programPid();
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, c.signal), 0);
  ASSERT_TRUE(changed.waitForEnd()) << changed.text();
  EXPECT_EQ(changed.file("status"), std::to_string(128 + c.signal) + "\n");
  EXPECT_EQ(changed.file("after"), changed.file("before"));
  if (c.saves) {
    EXPECT_TRUE(changed.file("r.csv").ends_with(",123456,0,0\n")) << changed.file("r.csv");
  } else {
    EXPECT_EQ(changed.file("r.csv"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalSavingSignals,
                         testing::Values(SavingSignal{"Sigterm", SIGTERM, true}, SavingSignal{"Sighup", SIGHUP, true},
                                         SavingSignal{"Sigint", SIGINT, true}, SavingSignal{"Sigquit", SIGQUIT, false}),
                         [](const testing::TestParamInfo<SavingSignal>& info) { return std::string(info.param.name); });

TEST_F(TerminalFaults, SignalLeavesAnUnchangedNewReturnUncreated) {
  Pane unchanged;
  unchanged.start("", "--return r.csv");
  unchanged.waitFor("TAXES SUBMENU");
  ASSERT_EQ(kill(unchanged.programPid(), SIGHUP), 0);
  ASSERT_TRUE(unchanged.waitForEnd()) << unchanged.text();
  EXPECT_EQ(unchanged.file("status"), std::to_string(128 + SIGHUP) + "\n");
  EXPECT_EQ(unchanged.file("r.csv"), "");
}

// ---------------------------------------------------------------------------
// The tone of a refused entry, as --bell chooses it

struct BellCase {
  const char* name;
  const char* option;
  bool bell, flash;
};

void PrintTo(const BellCase& c, std::ostream* os) { *os << c.name; }

class TerminalBell : public TerminalFaults, public testing::WithParamInterface<BellCase> {};

TEST_P(TerminalBell, ARefusedAmountSoundsTheToneTheOptionChose) {
  const BellCase& c = GetParam();
  Pane pane;
  pane.start("", std::string("--bell ") + c.option);
  pane.waitFor("TAXES SUBMENU");
  pane.record("sent");
  pane.keys(kAmountField);
  pane.waitFor(kAmountShown);
  // Text that is no number sounds a tone; Esc then closes the dialog, so once
  // the dialog is gone every byte of the tone has reached the pane.
  pane.keys("x Enter Escape");
  const std::string closed = pane.waitUntil([](const std::string& text) { return text.find(kAmountShown) == std::string::npos; });
  ASSERT_EQ(closed.find(kAmountShown), std::string::npos) << closed;
  const std::string sent = pane.file("sent");
  const std::string flash = pane.capability("flash");
  ASSERT_FALSE(flash.empty());
  EXPECT_EQ(sent.find('\a') != std::string::npos, c.bell);
  EXPECT_EQ(sent.find(flash) != std::string::npos, c.flash);
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalBell,
                         testing::Values(BellCase{"Audible", "audible", true, false}, BellCase{"Visual", "visual", false, true},
                                         BellCase{"Off", "off", false, false}),
                         [](const testing::TestParamInfo<BellCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Stopped and continued

bool stopped(pid_t pid) {
  // The stat line reads "pid (name) state ...", and the name may itself hold spaces or brackets,
  // so the search is for the last ')'. In "123 (taxes) T 1" it stands at index 10 and the state at
  // 12. Text without a ')' counts as not stopped.
  const std::string stat = fileText("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
}

TEST_F(TerminalFaults, AContinueAfterAStopRepaintsTheWholeScreen) {
  Pane pane;
  pane.start();
  const std::string before = pane.waitForSettled("Hit <Enter> to input or modify data");
  const pid_t program = pane.programPid();
  ASSERT_GT(program, 0);
  // SIGSTOP cannot be caught, so the program gets no chance to prepare its screen; it can only
  // react once it is continued.
  ASSERT_EQ(kill(program, SIGSTOP), 0);
  // kill may return before the stop shows in /proc, so this polls for up to 500 x 10 ms, about 5
  // seconds. Drawing over the screen earlier would race with the program's own output.
  for (int i = 0; i < 500 && !stopped(program); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(stopped(program));
  // Something else draws over the screen while the program cannot.
  std::ofstream(pane.tty()) << "\x1b[2J\x1b[HSCRIBBLED" << std::flush;
  const std::string scribbled = pane.waitFor("SCRIBBLED");
  // Proves the old screen is really gone; otherwise the comparison below could succeed without any
  // repaint.
  ASSERT_EQ(scribbled.find("TAXES SUBMENU"), std::string::npos) << scribbled;
  ASSERT_EQ(kill(program, SIGCONT), 0);
  const std::string after = pane.waitUntil([&](const std::string& shown) { return shown == before; });
  EXPECT_EQ(after, before) << "the screen was not repainted";
  // The program still takes keys.
  pane.keys("Down");
  EXPECT_NE(pane.waitFor("Press <Enter> to see detailed output").find("Press <Enter> to see detailed output"),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// Resizing

TEST_F(TerminalFaults, ResizingBelow80x25ShowsTheNoticeAndBackRepresentsTheScreen) {
  Pane pane;
  pane.start();
  pane.waitFor("TAXES SUBMENU");
  pane.keys("E Enter Down Down Down");
  pane.waitFor(kItemListShown);
  // The screen as it stands, colours included, once it has settled.
  std::string before;
  // The look is settled when two captures in a row are equal and show the list. Each call stores
  // its capture in before, so the look that ends the wait is also the reference for the
  // comparisons below.
  pane.waitUntil([&](const std::string& look) {
    const bool settled = look == before;
    before = look;
    return settled && look.find("Press <ENTER> to select") != std::string::npos;
  }, 20s, true);

  pane.resize(60, 20);
  const std::string notice = pane.waitFor(std::vector<std::string>{"80x25", "60x20"});
  EXPECT_NE(notice.find("This program needs a terminal"), std::string::npos) << notice;
  EXPECT_NE(notice.find("This one is 60x20:"), std::string::npos) << notice;
  EXPECT_EQ(notice.find("TAXES SUBMENU"), std::string::npos) << "the screen is not drawn into a small terminal";

  pane.resize(80, 25);
  // Compared with colours included, so a repaint that restores the text but loses the highlighted
  // row still fails.
  const std::string after = pane.waitUntil([&](const std::string& look) { return look == before; }, 20s, true);
  EXPECT_EQ(after, before) << "the screen differs after the resize";

  // The program goes on where it was: Down moves the list on.
  pane.keys("Down");
  EXPECT_NE(pane.waitUntil([&](const std::string& look) { return look != before; }, 20s, true), before);
}

// ---------------------------------------------------------------------------
// No terminal, and terminals the program cannot use

struct RefusalCase {
  const char* name;
  // Shell text such as TERM=dumb; empty keeps the pane's own terminal type.
  const char* environment;
  const char* redirections;
  const char* message;  // shown on the pane, or written to the file err
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class TerminalRefusals : public TerminalFaults, public testing::WithParamInterface<RefusalCase> {};

TEST_P(TerminalRefusals, EndWithAClearMessageAndStatus2) {
  const RefusalCase& c = GetParam();
  Pane pane;
  pane.start(c.environment, c.redirections);
  ASSERT_TRUE(pane.waitForEnd()) << pane.text();
  EXPECT_EQ(pane.file("status"), "2\n");
  // The two sources are joined so that one check serves every row: the message is on the pane
  // unless the row sends standard error to err.
  const std::string shown = pane.text() + pane.file("err");
  EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
  EXPECT_EQ(pane.file("after"), pane.file("before")) << "stty -g differs after the program";
}

// In the control-byte row the shell's printf turns \033 and \007 into real ESC and BEL bytes
// inside TERM. The message must spell them out as \x1B and \x07, since the raw bytes would be
// obeyed by the terminal as a set-title sequence. A dumb terminal is a known type, but its
// description has no cursor addressing, hence the different message.
INSTANTIATE_TEST_SUITE_P(
    Table, TerminalRefusals,
    testing::Values(
        RefusalCase{"StandardInputNotATerminal", "", "< /dev/null", "standard input and output must be a terminal"},
        RefusalCase{"StandardOutputNotATerminal", "", "> out 2> err", "standard input and output must be a terminal"},
        RefusalCase{"UnknownTerminalType", "TERM=no-such-terminal", "", "unknown terminal type \"no-such-terminal\""},
        RefusalCase{"TerminalTypeWithControlBytesShownSafely", "TERM=\"$(printf \"x\\033]0;T\\007\")\"", "",
                    "taxes: unknown terminal type \"x\\x1B]0;T\\x07\""},
        RefusalCase{"TerminalWithoutCursorAddressing", "TERM=dumb", "", "cannot place the cursor"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(TerminalFaults, StandardInputFromAPipeIsRefusedWithStatus2) {
  const std::string binary = std::getenv("TAXES_BINARY");
  // The order of redirections counts: 2>&1 first points standard error at the captured output,
  // then only standard output goes to /dev/null. The status is that of the pipeline's last
  // command, the program.
  const std::string out = shellOutput("echo E | '" + binary + "' 2>&1 >/dev/null; echo status=$?");
  EXPECT_NE(out.find("standard input and output must be a terminal"), std::string::npos) << out;
  EXPECT_NE(out.find("status=2"), std::string::npos) << out;
}

// ---------------------------------------------------------------------------
// A terminal without colours

// Whether a capture with escapes sets any colour other than the default.
bool setsColours(const std::string& look) {
  for (std::size_t at = look.find("\x1b["); at != std::string::npos; at = look.find("\x1b[", at + 2)) {
    // Skips the digits and semicolons to the final byte; only 'm' sets colours or attributes, and
    // other sequences are passed over.
    const std::size_t end = look.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || look[end] != 'm') continue;
    std::istringstream params(look.substr(at + 2, end - at - 2));
    for (std::string p; std::getline(params, p, ';');) {
      // An empty parameter means 0, a reset. For "1;37;44" the loop passes 1 and returns true at
      // 37, while "0;39;49" gives false because 39 and 49 select the default colours.
      const int n = p.empty() ? 0 : std::stoi(p);
      if ((n >= 30 && n <= 38) || (n >= 40 && n <= 48) || (n >= 90 && n <= 97) || (n >= 100 && n <= 107)) return true;
    }
  }
  return false;
}

TEST_F(TerminalFaults, ATerminalWithoutColoursShowsEveryText) {
  if (!hasTerminfo("vt100")) GTEST_SKIP() << "no terminfo entry for vt100";
  // The same screens on the pane's own colour terminal and on a vt100.
  struct Run {
    std::vector<std::string> screens;
    bool coloured = false;
  };
  const auto screens = [](const std::string& environment) {
    Pane pane;
    pane.start(environment);
    Run run;
    std::vector<std::string>& shown = run.screens;
    // One step at a time: the item list drops keys typed while it draws.
    const std::pair<const char*, const char*> steps[] = {
        {"", "Hit <Enter> to input or modify data"},
        {"F1", "<CONTINUE WHEN READY>"},
        {"x", "F1-HELP"},
        {"E Enter", kItemListShown},
        {"PgDn", "\u25baSingle"},
        {"Enter", "FILING STATUS SELECTED:"},
        {"x", "F3-COMPUTE TAX"},
        {"Escape", "F1-HELP"},
        {"C Enter", kAmountShown},
        {"2 5 0 0 0 0 Enter", "personal"},
        {"N Enter", "INCOME TAX IS:"},
        {"x", "Hit <Enter> key to do quick corporate"},
        {"W Enter", "Do you want to do estate tax"},
        {"Y Enter", "community property state."},
    };
    // The first step has no keys and only waits for the opening screen. Later steps rely on the
    // screen the one before left, so their order is fixed.
    for (const auto& [keys, marker] : steps) {
      if (*keys != '\0') pane.keys(keys);
      shown.push_back(pane.waitForSettled(marker));
      EXPECT_NE(shown.back().find(marker), std::string::npos) << environment << ": after " << keys << "\n" << shown.back();
      // One coloured screen is enough to mark the whole run. The stored screens come from a
      // separate capture, which is what lets the two runs be compared for text alone.
      run.coloured = run.coloured || setsColours(pane.look());
    }
    return run;
  };
  const Run colour = screens("");
  const Run plain = screens("TERM=vt100");
  // Also a check on setsColours itself: if it never found a colour, the vt100 expectation below
  // would pass for the wrong reason.
  EXPECT_TRUE(colour.coloured) << "the pane's own terminal shows the colours";
  EXPECT_FALSE(plain.coloured) << "the vt100 is sent no colours";
  // Fatal, because the loop below indexes both lists by the length of one.
  ASSERT_EQ(plain.screens.size(), colour.screens.size());
  for (std::size_t i = 0; i < colour.screens.size(); ++i)
    EXPECT_EQ(plain.screens[i], colour.screens[i]) << "screen " << i + 1;
}

}  // namespace
}  // namespace taxes
