/*
 * Runs the real program in a private tmux server, types keys into its 80 by 25 pane and reads the
 * screen back as text. The constructor prepares a folder with the drive's files; start must come
 * next, since it opens the session that the key, capture and wait methods address. Its script
 * leaves small files in the folder with facts the screen lacks, such as the exit status. Waits
 * poll until a deadline and then return the last content seen, so callers must still check it.
 */
#include "support/tmux_pane.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/shell_run.h"

namespace taxes {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool hasTerminfo(const std::string& type) { return shellOutput("infocmp " + type + " >/dev/null 2>&1 && echo yes") == "yes\n"; }

Pane::Pane() {
  char pattern[] = "/tmp/taxes-pane-XXXXXX";
  if (mkdtemp(pattern) != nullptr) dir_ = pattern;
  fs::create_directories(dir_ / "KVD");
  std::ofstream(dir_ / "KVD" / "TAXDATA.KVD") << "\"Ohio\",\"OH\",\"Y\"\n";
  std::ofstream(dir_ / "ORBIDEX.EXE") << "MZ";
  static int count = 0;
  // Process id and counter give each pane its own server, so parallel test processes do not
  // collide.
  tmux_ = "tmux -L taxes-pane-" + std::to_string(getpid()) + "-" + std::to_string(count++) + " -f /dev/null ";
}

Pane::~Pane() {
  // Ends the session before its folder is removed.
  shellOutput(tmux_ + "kill-server 2>/dev/null");
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

void Pane::start(const std::string& environment, const std::string& redirections) {
  const std::string binary = std::getenv("TAXES_BINARY");
  // The inner shell writes its own process id and then execs env, which execs the program, so pid
  // names the program itself. The last sleep keeps the pane open for reading.
  std::ofstream(dir_ / "run.sh")
      << "trap : INT\n"  // a handler, not SIG_IGN: the program gets Ctrl-C
      << "cd '" << dir_.string() << "'\n"
      << "stty -g > before\n"
      << "sh -c 'echo $$ > pid; exec env " << environment << " \"$0\" --drive C=. " << redirections << "' '" << binary
      << "'\n"
      << "echo $? > status\n"
      << "stty -g > after\n"
      << "echo PROGRAM-ENDED\n"
      << "exec sleep 600\n";
  shellOutput(tmux_ + "new-session -d -s pane -x 80 -y 25 'sh " + (dir_ / "run.sh").string() + "'");
}

std::string Pane::text() { return shellOutput(tmux_ + "capture-pane -p -t pane"); }
std::string Pane::look() { return shellOutput(tmux_ + "capture-pane -p -e -t pane"); }
void Pane::keys(const std::string& names) { shellOutput(tmux_ + "send-keys -t pane " + names); }
void Pane::resize(int cols, int rows) {
  shellOutput(tmux_ + "resize-window -t pane -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

std::string Pane::waitFor(const std::vector<std::string>& texts, std::chrono::seconds limit) {
  return waitUntil([&](const std::string& pane) {
    for (const std::string& t : texts)
      if (pane.find(t) == std::string::npos) return false;
    return true;
  }, limit);
}

std::string Pane::waitFor(const std::string& text) { return waitFor(std::vector<std::string>{text}); }

std::string Pane::waitForSettled(const std::string& text) {
  std::string previous;
  return waitUntil([&](const std::string& pane) {
    // A half-drawn screen differs from the next capture, so two equal ones in a row must hold the
    // text.
    const bool settled = pane == previous && pane.find(text) != std::string::npos;
    previous = pane;
    return settled;
  });
}

std::string Pane::waitUntil(const std::function<bool(const std::string&)>& done, std::chrono::seconds limit,
                            bool withLook) {
  const auto end = std::chrono::steady_clock::now() + limit;
  std::string pane = withLook ? look() : text();
  while (!done(pane) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(20ms);
    pane = withLook ? look() : text();
  }
  return pane;
}

bool Pane::waitForEnd() { return waitFor("PROGRAM-ENDED").find("PROGRAM-ENDED") != std::string::npos; }

pid_t Pane::programPid() {
  // Gives -1 when no pid appears in time; check it before signalling, as kill treats -1 as a
  // broadcast.
  const std::string pid = waitForFile("pid");
  return pid.empty() ? -1 : static_cast<pid_t>(std::stoi(pid));
}

void Pane::record(const std::string& name) {
  shellOutput(tmux_ + "pipe-pane -o -t pane 'cat > \"" + (dir_ / name).string() + "\"'");
}

std::string Pane::capability(const std::string& name) {
  // Asks the running server for its terminal type, so tput answers for the pane, not the outer
  // terminal.
  return shellOutput("tput -T \"$(" + tmux_ + "show-options -gv default-terminal)\" " + name);
}

std::string Pane::file(const std::string& name) { return fileText(dir_ / name); }

std::string Pane::tty() {
  std::string name = shellOutput(tmux_ + "display-message -p -t pane '#{pane_tty}'");
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

std::string Pane::waitForFile(const std::string& name) {
  const auto end = std::chrono::steady_clock::now() + 10s;
  std::string content = file(name);
  // The shell creates a redirected file before filling it, so this waits for content, not
  // existence.
  while (content.empty() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(20ms);
    content = file(name);
  }
  return content;
}

}  // namespace taxes
