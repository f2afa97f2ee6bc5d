// The terminal's keys in the DOS key model: what ncurses' wide-character key
// read returns, turned into the one character or 0 + scan code that the
// program's key reads deliver.
#pragma once

#include <cstddef>
#include <cwchar>
#include <span>

#include "console/console.h"

namespace taxes {

// status is what get_wch returned: OK for a character, KEY_CODE_YES for a
// key code (KEY_F(1), KEY_UP, ...). A key that the DOS keyboard has no
// counterpart for, or a character outside code page 437, maps to nothing.
KeyText mapTerminalKey(int status, wint_t ch);

// A byte sequence that a terminal sends for a key, and the ncurses key code
// it stands for.
struct KeySequence {
  const char* bytes;
  int keyCode;
};

// The usual SS3 and CSI forms of the cursor, editing and function keys
// (xterm in either keypad mode, VT220, rxvt, the Linux console), taught to
// ncurses besides the terminal description, so that a key still decodes
// where the description and the terminal disagree.
std::span<const KeySequence> commonKeySequences();

// A key of the numeric keypad: the bytes it sends in application mode and
// the character it types (the DOS keypad with Num Lock on).
struct KeypadKey {
  const char* bytes;
  char character;
};

// Every keypad key, bound to the key code keypadKeyCode(index) whatever the
// terminal description binds its bytes to.
std::span<const KeypadKey> keypadKeys();
int keypadKeyCode(std::size_t index);

}  // namespace taxes
