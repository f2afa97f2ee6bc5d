// The 80x25 text screen on a canvas of 8x16 cells: the 16 DOS colours, the
// blink bit, and only the cells that changed are drawn again.
import { FONT_8X16 } from './font/cp437-8x16.js';

export const COLS = 80, ROWS = 25, CELL_W = 8, CELL_H = 16;

export const PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
].map((rgb) => [rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff]);
// The screen a program left: every colour at a third of its brightness.
const DIMMED = PALETTE.map((colour) => colour.map((level) => Math.round(level / 3)));

// The attribute blink: each phase lasts 32 frames of the 70 Hz text mode.
const BLINK_MS = 457;

export class TextScreen {
  constructor(canvas) {
    this.canvas = canvas;
    canvas.width = COLS * CELL_W;
    canvas.height = ROWS * CELL_H;
    this.context = canvas.getContext('2d');
    this.cell = this.context.createImageData(CELL_W, CELL_H);
    this.cells = new Uint8Array(COLS * ROWS * 2);
    this.drawn = false;
    this.palette = PALETTE;
    this.blinkVisible = true;
    this.blinkTimer = setInterval(() => this.setBlink(!this.blinkVisible), BLINK_MS);
  }

  // cells: code, attribute, code, attribute ... row by row.
  show(cells) {
    if (this.palette !== PALETTE) {
      this.palette = PALETTE;
      this.drawn = false;
    }
    for (let i = 0; i < COLS * ROWS; ++i) {
      const at = i * 2;
      if (this.drawn && cells[at] === this.cells[at] && cells[at + 1] === this.cells[at + 1]) continue;
      this.cells[at] = cells[at];
      this.cells[at + 1] = cells[at + 1];
      this.drawCell(i);
    }
    this.drawn = true;
  }

  // The last screen of a run that has ended, drawn dim so that it does not
  // look live; the next show draws in full colour again.
  dim() {
    this.palette = DIMMED;
    for (let i = 0; i < COLS * ROWS; ++i) this.drawCell(i);
  }

  // Blinking text shows in one phase and hides in the other.
  setBlink(visible) {
    if (visible === this.blinkVisible) return;
    this.blinkVisible = visible;
    if (!this.drawn) return;
    for (let i = 0; i < COLS * ROWS; ++i) if (this.cells[i * 2 + 1] & 0x80) this.drawCell(i);
  }

  drawCell(i) {
    const code = this.cells[i * 2], attr = this.cells[i * 2 + 1];
    const back = this.palette[(attr >> 4) & 7];
    const fore = (attr & 0x80) && !this.blinkVisible ? back : this.palette[attr & 15];
    const pixels = this.cell.data;
    for (let y = 0; y < CELL_H; ++y) {
      const bits = FONT_8X16[code * CELL_H + y];
      for (let x = 0; x < CELL_W; ++x) {
        const colour = bits & (0x80 >> x) ? fore : back;
        const p = (y * CELL_W + x) * 4;
        pixels[p] = colour[0];
        pixels[p + 1] = colour[1];
        pixels[p + 2] = colour[2];
        pixels[p + 3] = 255;
      }
    }
    this.context.putImageData(this.cell, (i % COLS) * CELL_W, Math.floor(i / COLS) * CELL_H);
  }

  // The whole screen in width x height CSS pixels: a whole multiple of its
  // size in device pixels (crisp) when that fills at least three quarters
  // of the room, otherwise scaled smoothly to the room (pixelated scaling by
  // a fraction would drop rows of the glyphs).
  fit(width, height) {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.max(0, Math.min((width * ratio) / this.canvas.width, (height * ratio) / this.canvas.height));
    const whole = Math.floor(room);
    const crisp = whole >= 1 && whole >= room * 0.75;
    const scale = crisp ? whole : room;
    this.canvas.classList.toggle('smooth', !crisp);
    this.canvas.style.width = `${(this.canvas.width * scale) / ratio}px`;
    this.canvas.style.height = `${(this.canvas.height * scale) / ratio}px`;
  }
}
