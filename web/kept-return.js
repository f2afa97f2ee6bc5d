// The return kept in the browser: the bytes of the CSV file the program
// writes for --return, as a string of one character per byte.
const KEY = 'taxes.return';

export function keptReturn() {
  try {
    const text = localStorage.getItem(KEY);
    return text === null ? null : Uint8Array.from(text, (character) => character.charCodeAt(0));
  } catch {
    return null;
  }
}

// False when the browser keeps nothing (storage off or full).
export function keepReturn(bytes) {
  try {
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    localStorage.setItem(KEY, text);
    return true;
  } catch {
    return false;
  }
}

export function forgetReturn() {
  try {
    localStorage.removeItem(KEY);
  } catch {
    // nothing was kept
  }
}
