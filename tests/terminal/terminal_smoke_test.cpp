// The real program in a real terminal: tmux runs taxes in an 80x25 pane,
// types keys and reads the pane back; SIGTERM must leave the terminal's
// mode exactly as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/shell_run.h"

namespace taxes {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Polls until check(value()) holds or the limit passes; returns the last value.
template <typename Value, typename Check>
std::string waitUntil(Value value, Check check, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  std::string last = value();
  while (!check(last) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(20ms);
    last = value();
  }
  return last;
}

// The child of the pane's shell that runs the program, from /proc.
pid_t programPid(pid_t shell) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string stat = fileText(entry.path() / "stat");
    const std::size_t name = stat.find(" (taxes) ");
    if (name == std::string::npos) continue;
    std::istringstream fields(stat.substr(name + 9));
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    if (parent == shell) return static_cast<pid_t>(std::stoi(stat));
  }
  return -1;
}

class TerminalSmoke : public testing::Test {
 protected:
  void SetUp() override {
    const char* binary = std::getenv("TAXES_BINARY");
    ASSERT_NE(binary, nullptr) << "TAXES_BINARY names the program (ctest sets it)";
    ASSERT_FALSE(shellOutput("command -v tmux").empty()) << "tmux is needed";
    char pattern[] = "/tmp/taxes-smoke-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    tmux_ = "tmux -L taxes-smoke-" + std::to_string(getpid()) + " -f /dev/null ";
    // The pane's shell records the terminal's mode before and after the
    // program, and its exit status ($ escaped from the shell that runs tmux).
    const std::string script = "cd " + dir_.string() + " && stty -g > before; '" + binary +
                               "'; echo \\$? > status; stty -g > after; sleep 60";
    shellOutput(tmux_ + "new-session -d -s smoke -x 80 -y 25 \"" + script + "\"");
  }
  void TearDown() override {
    shellOutput(tmux_ + "kill-server 2>/dev/null");
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  std::string pane() { return shellOutput(tmux_ + "capture-pane -p -t smoke"); }
  std::string waitForPane(const std::string& text) {
    return waitUntil([this] { return pane(); }, [&](const std::string& s) { return s.find(text) != std::string::npos; });
  }
  void sendKeys(const std::string& keys) { shellOutput(tmux_ + "send-keys -t smoke " + keys); }

  fs::path dir_;
  std::string tmux_;
};

TEST_F(TerminalSmoke, DrawsTheMenuTakesKeysAndRestoresTheTerminalOnSigterm) {
  // The first screen comes in several writes: wait for the whole of it.
  std::string screen = waitUntil([this] { return pane(); }, [](const std::string& s) {
    for (const char* part : {"TAXES SUBMENU", "\u2554\u2550\u2550", "Hit <Enter> to input or modify data"})
      if (s.find(part) == std::string::npos) return false;
    return true;
  });
  ASSERT_NE(screen.find("TAXES SUBMENU:  (Calculation of 1993 Individual & Corporate"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u2554\u2550\u2550"), std::string::npos) << "box characters as Unicode\n" << screen;
  EXPECT_NE(screen.find("Hit <Enter> to input or modify data"), std::string::npos) << screen;

  sendKeys("Down");
  screen = waitForPane("Press <Enter> to see detailed output");
  EXPECT_NE(screen.find("Press <Enter> to see detailed output"), std::string::npos) << "Down moved the bar\n" << screen;

  const std::string shell = shellOutput(tmux_ + "display -p -t smoke '#{pane_pid}'");
  const pid_t program = programPid(static_cast<pid_t>(std::stoi(shell)));
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, SIGTERM), 0);
  waitUntil([this] { return fileText(dir_ / "after"); },
            [](const std::string& s) { return !s.empty(); });
  EXPECT_EQ(fileText(dir_ / "status"), std::to_string(128 + SIGTERM) + "\n");
  EXPECT_FALSE(fileText(dir_ / "before").empty());
  EXPECT_EQ(fileText(dir_ / "after"), fileText(dir_ / "before")) << "stty -g differs after the program";
  EXPECT_EQ(pane().find("TAXES SUBMENU"), std::string::npos) << "the program's screen was left behind";
}

}  // namespace
}  // namespace taxes
