#include "terminal/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS
#include <curses.h>

#include <algorithm>
#include <array>
#include <utility>

#include "text/cp437.h"

namespace taxes {
namespace {

// Scan codes of the DOS extended keys with no name in scan::.
constexpr int kShiftTab = 15;
constexpr int kShiftF1 = 84;

// The key codes the keypad's keys are bound to: far above the codes ncurses
// gives the terminal description's own extended keys (KEY_MAX + a few
// hundred at most).
constexpr int kKeypadCodes = KEY_MAX + 0x1000;

// ncurses key codes and the DOS scan codes they stand for. KEY_FIND and
// KEY_SELECT are what VT220-style keyboards label Home and End.
constexpr std::array<std::pair<int, int>, 14> kKeyCodes{{
    {KEY_HOME, scan::Home}, {KEY_FIND, scan::Home},   {KEY_UP, scan::Up},     {KEY_PPAGE, scan::PgUp},
    {KEY_LEFT, scan::Left}, {KEY_RIGHT, scan::Right}, {KEY_END, scan::End},   {KEY_SELECT, scan::End},
    {KEY_LL, scan::End},    {KEY_DOWN, scan::Down},   {KEY_NPAGE, scan::PgDn}, {KEY_IC, scan::Ins},
    {KEY_DC, scan::Del},    {KEY_BTAB, kShiftTab},
}};

// The keypad's corner and centre keys as a terminal description may name
// them, typed as the keypad's other keys are (see kKeypad).
constexpr std::array<std::pair<int, char>, 5> kKeypadCorners{{
    {KEY_A1, '7'}, {KEY_A3, '9'}, {KEY_B2, '5'}, {KEY_C1, '1'}, {KEY_C3, '3'},
}};

KeyText mapKeyCode(wint_t code) {
  const std::span<const KeypadKey> keypad = keypadKeys();
  if (code >= static_cast<wint_t>(kKeypadCodes) && code < static_cast<wint_t>(kKeypadCodes) + keypad.size())
    return KeyText(1, keypad[code - static_cast<wint_t>(kKeypadCodes)].character);
  for (const auto& [keyCode, character] : kKeypadCorners)
    if (static_cast<wint_t>(keyCode) == code) return KeyText(1, character);
  if (code == KEY_ENTER) return KeyText(1, '\r');
  if (code == KEY_BACKSPACE) return KeyText(1, '\b');
  // F1-F10, and F13-F22, which terminals send for Shift+F1-F10.
  if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(10))) {
    return extendedKey(scan::F1 + static_cast<int>(code - KEY_F(1)));
  }
  if (code >= static_cast<wint_t>(KEY_F(13)) && code <= static_cast<wint_t>(KEY_F(22))) {
    return extendedKey(kShiftF1 + static_cast<int>(code - KEY_F(13)));
  }
  const auto* it = std::find_if(kKeyCodes.begin(), kKeyCodes.end(),
                                [code](const auto& entry) { return static_cast<wint_t>(entry.first) == code; });
  if (it == kKeyCodes.end()) return {};
  return extendedKey(it->second);
}

KeyText mapCharacter(wint_t ch) {
  switch (ch) {
    case L'\r':
    case L'\n':
      return KeyText(1, '\r');
    case 127:  // DEL, what most terminals send for Backspace
    case L'\b':
      return KeyText(1, '\b');
    case 0:  // Ctrl-Space: not a character on the DOS keyboard
      return {};
    default:
      break;
  }
  if (ch < 32) return KeyText(1, static_cast<char>(ch));
  const auto code = unicodeToCp437(static_cast<char32_t>(ch));
  if (!code) return {};
  return KeyText(1, static_cast<char>(*code));
}

}  // namespace

constexpr KeySequence kCommonSequences[] = {
    {"\x1b[A", KEY_UP},     {"\x1b[B", KEY_DOWN},   {"\x1b[C", KEY_RIGHT},  {"\x1b[D", KEY_LEFT},
    {"\x1bOA", KEY_UP},     {"\x1bOB", KEY_DOWN},   {"\x1bOC", KEY_RIGHT},  {"\x1bOD", KEY_LEFT},
    {"\x1b[H", KEY_HOME},   {"\x1b[F", KEY_END},    {"\x1bOH", KEY_HOME},   {"\x1bOF", KEY_END},
    {"\x1b[1~", KEY_HOME},  {"\x1b[4~", KEY_END},   {"\x1b[7~", KEY_HOME},  {"\x1b[8~", KEY_END},
    {"\x1b[2~", KEY_IC},    {"\x1b[3~", KEY_DC},    {"\x1b[5~", KEY_PPAGE}, {"\x1b[6~", KEY_NPAGE},
    {"\x1bOP", KEY_F(1)},   {"\x1bOQ", KEY_F(2)},   {"\x1bOR", KEY_F(3)},   {"\x1bOS", KEY_F(4)},
    {"\x1b[11~", KEY_F(1)}, {"\x1b[12~", KEY_F(2)}, {"\x1b[13~", KEY_F(3)}, {"\x1b[14~", KEY_F(4)},
    {"\x1b[[A", KEY_F(1)},  {"\x1b[[B", KEY_F(2)},  {"\x1b[[C", KEY_F(3)},  {"\x1b[[D", KEY_F(4)},
    {"\x1b[[E", KEY_F(5)},  {"\x1b[15~", KEY_F(5)}, {"\x1b[17~", KEY_F(6)}, {"\x1b[18~", KEY_F(7)},
    {"\x1b[19~", KEY_F(8)}, {"\x1b[20~", KEY_F(9)}, {"\x1b[21~", KEY_F(10)},
};

std::span<const KeySequence> commonKeySequences() { return kCommonSequences; }

// What the keypad sends in application mode, key by key (the same on every
// terminal, which descriptions name after different layouts: vt100 calls
// keypad 1 its upper left key), read as the DOS keypad reads with Num Lock
// on; in the order 0-9, '.', Enter, '+', '-', '*', '/'. A field types the
// characters, and the menu and the lists move on 8 2 9 3 7 1, as they do
// for the digits a terminal in numeric keypad mode sends.
constexpr KeypadKey kKeypad[] = {
    {"\x1bOp", '0'}, {"\x1bOq", '1'}, {"\x1bOr", '2'}, {"\x1bOs", '3'}, {"\x1bOt", '4'}, {"\x1bOu", '5'},
    {"\x1bOv", '6'}, {"\x1bOw", '7'}, {"\x1bOx", '8'}, {"\x1bOy", '9'}, {"\x1bOn", '.'}, {"\x1bOM", '\r'},
    {"\x1bOk", '+'}, {"\x1bOm", '-'}, {"\x1bOj", '*'}, {"\x1bOo", '/'},
};

std::span<const KeypadKey> keypadKeys() { return kKeypad; }

int keypadKeyCode(std::size_t index) { return kKeypadCodes + static_cast<int>(index); }

KeyText mapTerminalKey(int status, wint_t ch) {
  if (status == KEY_CODE_YES) return mapKeyCode(ch);
  if (status == OK) return mapCharacter(ch);
  return {};
}

}  // namespace taxes
