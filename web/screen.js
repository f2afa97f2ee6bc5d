// The 80x25 text screen on a canvas of 8x16 cells: the 16 DOS colours, the
// blink bit, and only the cells that changed are drawn again.
import { FONT_8X16 } from './font/cp437-8x16.js';

export const COLS = 80, ROWS = 25, CELL_W = 8, CELL_H = 16;

export const PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
].map((rgb) => [rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff]);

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
    this.blinkVisible = true;
    this.blinkTimer = setInterval(() => this.setBlink(!this.blinkVisible), BLINK_MS);
  }

  // cells: code, attribute, code, attribute ... row by row.
  show(cells) {
    for (let i = 0; i < COLS * ROWS; ++i) {
      const at = i * 2;
      if (this.drawn && cells[at] === this.cells[at] && cells[at + 1] === this.cells[at + 1]) continue;
      this.cells[at] = cells[at];
      this.cells[at + 1] = cells[at + 1];
      this.drawCell(i);
    }
    this.drawn = true;
  }

  // Blinking text shows in one phase and hides in the other.
  setBlink(visible) {
    if (visible === this.blinkVisible) return;
    this.blinkVisible = visible;
    if (!this.drawn) return;
    for (let i = 0; i < COLS * ROWS; ++i) if (this.cells[i * 2 + 1] & 0x80) this.drawCell(i);
  }

  // Holds the blink in one phase, so that a picture of the canvas is repeatable.
  holdBlink(visible) {
    clearInterval(this.blinkTimer);
    this.setBlink(visible);
  }

  drawCell(i) {
    const code = this.cells[i * 2], attr = this.cells[i * 2 + 1];
    const back = PALETTE[(attr >> 4) & 7];
    const fore = (attr & 0x80) && !this.blinkVisible ? back : PALETTE[attr & 15];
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

  // The largest whole multiple of the cell size, in device pixels, that fits.
  fit(width, height) {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(Math.min((width * ratio) / this.canvas.width, (height * ratio) / this.canvas.height)));
    this.canvas.style.width = `${(this.canvas.width * scale) / ratio}px`;
    this.canvas.style.height = `${(this.canvas.height * scale) / ratio}px`;
  }

  stop() {
    clearInterval(this.blinkTimer);
  }
}
