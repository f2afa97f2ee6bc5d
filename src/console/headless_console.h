// The program on the in-memory screen: keys come from a script, tones and
// delays are reported on an output stream instead of sounded or waited for.
#pragma once

#include <cstddef>
#include <cstdint>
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

// The steps of a key script, two bytes each: a script of millions of keys
// stays small.
class KeyScript {
 public:
  KeyScript() = default;
  // Not explicit: wherever a script is taken, a list of its steps will do.
  KeyScript(const std::vector<ScriptStep>& steps);

  void push(const ScriptStep& step);
  std::size_t size() const { return steps_.size(); }
  ScriptStep operator[](std::size_t index) const;

 private:
  std::vector<std::uint16_t> steps_;
};

// The longest key script read: a script that never ends (a device, an
// endless pipe) is refused at this length instead of filling the memory.
constexpr std::size_t kMaxKeyScriptBytes = std::size_t{16} << 20;

// Reads a key script piece by piece and checks it as it goes: characters
// typed as they are (UTF-8 mapped to code page 437), line ends ignored,
// <Name> naming a key. Every error throws KeyScriptError naming its offset
// as soon as the bytes that show it have been fed.
class KeyScriptParser {
 public:
  void feed(std::string_view bytes);
  // The script once its last byte has been fed.
  KeyScript finish();

 private:
  void feedByte(char byte);
  void endName();
  void endCharacter();

  KeyScript script_;
  std::size_t offset_ = 0;       // of the byte being fed
  std::size_t start_ = 0;        // of the name or character being read
  bool inName_ = false;
  std::string pending_;          // a name (cut to what a message shows) or a character's bytes
  std::size_t nameLength_ = 0;
};

// A whole key script given as text. Throws KeyScriptError.
std::vector<ScriptStep> parseKeyScript(std::string_view script);

class HeadlessConsole : public Console {
 public:
  HeadlessConsole(KeyScript script, std::ostream& out, bool attrs)
      : script_(std::move(script)), out_(out), attrs_(attrs) {}

  KeyText pollKey() override { return nextKey(); }
  char readKey() override;
  void tone(int hz, int ticks) override;
  void delay(int seconds) override;

  // Writes "screen", the 25 text rows and, with attrs, the attribute rows.
  void dumpScreen();

 private:
  KeyText nextKey();

  KeyScript script_;
  std::size_t next_ = 0;
  std::ostream& out_;
  bool attrs_;
};

// The screen as the dump shows it: 25 rows of 80 glyphs as UTF-8, and with
// attrs 25 rows of 160 upper-case hexadecimal digits.
std::string screenDump(const Screen& screen, bool attrs);

}  // namespace taxes
