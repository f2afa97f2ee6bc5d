// The screen's text for assistive technology: the 25 rows as text, and a
// polite announcement of the rows that changed once the program waits.
import { CP437 } from './cp437.js';
import { COLS, ROWS } from './screen.js';

// Shades, lines and blocks are decoration: read aloud they would drown the
// words.
const silent = (code) => code === 0 || (code >= 0xb0 && code <= 0xdf) || code === 0xfe;

export function screenRows(cells) {
  const rows = [];
  for (let row = 0; row < ROWS; ++row) {
    let text = '';
    for (let col = 0; col < COLS; ++col) {
      const code = cells[(row * COLS + col) * 2];
      text += silent(code) ? ' ' : CP437[code];
    }
    rows.push(text.trimEnd());
  }
  return rows;
}

export class ScreenText {
  constructor(copy, news) {
    this.copy = copy;
    this.news = news;
    this.rows = [];
    this.announced = [];
  }

  show(cells) {
    this.rows = screenRows(cells);
    this.copy.textContent = this.rows.join('\n');
  }

  // What changed since the last announcement, said once.
  announce() {
    const changed = this.rows.filter((row, i) => row !== this.announced[i] && row.trim() !== '');
    this.announced = this.rows;
    if (changed.length) this.news.textContent = changed.map((row) => row.trim()).join('\n');
  }
}
