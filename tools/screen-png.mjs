#!/usr/bin/env node
// Draws a headless screen dump (`taxes --keys FILE --attrs`) as the web page
// draws the screen: its 8x16 font and its 16 DOS colours, blinking text in
// its shown phase. The picture is a PNG of 640x400 pixels, one palette entry
// a colour, so that the same dump always gives the same bytes.
//   screen-png.mjs DUMP OUT.png    the dump's last screen ('-': standard input)
//   screen-png.mjs --same A.png B.png   exit 1 unless the two show the same pixels
import { readFileSync, writeFileSync } from 'node:fs';
import { deflateSync, inflateSync } from 'node:zlib';
import { cp437Code } from '../web/cp437.js';
import { FONT_8X16 } from '../web/font/cp437-8x16.js';
import { COLS, ROWS, CELL_W, CELL_H, PALETTE } from '../web/screen.js';

const WIDTH = COLS * CELL_W, HEIGHT = ROWS * CELL_H;

// The codes and attributes of the last screen of a dump.
function lastScreen(dump) {
  const lines = dump.split('\n');
  const start = lines.lastIndexOf('screen');
  if (start < 0) throw new Error('the dump holds no screen');
  const text = lines.slice(start + 1, start + 1 + ROWS);
  const attrs = lines.slice(start + 1 + ROWS, start + 1 + 2 * ROWS);
  if (attrs.length !== ROWS || !attrs.every((row) => /^[0-9A-F]{160}$/.test(row)))
    throw new Error('the screen has no attribute rows: dump it with --attrs');
  const cells = new Uint8Array(COLS * ROWS * 2);
  text.forEach((row, y) => {
    const glyphs = Array.from(row);
    if (glyphs.length !== COLS) throw new Error(`row ${y + 1} of the screen is not ${COLS} characters`);
    glyphs.forEach((glyph, x) => {
      const code = glyph === ' ' ? 32 : cp437Code(glyph);
      if (code === undefined) throw new Error(`row ${y + 1} holds ${glyph}, which code page 437 lacks`);
      cells[(y * COLS + x) * 2] = code;
      cells[(y * COLS + x) * 2 + 1] = parseInt(attrs[y].slice(x * 2, x * 2 + 2), 16);
    });
  });
  return cells;
}

// One palette index a pixel, each row after its filter byte (0: none).
function pixels(cells) {
  const rows = Buffer.alloc(HEIGHT * (WIDTH + 1));
  for (let i = 0; i < COLS * ROWS; ++i) {
    const code = cells[i * 2], attr = cells[i * 2 + 1];
    const fore = attr & 15, back = (attr >> 4) & 7;
    const left = (i % COLS) * CELL_W, top = Math.floor(i / COLS) * CELL_H;
    for (let y = 0; y < CELL_H; ++y) {
      const bits = FONT_8X16[code * CELL_H + y];
      for (let x = 0; x < CELL_W; ++x) rows[(top + y) * (WIDTH + 1) + 1 + left + x] = bits & (0x80 >> x) ? fore : back;
    }
  }
  return rows;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4), crc = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

function png(cells) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(WIDTH, 0);
  header.writeUInt32BE(HEIGHT, 4);
  header[8] = 8;  // bits a palette index
  header[9] = 3;  // palette colour
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('PLTE', Buffer.from(PALETTE.flat())),
    chunk('IDAT', deflateSync(pixels(cells), { level: 9 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// What a picture shows: its header, palette and inflated pixel rows, whatever
// the compressor made of them.
function shown(file) {
  const bytes = readFileSync(file);
  const parts = { IHDR: [], PLTE: [], IDAT: [] };
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    if (type in parts) parts[type].push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  return Buffer.concat([...parts.IHDR, ...parts.PLTE, inflateSync(Buffer.concat(parts.IDAT))]);
}

const [first, second, third] = process.argv.slice(2);
if (first === '--same') {
  if (!shown(second).equals(shown(third))) {
    console.error(`${second} and ${third} show different pictures`);
    process.exit(1);
  }
} else if (first && second) {
  writeFileSync(second, png(lastScreen(readFileSync(first === '-' ? 0 : first, 'utf8'))));
} else {
  console.error('usage: screen-png.mjs DUMP OUT.png | screen-png.mjs --same A.png B.png');
  process.exit(2);
}
