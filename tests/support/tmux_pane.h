// Test support: the real program in a real pseudo-terminal, a tmux pane of
// its own. Every wait polls the pane for a marker text; nothing sleeps for a
// fixed time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace taxes {

// Whether the terminfo entry exists on this machine.
bool hasTerminfo(const std::string& type);

// A tmux server of its own with one 80x25 pane. The pane's shell records the
// terminal's mode (stty -g) before and after the program, the program's
// process id and its exit status, then prints a marker and waits. The
// program runs in a folder with a colour, shaded environment (a state that
// is not a community property state).
class Pane {
 public:
  Pane();
  ~Pane();
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  // Starts the program with the environment assignments (e.g. TERM=vt100)
  // and shell redirections after its arguments.
  void start(const std::string& environment = "", const std::string& redirections = "");

  std::string text();
  // With the escape sequences of colours and attributes.
  std::string look();
  // Keys by tmux's names (send-keys).
  void keys(const std::string& names);
  void resize(int cols, int rows);

  // Polls until the pane shows all the texts; returns the last capture.
  std::string waitFor(const std::vector<std::string>& texts, std::chrono::seconds limit = std::chrono::seconds(20));
  std::string waitFor(const std::string& text);
  // Polls until the pane shows the text and two captures in a row agree, so
  // that a screen half drawn is not taken.
  std::string waitForSettled(const std::string& text);
  std::string waitUntil(const std::function<bool(const std::string&)>& done,
                        std::chrono::seconds limit = std::chrono::seconds(20), bool withLook = false);
  // Waits for the pane's shell to report the end of the program.
  bool waitForEnd();

  // From now on, every byte the program writes to the pane goes to the file
  // `name` of the pane's folder, escape sequences and all.
  void record(const std::string& name);
  // A terminfo capability of the pane's terminal type, as tput prints it.
  std::string capability(const std::string& name);

  pid_t programPid();
  std::string file(const std::string& name);
  // The pane's terminal device, to write to it from outside the program.
  std::string tty();

 private:
  std::string waitForFile(const std::string& name);

  std::filesystem::path dir_;
  std::string tmux_;
};

}  // namespace taxes
