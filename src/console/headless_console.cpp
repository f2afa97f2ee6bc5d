/*
 * Turns key script text into compact two-byte steps and plays them back as a console whose output
 * is text. Bytes fed to the parser pass through a small state machine that pushes a step at each
 * finished character or name, and finish() hands the script over. The console then walks that
 * script with one index shared by both of its key reads. Screen dumps are steps too, carried out
 * on the way to the next key, so they land on the output stream in order with the tone and delay
 * lines.
 */
#include "console/headless_console.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "text/cp437.h"
#include "text/printable.h"
#include "text/utf8.h"

namespace taxes {
namespace {

struct NamedKey {
  std::string_view name;
  KeyText key;
};

// Names are stored in lower case because endName lowers what it looks up. "lt" is there because a
// bare '<' opens a name. The array size must equal the number of entries: a spare one would have
// an empty name, and "<>" would match it.
const std::array<NamedKey, 26>& namedKeys() {
  static const std::array<NamedKey, 26> keys = {{
      {"enter", "\r"},        {"esc", "\x1B"},       {"backspace", "\b"},   {"tab", "\t"},
      {"space", " "},         {"lt", "<"},           {"up", extendedKey(scan::Up)},
      {"down", extendedKey(scan::Down)},             {"left", extendedKey(scan::Left)},
      {"right", extendedKey(scan::Right)},           {"pgup", extendedKey(scan::PgUp)},
      {"pgdn", extendedKey(scan::PgDn)},             {"home", extendedKey(scan::Home)},
      {"end", extendedKey(scan::End)},               {"ins", extendedKey(scan::Ins)},
      {"del", extendedKey(scan::Del)},               {"f1", extendedKey(59)},
      {"f2", extendedKey(60)},                       {"f3", extendedKey(61)},
      {"f4", extendedKey(62)},                       {"f5", extendedKey(63)},
      {"f6", extendedKey(64)},                       {"f7", extendedKey(65)},
      {"f8", extendedKey(66)},                       {"f9", extendedKey(67)},
      {"f10", extendedKey(68)},
  }};
  return keys;
}

std::string lower(std::string_view text) {
  std::string out(text);
  // Taking the byte as unsigned char matters: tolower is undefined for negative values, which
  // bytes from 0x80 up can be where char is signed.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// How a step is held: a character as its code, an extended key as 0x100 +
// its scan code, and two codes of their own for a dump and for no key.
constexpr std::uint16_t kExtended = 0x100;
// Both codes lie above 0x1FF, the highest an extended key can reach, so they cannot collide with a
// key.
constexpr std::uint16_t kNoKey = 0xFFFE;
constexpr std::uint16_t kDump = 0xFFFF;

// Up, for instance, is 0 and 72 and becomes 0x148, while "A" stays 0x41. Any other two-character
// or longer key throws.
std::uint16_t encode(const ScriptStep& step) {
  if (step.dumpScreen) return kDump;
  const KeyText& key = step.key;
  if (key.empty()) return kNoKey;
  if (key.size() == 1) return static_cast<unsigned char>(key[0]);
  if (key.size() == 2 && key[0] == '\0') return static_cast<std::uint16_t>(kExtended | static_cast<unsigned char>(key[1]));
  throw std::invalid_argument("a key is one character or 0 and a scan code");
}

// The longest name worth quoting in a message; the longest real one is 9.
constexpr std::size_t kNameShown = 40;

}  // namespace

KeyScript::KeyScript(const std::vector<ScriptStep>& steps) {
  steps_.reserve(steps.size());
  for (const ScriptStep& step : steps) push(step);
}

void KeyScript::push(const ScriptStep& step) { steps_.push_back(encode(step)); }

ScriptStep KeyScript::operator[](std::size_t index) const {
  const std::uint16_t code = steps_[index];
  // The two special codes are tested first, since both would also pass the kExtended test below.
  if (code == kDump) return {true, {}};
  if (code == kNoKey) return {};
  if (code >= kExtended) return {false, extendedKey(code - kExtended)};
  return {false, KeyText(1, static_cast<char>(code))};
}

void KeyScriptParser::feed(std::string_view bytes) {
  for (char byte : bytes) {
    feedByte(byte);
    ++offset_;
  }
}

void KeyScriptParser::feedByte(char byte) {
  if (inName_) {
    if (byte == '>') return endName();
    // Only the first 40 bytes are kept, so an endless name costs no memory; nameLength_ counts on,
    // which is how endName knows that the name was cut.
    if (pending_.size() < kNameShown) pending_ += byte;
    ++nameLength_;
    return;
  }
  // Bytes left here mean a multi-byte character is under way, so this byte belongs to it even if
  // it is '<' or a line end.
  if (!pending_.empty()) {
    pending_ += byte;
    return endCharacter();
  }
  if (byte == '\n' || byte == '\r') return;
  start_ = offset_;
  if (byte == '<') {
    inName_ = true;
    nameLength_ = 0;
    return;
  }
  pending_ += byte;
  endCharacter();
}

void KeyScriptParser::endName() {
  inName_ = false;
  const std::string raw = std::move(pending_);
  // A moved-from string has an unspecified value, and the next character must start from an empty
  // one.
  pending_.clear();
  const std::string name = lower(raw);
  const bool cut = nameLength_ > raw.size();
  if (!cut && name == "screen") return script_.push({true, {}});
  const auto& keys = namedKeys();
  const auto* it = std::find_if(keys.begin(), keys.end(), [&](const NamedKey& k) { return k.name == name; });
  if (cut || it == keys.end()) {
    throw KeyScriptError("unknown key name <" + printable(raw) + (cut ? "..." : "") +
                         "> at offset " + std::to_string(start_));
  }
  script_.push({false, it->key});
}

// Takes the character in pending_ once its bytes are all there.
void KeyScriptParser::endCharacter() {
  // Called after each byte: for "é" the first call sees C3 and waits, the second sees C3 A9 and
  // pushes code 0x82.
  const Utf8Char c = decodeUtf8(pending_);
  if (c.status == Utf8Status::Incomplete) return;
  pending_.clear();
  if (c.status == Utf8Status::Invalid) throw KeyScriptError("invalid UTF-8 at offset " + std::to_string(start_));
  const auto code = unicodeToCp437(c.codePoint);
  // Code 0 is refused because readKey returns it for an extended key.
  if (!code || *code == 0) throw KeyScriptError("character at offset " + std::to_string(start_) + " cannot be typed");
  script_.push({false, KeyText(1, static_cast<char>(*code))});
}

// Moves the script out, so call it once, after the last feed. A name or character still open at
// the end is an error at the offset where it began.
KeyScript KeyScriptParser::finish() {
  if (inName_) throw KeyScriptError("unterminated key name at offset " + std::to_string(start_));
  if (!pending_.empty()) throw KeyScriptError("invalid UTF-8 at offset " + std::to_string(start_));
  return std::move(script_);
}

std::vector<ScriptStep> parseKeyScript(std::string_view script) {
  KeyScriptParser parser;
  parser.feed(script);
  const KeyScript parsed = parser.finish();
  std::vector<ScriptStep> steps;
  steps.reserve(parsed.size());
  for (std::size_t i = 0; i < parsed.size(); ++i) steps.push_back(parsed[i]);
  return steps;
}

// Dumps standing before the next key are written first, including those at the script's end,
// before KeysExhausted is thrown.
KeyText HeadlessConsole::nextKey() {
  while (next_ < script_.size() && script_[next_].dumpScreen) {
    dumpScreen();
    ++next_;
  }
  if (next_ == script_.size()) throw KeysExhausted{};
  return script_[next_++].key;
}

char HeadlessConsole::readKey() {
  const KeyText key = nextKey();
  // An extended key gives 0 and its scan code is dropped, the step being used up. An empty key
  // also gives 0, the string's terminator.
  return key.size() == 2 ? '\0' : key[0];
}

void HeadlessConsole::tone(int hz, int ticks) { out_ << "tone " << hz << ' ' << ticks << '\n'; }

void HeadlessConsole::delay(int seconds) { out_ << "delay " << seconds << '\n'; }

void HeadlessConsole::dumpScreen() { out_ << screenDump(screen(), attrs_); }

std::string screenDump(const Screen& screen, bool attrs) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "screen\n";
  // Room for 2000 glyphs of up to three UTF-8 bytes, plus about 4000 for the attribute rows; an
  // estimate only, as the string can still grow.
  out.reserve(attrs ? 10000 : 6000);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) appendUtf8(out, cp437ToUnicode(screen.cell(row, col).ch));
    out += '\n';
  }
  if (!attrs) return out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const std::uint8_t a = screen.cell(row, col).attr;
      // Background and blink come first, then foreground: blinking black on colour 7 is 240,
      // written "F0".
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  return out;
}

}  // namespace taxes
