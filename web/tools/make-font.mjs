// Writes font/cp437-8x16.js, the 256 glyphs of code page 437 as 8x16 bitmaps,
// from Debian's xfonts-terminus-dos (ter-u16b_ibm437.pcf.gz, SIL OFL 1.1),
// which is encoded in code page 437 already. It has no glyph for 0x07 and
// 0x0E; those two are drawn below.
//   node web/tools/make-font.mjs [PCF.GZ] [OUT.JS]
import { readFileSync, writeFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { dirname, join } from 'node:path';

const here = dirname(fileURLToPath(import.meta.url));
const source = process.argv[2] ?? '/usr/share/fonts/X11/misc/ter-u16b_ibm437.pcf.gz';
const target = process.argv[3] ?? join(here, '..', 'font', 'cp437-8x16.js');

const PCF_METRICS = 1 << 2, PCF_BITMAPS = 1 << 3, PCF_BDF_ENCODINGS = 1 << 5, PCF_ACCELERATORS = 1 << 1;
const PCF_COMPRESSED_METRICS = 0x100;

// A reader of one table, in the byte order its format word gives.
function tableReader(data, offset) {
  const format = data.readUInt32LE(offset);
  const big = (format & 4) !== 0;
  let at = offset + 4;
  const take = (n, read) => { const v = read.call(data, at); at += n; return v; };
  return {
    format,
    u8: () => take(1, Buffer.prototype.readUInt8),
    i16: () => take(2, big ? Buffer.prototype.readInt16BE : Buffer.prototype.readInt16LE),
    u16: () => take(2, big ? Buffer.prototype.readUInt16BE : Buffer.prototype.readUInt16LE),
    i32: () => take(4, big ? Buffer.prototype.readInt32BE : Buffer.prototype.readInt32LE),
    get at() { return at; },
  };
}

function readTables(data) {
  if (data.toString('latin1', 0, 4) !== '\x01fcp') throw new Error(`${source}: not a PCF font`);
  const tables = new Map();
  const count = data.readUInt32LE(4);
  for (let i = 0; i < count; ++i) {
    const base = 8 + i * 16;
    tables.set(data.readUInt32LE(base), data.readUInt32LE(base + 12));
  }
  return tables;
}

function readMetrics(data, offset) {
  const r = tableReader(data, offset);
  const compressed = (r.format & PCF_COMPRESSED_METRICS) !== 0;
  const count = compressed ? r.i16() : r.i32();
  const metrics = [];
  for (let i = 0; i < count; ++i) {
    if (compressed) {
      const [left, right, width, ascent, descent] = [r.u8(), r.u8(), r.u8(), r.u8(), r.u8()].map((v) => v - 0x80);
      metrics.push({ left, right, width, ascent, descent });
    } else {
      const [left, right, width, ascent, descent] = [r.i16(), r.i16(), r.i16(), r.i16(), r.i16()];
      r.u16();
      metrics.push({ left, right, width, ascent, descent });
    }
  }
  return metrics;
}

function readAscent(data, offset) {
  const r = tableReader(data, offset);
  for (let i = 0; i < 8; ++i) r.u8();
  return r.i32();
}

function readBitmaps(data, offset) {
  const r = tableReader(data, offset);
  const count = r.i32();
  const offsets = Array.from({ length: count }, () => r.i32());
  for (let i = 0; i < 4; ++i) r.i32();
  return { format: r.format, start: r.at, offsets };
}

function readEncoding(data, offset) {
  const r = tableReader(data, offset);
  const [firstCol, lastCol, firstRow, lastRow] = [r.i16(), r.i16(), r.i16(), r.i16()];
  r.i16();
  if (firstRow !== 0 || lastRow !== 0) throw new Error('expected a single-byte encoding');
  const glyphOf = new Map();
  for (let code = firstCol; code <= lastCol; ++code) {
    const index = r.u16();
    if (index !== 0xffff) glyphOf.set(code, index);
  }
  return glyphOf;
}

// One glyph as 16 row bytes, most significant bit leftmost.
function glyphRows(data, bitmaps, metric, index, fontAscent) {
  const pad = 1 << (bitmaps.format & 3);
  const msbFirst = (bitmaps.format & 8) !== 0;
  const width = metric.right - metric.left;
  const stride = Math.ceil(Math.ceil(width / 8) / pad) * pad;
  const rows = new Uint8Array(16);
  const height = metric.ascent + metric.descent;
  for (let y = 0; y < height; ++y) {
    const line = fontAscent - metric.ascent + y;
    if (line < 0 || line >= 16) continue;
    let bits = 0;
    for (let x = 0; x < width; ++x) {
      const byte = data[bitmaps.start + bitmaps.offsets[index] + y * stride + (x >> 3)];
      const set = msbFirst ? (byte >> (7 - (x & 7))) & 1 : (byte >> (x & 7)) & 1;
      const column = x + metric.left;
      if (set && column >= 0 && column < 8) bits |= 0x80 >> column;
    }
    rows[line] = bits;
  }
  return rows;
}

// The two glyphs the font lacks: the bullet 0x07 and the beamed notes 0x0E.
const drawn = {
  0x07: [0, 0, 0, 0, 0, 0, 0x18, 0x3c, 0x3c, 0x18, 0, 0, 0, 0, 0, 0],
  0x0e: [0, 0, 0x7f, 0x63, 0x7f, 0x63, 0x63, 0x63, 0x63, 0x67, 0xe7, 0xe6, 0xc0, 0, 0, 0],
};

const data = gunzipSync(readFileSync(source));
const tables = readTables(data);
const metrics = readMetrics(data, tables.get(PCF_METRICS));
const bitmaps = readBitmaps(data, tables.get(PCF_BITMAPS));
const glyphOf = readEncoding(data, tables.get(PCF_BDF_ENCODINGS));
const fontAscent = readAscent(data, tables.get(PCF_ACCELERATORS));
const font = new Uint8Array(256 * 16);
const missing = [];
for (let code = 0; code < 256; ++code) {
  if (drawn[code]) {
    font.set(drawn[code], code * 16);
  } else if (glyphOf.has(code)) {
    const index = glyphOf.get(code);
    font.set(glyphRows(data, bitmaps, metrics[index], index, fontAscent), code * 16);
  } else {
    missing.push(code.toString(16));
  }
}
if (missing.length) throw new Error(`no glyph for ${missing.join(', ')}`);
writeFileSync(target, `// Code page 437, 8x16: 16 row bytes a glyph, most significant bit leftmost.
// Generated by web/tools/make-font.mjs from Terminus Font (SIL Open Font
// License 1.1, see OFL.txt beside this file); 0x07 and 0x0E drawn by hand.
export const FONT_8X16 = Uint8Array.from(atob(
  '${Buffer.from(font).toString('base64')}'), (c) => c.charCodeAt(0));
`);
console.log(`wrote ${target}`);
