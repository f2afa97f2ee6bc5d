// What the web tests share: the page's server on 127.0.0.1, the machine's
// Chromium through playwright-core, the native program, and PNG files.
import { mkdtemp, mkdir, writeFile, rm } from 'node:fs/promises';
import { execFile } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { deflateSync, inflateSync } from 'node:zlib';
import { existsSync } from 'node:fs';
import { chromium } from 'playwright-core';
import { CP437 } from '../cp437.js';

export { serve } from '../serve.mjs';

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) if (existsSync(join(dir, name))) return join(dir, name);
  }
  return '/usr/bin/chromium';
}

// A fresh profile each time; the sandbox stays on unless we run as root,
// where Chromium will not start with it.
export async function launchBrowser() {
  const profile = await mkdtemp(join(tmpdir(), 'taxes-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
    viewport: { width: 1400, height: 1000 },
  });
  return {
    context,
    // A browser that does not close within a while is left to end with us.
    close: async () => {
      await Promise.race([context.close(), new Promise((resolve) => setTimeout(resolve, 15000).unref())]);
      await rm(profile, { recursive: true, force: true });
    },
  };
}

export function run(command, args, input) {
  return new Promise((resolve, reject) => {
    const child = execFile(command, args, { maxBuffer: 1 << 30, encoding: 'buffer' }, (error, stdout, stderr) => {
      if (error && typeof error.code !== 'number') reject(error);
      else resolve({ status: error ? error.code : 0, stdout, stderr });
    });
    if (input !== undefined) child.stdin.end(input);
  });
}

// A drive C for the native program with the start-up files of a style.
export async function styleDrive(style) {
  const dir = await mkdtemp(join(tmpdir(), 'taxes-drive-'));
  await mkdir(join(dir, 'KVD'));
  await writeFile(join(dir, 'KVD', 'TAXDATA.KVD'), `"${style.state}","${style.code}","${style.shaded ? 'Y' : 'N'}"\r\n`);
  if (style.colour) await writeFile(join(dir, 'ORBIDEX.EXE'), 'MZ');
  return dir;
}

// The page's screen in the form of a headless screen dump with attributes.
export function screenDump(cells) {
  const rows = [], attrs = [];
  for (let row = 0; row < 25; ++row) {
    let text = '', hex = '';
    for (let col = 0; col < 80; ++col) {
      const at = (row * 80 + col) * 2;
      text += CP437[cells[at]];
      hex += cells[at + 1].toString(16).toUpperCase().padStart(2, '0');
    }
    rows.push(text);
    attrs.push(hex);
  }
  return ['screen', ...rows, ...attrs].join('\n') + '\n';
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// RGBA pixels as a PNG (8-bit RGB, no filter), and back for such files.
export function encodePng(width, height, rgba) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const from = (y * width + x) * 4, to = y * (width * 3 + 1) + 1 + x * 3;
      raw[to] = rgba[from];
      raw[to + 1] = rgba[from + 1];
      raw[to + 2] = rgba[from + 2];
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

export function decodePng(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
  const parts = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    if (type === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(parts));
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const from = y * (width * 3 + 1) + 1 + x * 3, to = (y * width + x) * 4;
      rgba.set([raw[from], raw[from + 1], raw[from + 2], 255], to);
    }
  }
  return { width, height, rgba };
}
