/*
 * Runs a key script through the headless program and takes its text output apart for golden
 * comparison. runHeadless returns the whole output; screensOf and eventsOf divide that same text
 * between them, and both rely on blockLines to know where a screen block ends. expectGolden
 * compares a text with its stored file or rewrites that file, while TempDir and StyledDrive build
 * the folders that a run's drive assignments point to.
 */
#include "headless_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "app/headless_run.h"

namespace taxes {
namespace fs = std::filesystem;

std::string runHeadless(std::string_view keys, const HeadlessOptions& options) {
  DriveMap drives;
  for (const std::string& assignment : options.drives) drives.map(assignment);
  std::ostringstream out, err;
  // options.law is dereferenced, so it must not be null.
  const int status = runHeadlessScript(keys, options.attrs, drives, out, err, {}, *options.law);
  // A non-zero status fails the test with the run's error text, but the output is still returned.
  EXPECT_EQ(status, 0) << err.str();
  return out.str();
}

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Number of lines of a screen block following its "screen" line.
std::size_t blockLines(const std::vector<std::string>& lines, std::size_t at) {
  std::size_t n = 25;
  if (at + 26 < lines.size() && lines[at + 26].size() == 160 &&
      lines[at + 26].find_first_not_of("0123456789ABCDEF") == std::string::npos) {
    n = 50;
  }
  return n;
}

}  // namespace

std::vector<std::string> screensOf(const std::string& output) {
  const std::vector<std::string> lines = splitLines(output);
  std::vector<std::string> screens;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "screen") continue;
    const std::size_t n = blockLines(lines, i);
    std::string screen;
    // The second bound lets a block cut off by the end of the output give a shorter screen.
    for (std::size_t k = 1; k <= n && i + k < lines.size(); ++k) screen += lines[i + k] + '\n';
    screens.push_back(screen);
    // With the loop's own ++i this lands on the line after the block: from 0 with n = 25 to 26.
    i += n;
  }
  return screens;
}

std::vector<std::string> eventsOf(const std::string& output) {
  const std::vector<std::string> lines = splitLines(output);
  std::vector<std::string> events;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "screen") {
      i += blockLines(lines, i);
      continue;
    }
    events.push_back(lines[i]);
  }
  return events;
}

std::string goldenKeys(const std::string& run) {
  const fs::path path = fs::path(TAXES_GOLDEN_DIR) / (run + ".keys");
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "missing key script " << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void expectGolden(const std::string& name, const std::string& text) {
  const fs::path golden = fs::path(TAXES_GOLDEN_DIR) / (name + ".txt");
  const char* update = std::getenv("TAXES_UPDATE_GOLDEN");
  // Any other value than "1" still compares.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary) << text;
    return;
  }
  std::ifstream in(golden, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "missing golden file " << golden << " (run with TAXES_UPDATE_GOLDEN=1 to create it)";
    return;
  }
  const std::string expected((std::istreambuf_iterator<char>(in)), {});
  if (expected == text) return;
  fs::create_directories(TAXES_ACTUAL_DIR);
  const fs::path actual = fs::path(TAXES_ACTUAL_DIR) / (name + ".txt");
  std::ofstream(actual, std::ios::binary) << text;
  const auto want = splitLines(expected), got = splitLines(text);
  std::ostringstream diff;
  int shown = 0;
  for (std::size_t i = 0; i < std::max(want.size(), got.size()) && shown < 5; ++i) {
    const std::string w = i < want.size() ? want[i] : "<none>";
    const std::string g = i < got.size() ? got[i] : "<none>";
    if (w == g) continue;
    diff << "line " << i + 1 << "\n  expected: " << w << "\n  actual:   " << g << '\n';
    ++shown;
  }
  ADD_FAILURE() << "screen differs from " << golden << "; actual written to " << actual << '\n' << diff.str();
}

TempDir::TempDir() {
  // The counter separates directories within a process, the process id those of tests running in
  // parallel.
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("taxes-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(std::random_device{}()));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

fs::path TempDir::write(const std::string& relative, std::string_view content) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete when its
  // path is returned.
  std::ofstream(file, std::ios::binary) << content;
  return file;
}

std::string TempDir::drive(char letter, const std::string& relative) const {
  const fs::path dir = relative.empty() ? path_ : path_ / relative;
  fs::create_directories(dir);
  return std::string(1, letter) + "=" + dir.string();
}

StyledDrive::StyledDrive(bool colour, bool shaded) {
  dir.write("KVD/TAXDATA.KVD", std::string("\"Ohio\",\"OH\",\"") + (shaded ? "Y" : "N") + "\"\n");
  if (colour) dir.write("ORBIDEX.EXE", "MZ");
  // options holds the folder's path as text, so a run must finish while this object, which owns
  // the folder, is alive.
  options.drives = {dir.drive('C')};
}

}  // namespace taxes
