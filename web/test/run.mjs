// The web tests: the page in Chromium against the native headless program,
// reference pictures of the canvas, failures shown on the page, and the
// WebAssembly engine against the native one.
//   TAXES_NATIVE=build/src/taxes TAXES_WEB_BUILD=build-web node web/test/run.mjs [GROUP...]
import { readFile, writeFile, mkdir, mkdtemp, rm, readdir } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launchBrowser, run, styleDrive, encodePng, decodePng } from './support.mjs';
import { openPage, typeScript, waitForProgram } from './page.mjs';
import { header, returnRows } from './returns.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const native = process.env.TAXES_NATIVE ?? 'build/src/taxes';
const webBuild = process.env.TAXES_WEB_BUILD ?? 'build-web';
const site = join(webBuild, 'site');
const nodeProgram = join(webBuild, 'src', 'web', 'taxes-node.js');
const output = process.env.TAXES_WEB_OUT ?? join(webBuild, 'web-test-output');

const STYLES = {
  'colour shaded': { state: 'NEW STATE', code: 'NS', shaded: true, colour: true },
  'colour plain': { state: 'NEW STATE', code: 'NS', shaded: false, colour: true },
  'monochrome shaded': { state: 'NEW STATE', code: 'NS', shaded: true, colour: false },
  'monochrome plain': { state: 'NEW STATE', code: 'NS', shaded: false, colour: false },
};

// A single return typed through the item list: status, one exemption, wages.
const ENTER_RETURN = '<Enter><PgDn><Enter><Space><Down><Down><Down><Down><Enter>1<Enter>'
  + '<Down><Down><Down><Down><Down><Down><Down><Enter>45000<Enter>';
const BOTH_SPOUSES = 'W<Enter>Y<Enter><Enter><Enter><Enter>';

const CASES = [
  { name: 'menu moves, keys it ignores, F1 help', style: 'colour shaded',
    keys: '<Down><Down><Tab><Ins><Del><F5><F10><Backspace><Screen><F1><Screen><Esc>c<Screen>' },
  { name: 'ENTR: a return typed, then F3', style: 'colour plain', keys: `${ENTER_RETURN}<Screen><F3>N<Enter>N<Enter><Screen><Enter><Esc><Screen>` },
  { name: 'ITAX: the report paged', style: 'monochrome shaded',
    keys: `${ENTER_RETURN}<Esc>I<Enter>N<Enter>N<Enter><Screen><PgDn><Screen><End><Screen><PgUp><Up><Screen><Home><Esc><Screen>` },
  { name: 'CTAX, the amount edited', style: 'monochrome plain',
    keys: 'C<Enter><Screen>2500x<Backspace><Left>0<Del>00<Enter><Screen>Y<Enter><Screen><Esc><Screen>' },
  { name: 'WILL: one estate', style: 'colour shaded', keys: 'W<Enter>N<Enter>1000000<Enter><Screen><Enter><Screen>' },
  { name: 'WILL: both spouses', style: 'monochrome shaded',
    keys: `${BOTH_SPOUSES}1000000<Enter>1000000<Enter>1995<Enter>2000<Enter>6<Enter><Screen><Enter><Screen><Enter><Screen>` },
  { name: 'HELP', style: 'colour plain', keys: 'H<Enter><Screen><PgDn><PgDn><Screen><End><Screen><Esc><Screen>' },
  { name: 'refused entries', style: 'colour shaded',
    keys: 'I<Enter><Screen><Esc><Enter><PgDn><Enter><Space><Down><Down><Down><Down><Enter>0<Enter><Screen>2x<Enter><Screen>' },
  { name: 'MAIN', style: 'monochrome plain', keys: '<Down><Screen>M<Enter>' },
  { name: 'typed ahead', style: 'colour shaded', ahead: true, keys: 'H<Enter><PgDn><PgDn><Down><Screen><Esc>W<Enter>N<Enter>500000<Enter><Screen>' },
];

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok || !detail ? '' : `\n     ${detail}`}`);
}

// Where two transcripts first part, with the line of each.
function firstDifference(expected, actual) {
  const a = expected.split('\n'), b = actual.split('\n');
  const i = a.findIndex((line, n) => line !== b[n]);
  const at = i < 0 ? a.length : i;
  return `line ${at + 1}:\n     native: ${a[at] ?? '(end)'}\n     page:   ${b[at] ?? '(end)'}`;
}

async function nativeTranscript(style, keys) {
  const drive = await styleDrive(style);
  try {
    const result = await run(native, ['--drive', `C=${drive}`, '--keys', '-', '--attrs'], keys);
    if (result.status !== 0) throw new Error(`native --keys: ${result.stderr}`);
    return result.stdout.toString('utf8');
  } finally {
    await rm(drive, { recursive: true, force: true });
  }
}

async function equivalence(context, url) {
  for (const c of CASES) {
    const expected = await nativeTranscript(STYLES[c.style], c.keys);
    const page = await openPage(context, url, STYLES[c.style]);
    try {
      const actual = await typeScript(page, c.keys, { ahead: c.ahead });
      check(`page = native: ${c.name} (${c.style})`, actual === expected, firstDifference(expected, actual));
    } catch (error) {
      check(`page = native: ${c.name} (${c.style})`, false, error.message);
    } finally {
      await page.close();
    }
  }
}

// After MAIN the page offers to start again; the settings form starts the
// program again in its style and keeps the style for the next visit.
async function restarts(context, url) {
  const page = await openPage(context, url, STYLES['colour shaded']);
  try {
    await page.keyboard.press('M');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.taxesPage.run.ended === 'main');
    check('after MAIN the page says the program has ended', /has ended/.test(await page.textContent('#status')));
    await page.click('#status button');
    const again = await typeScript(page, '');
    check('"Start again" starts the program anew', again === await nativeTranscript(STYLES['colour shaded'], ''),
      firstDifference(await nativeTranscript(STYLES['colour shaded'], ''), again));
    const plain = await nativeTranscript(STYLES['monochrome plain'], '');
    await page.check('input[name=colour][value=N]');
    await page.uncheck('input[name=shaded]');
    await page.click('#settings button[type=submit]');
    const restyled = await typeScript(page, '');
    check('the settings form starts the program in its style', restyled === plain, firstDifference(plain, restyled));
    const visit = await context.newPage();
    await visit.goto(url);
    await waitForProgram(visit);
    const kept = await typeScript(visit, '');
    check('the browser keeps the settings for the next visit', kept === plain, firstDifference(plain, kept));
    await visit.close();
  } catch (error) {
    check('starting again', false, error.message);
  } finally {
    await page.close();
  }
}

// The browser's own use of F1, F3, F5 and Tab is held back (help, search,
// reload, a focus move), and the focus stays on the screen.
async function browserKeys(context, url) {
  const page = await openPage(context, url, STYLES['colour shaded']);
  try {
    await page.evaluate(() => {
      window.keysSeen = [];
      window.addEventListener('keydown', (event) => window.keysSeen.push(`${event.key}:${event.defaultPrevented}`));
    });
    const keys = ['F1', 'Escape', 'F3', 'F5', 'Tab'];
    for (const key of keys) await page.keyboard.press(key);
    await waitForProgram(page);
    const state = await page.evaluate(() => ({ seen: window.keysSeen.join(' '), focus: document.activeElement?.id }));
    const held = keys.map((key) => `${key}:true`).join(' ');
    check('F1, F3, F5 and Tab stay with the program', state.seen === held && state.focus === 'screen', JSON.stringify(state));
  } finally {
    await page.close();
  }
}

// Each tone plays as a square wave at its pitch, once a key has opened the
// audio; the mute switch silences the tones that follow.
async function tones(context, url) {
  const page = await context.newPage();
  try {
    await page.addInitScript(() => {
      const Real = window.OscillatorNode;
      window.tonesPlayed = [];
      window.OscillatorNode = class extends Real {
        constructor(audio, options) {
          super(audio, options);
          window.tonesPlayed.push(`tone ${options.frequency} ${options.type}`);
        }
      };
    });
    await page.goto(url);
    await waitForProgram(page);
    await page.focus('#screen');
    await typeScript(page, 'I<Enter>');
    const heard = await page.evaluate(() => ({ played: window.tonesPlayed, told: window.taxesPage.run.events }));
    const expected = heard.told.map((event) => `${event.split(' ').slice(0, 2).join(' ')} square`);
    check('the tones play as square waves at their pitch', heard.played.length > 0 && heard.played.join() === expected.join(),
      JSON.stringify(heard));
    await page.check('#mute');
    await page.focus('#screen');
    await typeScript(page, '<Esc>I<Enter>');
    const muted = await page.evaluate(() => ({ played: window.tonesPlayed.length, told: window.taxesPage.run.events.length }));
    check('the mute switch silences the tones', muted.played === heard.played.length && muted.told > heard.told.length,
      JSON.stringify(muted));
  } finally {
    await page.close();
  }
}

// Everything a static host serves, compressed as it would send it.
async function siteSize() {
  let total = 0;
  const add = async (dir) => {
    for (const entry of await readdir(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) await add(path);
      else total += gzipSync(await readFile(path), { level: 9 }).length;
    }
  };
  await add(site);
  check('the site is under 250 KB gzipped', total < 250 * 1024, `${total} bytes`);
  console.log(`     site: ${total} bytes gzipped`);
}

// The committed glyph table is what the generator makes of Debian's font.
async function fontTable() {
  const dir = await mkdtemp(join(tmpdir(), 'taxes-font-'));
  try {
    const made = join(dir, 'font.js');
    const result = await run('node', [join(here, '..', 'tools', 'make-font.mjs'),
      '/usr/share/fonts/X11/misc/ter-u16b_ibm437.pcf.gz', made]);
    const same = result.status === 0 && (await readFile(made)).equals(await readFile(join(here, '..', 'font', 'cp437-8x16.js')));
    check('the glyph table is made from Terminus Font as committed', same, result.stderr.toString());
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

const canvasPixels = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let text = '';
  for (let i = 0; i < data.length; ++i) text += String.fromCharCode(data[i]);
  return { width: canvas.width, height: canvas.height, base64: btoa(text) };
});

// The start screen of each style, pixel for pixel, with the blink held on.
async function pictures(context, url) {
  await mkdir(output, { recursive: true });
  for (const [name, style] of Object.entries(STYLES)) {
    const page = await openPage(context, url, style);
    await page.evaluate(() => window.taxesPage.screen.holdBlink(true));
    const { width, height, base64 } = await canvasPixels(page);
    const rgba = Buffer.from(base64, 'base64');
    const file = `${name.replace(' ', '-')}.png`;
    const reference = join(here, 'reference', file);
    if (process.env.TAXES_UPDATE_REFERENCE) await writeFile(reference, encodePng(width, height, rgba));
    const expected = decodePng(await readFile(reference));
    let differing = 0;
    for (let i = 0; i < rgba.length; i += 4) {
      if (rgba[i] !== expected.rgba[i] || rgba[i + 1] !== expected.rgba[i + 1] || rgba[i + 2] !== expected.rgba[i + 2]) ++differing;
    }
    const same = width === expected.width && height === expected.height && differing === 0;
    if (!same) await writeFile(join(output, file), encodePng(width, height, rgba));
    check(`picture: ${name}`, same, `${differing} pixels differ; the page's picture is ${join(output, file)}`);
    // Crisp pixels: the canvas is shown at a whole multiple of its size.
    const scale = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      return (canvas.getBoundingClientRect().width * window.devicePixelRatio) / canvas.width;
    });
    check(`scaled by a whole multiple: ${name}`, Number.isInteger(scale) && scale >= 1, `scale ${scale}`);
    await page.close();
  }
}

// A broken site says so on the page instead of hanging on a blank canvas.
async function failures(context) {
  const broken = [
    { name: 'the wasm file is missing', overrides: { '/taxes.wasm': null }, text: /could not be loaded|stopped/ },
    { name: 'taxes.js is missing', overrides: { '/taxes.js': null }, text: /could not be loaded/ },
    { name: 'taxes.js fails', overrides: { '/taxes.js': 'throw new Error("broken build");' }, text: /broken build/ },
  ];
  for (const b of broken) {
    const server = await serve(site, { overrides: b.overrides });
    const page = await context.newPage();
    try {
      await page.goto(server.url);
      await page.waitForFunction(() => document.getElementById('status').className === 'error', null, { timeout: 15000 });
      const shown = await page.textContent('#status');
      check(`reported on the page: ${b.name}`, b.text.test(shown), `status: ${shown}`);
    } catch (error) {
      check(`reported on the page: ${b.name}`, false, error.message);
    } finally {
      await page.close();
      await server.close();
    }
  }
}

// The WebAssembly batch commands against the native ones, byte for byte.
async function engine() {
  const dir = await mkdtemp(join(tmpdir(), 'taxes-returns-'));
  try {
    const cases = [{ mode: 'compute', rows: 1000000 }, { mode: 'report', rows: 2000 }];
    for (const { mode, rows } of cases) {
      const file = join(dir, `${mode}.csv`);
      await writeFile(file, [header.join(','), ...returnRows(rows, rows)].join('\n') + '\n');
      const ours = await run(native, [mode, file]);
      const wasm = await run('node', ['--no-experimental-fetch', nodeProgram, mode, file]);
      const computed = ours.stdout.toString().split(mode === 'compute' ? '\n' : '\f').length - 2;
      const refused = ours.stderr.toString().split('\n').length - 1;
      // A run that computed few rows, or refused none, proves little.
      check(`${mode}: the generated returns are varied`, computed > rows / 2 && refused > rows / 20,
        `${computed} computed, ${refused} refused`);
      check(`${mode}: WebAssembly = native on ${rows} returns`,
        wasm.status === ours.status && wasm.stdout.equals(ours.stdout) && wasm.stderr.equals(ours.stderr),
        `exit ${wasm.status} vs ${ours.status}; output ${wasm.stdout.equals(ours.stdout) ? 'same' : 'differs'}; `
        + `errors ${wasm.stderr.equals(ours.stderr) ? 'same' : 'differ'}`);
    }
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

// A run that hangs fails instead of holding CI to its limit.
const LIMIT_MINUTES = 10;
setTimeout(() => {
  check(`the web tests end within ${LIMIT_MINUTES} minutes`, false);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(1);
}, LIMIT_MINUTES * 60000).unref();

const groups = process.argv.slice(2);
const wanted = (name) => groups.length === 0 || groups.includes(name);
for (const needed of [native, join(site, 'index.html'), nodeProgram]) {
  if (!existsSync(needed)) {
    console.error(`missing ${needed}: build the native program and the web build first`);
    process.exit(2);
  }
}
try {
  if (wanted('site')) {
    await siteSize();
    await fontTable();
  }
  if (wanted('engine')) await engine();
  if (wanted('page') || wanted('pictures') || wanted('failures')) {
    const server = await serve(site);
    const browser = await launchBrowser();
    try {
      if (wanted('page')) {
        await equivalence(browser.context, server.url);
        await restarts(browser.context, server.url);
        await browserKeys(browser.context, server.url);
        await tones(browser.context, server.url);
      }
      if (wanted('pictures')) await pictures(browser.context, server.url);
      if (wanted('failures')) await failures(browser.context);
    } finally {
      await browser.close();
      await server.close();
    }
  }
} catch (error) {
  check('the web tests ran to the end', false, error.stack);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
