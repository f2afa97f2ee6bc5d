// Test support: the real program run headless from a key script, and golden
// screen files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "law/law.h"

namespace taxes {

struct HeadlessOptions {
  bool attrs = true;
  const Law* law = &kLawEarly1993;  // --law
  // --drive assignments "X=DIR"; drive C defaults to the working directory.
  std::vector<std::string> drives;
};

// The whole standard output of a headless run with the key script.
std::string runHeadless(std::string_view keys, const HeadlessOptions& options = {});

// The screen dumps ("screen" blocks) of a headless output, in order.
std::vector<std::string> screensOf(const std::string& output);

// Lines of the output that are not part of a screen dump (tone, delay, exit).
std::vector<std::string> eventsOf(const std::string& output);

// The key script of a golden run: tests/app/golden/<run>.keys, named after
// the golden screen it makes (the first one when it makes several).
std::string goldenKeys(const std::string& run);

// Compares text with tests/app/golden/<name>.txt. On a mismatch the actual text is
// written to the build's tests/actual/<name>.txt and the first differing rows
// are printed. TAXES_UPDATE_GOLDEN=1 writes the golden file instead.
void expectGolden(const std::string& name, const std::string& text);

// A temporary directory, removed when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Writes a file (creating folders) and returns its path.
  std::filesystem::path write(const std::string& relative, std::string_view content) const;
  // "X=<path>" for HeadlessOptions::drives.
  std::string drive(char letter, const std::string& relative = "") const;

 private:
  std::filesystem::path path_;
};

// A TAXDATA.KVD in KVD/ and, when colour is wanted, a writable ORBIDEX.EXE:
// the drives of a run in the given style.
struct StyledDrive {
  StyledDrive(bool colour, bool shaded);
  TempDir dir;
  HeadlessOptions options;
};

}  // namespace taxes
