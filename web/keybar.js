// Keys for touch screens: the DOS keys a soft keyboard lacks, and a key that
// brings up the device's keyboard for digits and letters.
import { cp437Code } from './cp437.js';

export const touchDevice = () => window.matchMedia?.('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;

// type(code) sends a key to the program.
export function bindKeyBar(bar, typing, type) {
  bar.hidden = !touchDevice();
  for (const button of bar.querySelectorAll('button')) {
    // The focus stays where it is: on the typing field, the soft keyboard
    // stays up.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      if (button.id === 'keyboard') {
        typing.focus();
        return;
      }
      type(Number(button.dataset.key));
    });
  }
  // Soft keyboards send text, not key presses: each character typed is a key.
  typing.addEventListener('input', (event) => {
    if (event.inputType === 'deleteContentBackward') type(8);
    else if (event.inputType === 'insertLineBreak') type(13);
    else {
      for (const character of event.data ?? typing.value) {
        const code = cp437Code(character);
        if (code !== undefined) type(code);
      }
    }
    typing.value = '';
  });
}
