// Browser keys in the DOS key model: a character code, or 256 + the scan
// code of an extended key.
import { cp437Code } from './cp437.js';

const EXTENDED = {
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80, PageDown: 81,
  Insert: 82, Delete: 83,
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
};
const CONTROL = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };

// The key's code, or undefined for a key the program does not know (it is
// left to the browser).
export function dosKey(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return undefined;
  if (event.key in EXTENDED) return 256 + EXTENDED[event.key];
  if (event.key in CONTROL) return CONTROL[event.key];
  if ([...event.key].length === 1) return cp437Code(event.key);
  return undefined;
}
