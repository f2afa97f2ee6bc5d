// Browser keys in the DOS key model: a character code, or 256 + the scan
// code of an extended key.
import { cp437Code } from './cp437.js';

const EXTENDED = {
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80, PageDown: 81,
  Insert: 82, Delete: 83,
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F7: 65, F8: 66, F9: 67, F10: 68,
};
// Tab and F6 move the focus between the screen and the page's controls, as
// on any page: the program has no use for them.
const CONTROL = { Enter: 13, Escape: 27, Backspace: 8 };

// A character typed with AltGr (Ctrl+Alt on some systems), such as @ on a
// German layout, is a character, not a shortcut.
const altGraph = (event) => event.getModifierState?.('AltGraph') || (event.ctrlKey && event.altKey);

// The key's code, or undefined for a key the program does not know (it is
// left to the browser).
export function dosKey(event) {
  const character = [...event.key].length === 1;
  if (event.metaKey) return undefined;
  if ((event.ctrlKey || event.altKey) && !(character && altGraph(event))) return undefined;
  if (event.key in EXTENDED) return 256 + EXTENDED[event.key];
  if (event.key in CONTROL) return CONTROL[event.key];
  if (character) return cp437Code(event.key);
  return undefined;
}
