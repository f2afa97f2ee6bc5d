#include "console/headless_console.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "text/cp437.h"

namespace taxes {
namespace {

struct NamedKey {
  std::string_view name;
  KeyText key;
};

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
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Decodes one UTF-8 character at text[i]; returns its length, 0 if invalid.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& cp) {
  const auto c = static_cast<unsigned char>(text[i]);
  std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  cp = length == 1 ? c : c & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  return length;
}

// A script excerpt safe to show in a message: no control codes, bounded.
std::string printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 40)) out += (c >= 32 && c < 127) ? c : '?';
  if (text.size() > 40) out += "...";
  return out;
}

}  // namespace

std::vector<ScriptStep> parseKeyScript(std::string_view script) {
  std::vector<ScriptStep> steps;
  for (std::size_t i = 0; i < script.size();) {
    const char c = script[i];
    if (c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '<') {
      const std::size_t close = script.find('>', i + 1);
      if (close == std::string_view::npos) throw KeyScriptError("unterminated key name at offset " + std::to_string(i));
      const std::string_view raw = script.substr(i + 1, close - i - 1);
      const std::string name = lower(raw);
      i = close + 1;
      if (name == "screen") {
        steps.push_back({true, {}});
        continue;
      }
      const auto& keys = namedKeys();
      auto it = std::find_if(keys.begin(), keys.end(), [&](const NamedKey& k) { return k.name == name; });
      if (it == keys.end()) throw KeyScriptError("unknown key name <" + printable(raw) + ">");
      steps.push_back({false, it->key});
      continue;
    }
    char32_t cp = 0;
    const std::size_t length = decodeUtf8(script, i, cp);
    if (length == 0) throw KeyScriptError("invalid UTF-8 at offset " + std::to_string(i));
    const auto code = unicodeToCp437(cp);
    if (!code || *code == 0) throw KeyScriptError("character at offset " + std::to_string(i) + " cannot be typed");
    steps.push_back({false, KeyText(1, static_cast<char>(*code))});
    i += length;
  }
  return steps;
}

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
  return key.size() == 2 ? '\0' : key[0];
}

void HeadlessConsole::tone(int hz, int ticks) { out_ << "tone " << hz << ' ' << ticks << '\n'; }

void HeadlessConsole::delay(int seconds) { out_ << "delay " << seconds << '\n'; }

void HeadlessConsole::dumpScreen() { out_ << screenDump(screen(), attrs_); }

std::string screenDump(const Screen& screen, bool attrs) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "screen\n";
  out.reserve(attrs ? 10000 : 6000);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) appendUtf8(out, cp437ToUnicode(screen.cell(row, col).ch));
    out += '\n';
  }
  if (!attrs) return out;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const std::uint8_t a = screen.cell(row, col).attr;
      out += kHex[a >> 4];
      out += kHex[a & 15];
    }
    out += '\n';
  }
  return out;
}

}  // namespace taxes
