// The test's own picture of a headless screen dump (taxes --keys --attrs):
// the glyphs of the font file the page uses, drawn in the 16 DOS colours by
// code written here, so that a fault in the page's drawing shows.
import { FONT_8X16 } from '../font/cp437-8x16.js';
import { CP437 } from '../cp437.js';

export const WIDTH = 640, HEIGHT = 400;

const COLOURS = ['000000', '0000AA', '00AA00', '00AAAA', 'AA0000', 'AA00AA', 'AA5500', 'AAAAAA',
  '555555', '5555FF', '55FF55', '55FFFF', 'FF5555', 'FF55FF', 'FFFF55', 'FFFFFF']
  .map((hex) => [0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16)));

// The dump's glyphs back to codes; a blank is 32 (code 0 draws the same).
const codeOf = new Map(CP437.map((glyph, code) => [glyph, code]));

// The 25 text rows and 25 attribute rows after a "screen" line.
export function parseDump(lines) {
  const rows = lines.slice(0, 25).map((row) => [...row].map((glyph) => codeOf.get(glyph)));
  const attrs = lines.slice(25, 50).map((row) => Array.from({ length: 80 }, (_, col) => parseInt(row.slice(col * 2, col * 2 + 2), 16)));
  return { rows, attrs };
}

// Every screen of a transcript, in order.
export function transcriptScreens(transcript) {
  const lines = transcript.split('\n');
  const screens = [];
  lines.forEach((line, i) => {
    if (line === 'screen') screens.push(parseDump(lines.slice(i + 1, i + 51)));
  });
  return screens;
}

// The colours of a screen the program left: a third of their brightness.
const DIM = COLOURS.map((colour) => colour.map((level) => Math.round(level / 3)));

// RGBA pixels of the screen, blinking text shown or hidden, dimmed or not.
export function renderScreen({ rows, attrs }, blinkShown, dimmed = false) {
  const palette = dimmed ? DIM : COLOURS;
  const rgba = new Uint8Array(WIDTH * HEIGHT * 4);
  for (let row = 0; row < 25; ++row) {
    for (let col = 0; col < 80; ++col) {
      const code = rows[row][col], attr = attrs[row][col];
      const back = palette[(attr >> 4) & 7];
      const fore = attr & 0x80 && !blinkShown ? back : palette[attr & 15];
      for (let y = 0; y < 16; ++y) {
        const bits = FONT_8X16[code * 16 + y];
        for (let x = 0; x < 8; ++x) {
          const colour = bits & (0x80 >> x) ? fore : back;
          const at = ((row * 16 + y) * WIDTH + col * 8 + x) * 4;
          rgba.set(colour, at);
          rgba[at + 3] = 255;
        }
      }
    }
  }
  return rgba;
}

// Which phase of the blink a picture shows ('shown', 'hidden'; 'either'
// when nothing blinks), or null when it is neither picture of the screen.
export function blinkPhase(screen, rgba) {
  const same = (expected) => expected.length === rgba.length && expected.every((value, i) => value === rgba[i]);
  const shown = same(renderScreen(screen, true)), hidden = same(renderScreen(screen, false));
  if (shown && hidden) return 'either';
  return shown ? 'shown' : hidden ? 'hidden' : null;
}

// How many pixels differ from the picture in the phase closest to it.
export function differingPixels(screen, rgba, dimmed = false) {
  let best = Infinity;
  for (const phase of [true, false]) {
    const expected = renderScreen(screen, phase, dimmed);
    let differing = 0;
    for (let i = 0; i < expected.length; i += 4) {
      if (expected[i] !== rgba[i] || expected[i + 1] !== rgba[i + 1] || expected[i + 2] !== rgba[i + 2]) ++differing;
    }
    best = Math.min(best, differing);
  }
  return best;
}
