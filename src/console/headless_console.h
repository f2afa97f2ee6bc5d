// The program on the in-memory screen: keys come from a script, tones and
// delays are reported on an output stream instead of sounded or waited for.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace taxes {

// One step of a key script: a key to type, or a screen dump.
struct ScriptStep {
  bool dumpScreen = false;
  KeyText key;
};

class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a key script: characters typed as they are (UTF-8 mapped to code
// page 437), line ends ignored, <Name> naming a key. Throws KeyScriptError.
std::vector<ScriptStep> parseKeyScript(std::string_view script);

class HeadlessConsole : public Console {
 public:
  HeadlessConsole(std::vector<ScriptStep> script, std::ostream& out, bool attrs)
      : script_(std::move(script)), out_(out), attrs_(attrs) {}

  KeyText pollKey() override { return nextKey(); }
  char readKey() override;
  void tone(int hz, int ticks) override;
  void delay(int seconds) override;

  // Writes "screen", the 25 text rows and, with attrs, the attribute rows.
  void dumpScreen();

 private:
  KeyText nextKey();

  std::vector<ScriptStep> script_;
  std::size_t next_ = 0;
  std::ostream& out_;
  bool attrs_;
};

// The screen as the dump shows it: 25 rows of 80 glyphs as UTF-8, and with
// attrs 25 rows of 160 upper-case hexadecimal digits.
std::string screenDump(const Screen& screen, bool attrs);

}  // namespace taxes
