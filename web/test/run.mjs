// The web tests: the page in Chromium against the native headless program,
// pixel for pixel against the test's own pictures of the native screens,
// what every visitor needs of the page (visitor.mjs), failures shown on the
// page, and the WebAssembly engine against the native one.
//   TAXES_NATIVE=build/src/taxes TAXES_WEB_BUILD=build-web node web/test/run.mjs [GROUP...]
//   groups: site engine page visitor failures
import { readFile, writeFile, mkdir, mkdtemp, rm, readdir } from 'node:fs/promises';
import { gzipSync } from 'node:zlib';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launchBrowser, run, encodePng } from './support.mjs';
import { openPage, typeScript } from './page.mjs';
import { transcriptScreens, differingPixels, WIDTH, HEIGHT } from './render.mjs';
import { header, returnRows } from './returns.mjs';
import { STYLES, nativeTranscript, firstDifference, check, summary } from './common.mjs';
import { visitorTests, failures } from './visitor.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const native = process.env.TAXES_NATIVE ?? 'build/src/taxes';
const webBuild = process.env.TAXES_WEB_BUILD ?? 'build-web';
const site = join(webBuild, 'site');
const nodeProgram = join(webBuild, 'src', 'web', 'taxes-node.js');
const output = process.env.TAXES_WEB_OUT ?? join(webBuild, 'web-test-output');

// A single return typed through the item list: status, one exemption, wages.
const ENTER_RETURN = '<Enter><PgDn><Enter><Space><Down><Down><Down><Down><Enter>1<Enter>'
  + '<Down><Down><Down><Down><Down><Down><Down><Enter>45000<Enter>';
const BOTH_SPOUSES = 'W<Enter>Y<Enter><Enter><Enter><Enter>';

const CASES = [
  { name: 'menu moves, keys it ignores, F1 help', style: 'colour shaded',
    keys: '<Down><Down><Ins><Del><F5><F10><Backspace><Screen><F1><Screen><Esc>c<Screen>' },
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
  // Ahead in the menu and the dialogs only: the lists drop keys typed
  // while they move, as in a terminal (visitor.mjs tests that).
  { name: 'typed ahead', style: 'colour shaded', ahead: true, keys: 'W<Enter>N<Enter>500000<Enter><Screen><Enter>C<Enter>2500<Enter><Screen>' },
];

// Every screen, attribute, tone and ending as the native program's, and
// every screen's pixels as the test's own picture of the native screen.
async function equivalence(context, url) {
  await mkdir(output, { recursive: true });
  for (const c of CASES) {
    const expected = await nativeTranscript(native, STYLES[c.style], c.keys);
    const page = await openPage(context, url, STYLES[c.style]);
    const name = `${c.name} (${c.style})`;
    try {
      const pictures = [];
      const actual = await typeScript(page, c.keys, { ahead: c.ahead, pictures });
      check(`page = native: ${name}`, actual === expected, firstDifference(expected, actual));
      const screens = transcriptScreens(expected);
      const wrong = [];
      // The last screen of a run that has ended is drawn dimmed.
      const ended = !/exit keys\n$/.test(expected);
      for (const [i, screen] of screens.entries()) {
        const dimmed = ended && i === screens.length - 1;
        const differing = pictures[i] ? differingPixels(screen, pictures[i], dimmed) : WIDTH * HEIGHT;
        if (differing === 0) continue;
        const file = join(output, `${c.name.replace(/[^A-Za-z0-9]+/g, '-')}-${i + 1}.png`);
        if (pictures[i]) await writeFile(file, encodePng(WIDTH, HEIGHT, pictures[i]));
        wrong.push(`screen ${i + 1}: ${differing} pixels differ (${file})`);
      }
      check(`canvas pixels = native screens: ${name}`, screens.length === pictures.length && wrong.length === 0,
        `${screens.length} screens, ${pictures.length} pictures; ${wrong.join('; ')}`);
    } catch (error) {
      check(`page = native: ${name}`, false, error.message);
    } finally {
      await page.close();
    }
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

// The WebAssembly batch commands against the native ones, byte for byte.
async function engine() {
  const dir = await mkdtemp(join(tmpdir(), 'taxes-returns-'));
  try {
    const cases = [{ mode: 'compute', rows: 1000000 }, { mode: 'report', rows: 2000 }];
    for (const { mode, rows } of cases) {
      const file = join(dir, `${mode}.csv`);
      await writeFile(file, [header.join(','), ...returnRows(rows, rows)].join('\n') + '\n');
      const ours = await run(native, [mode, file]);
      // As the documentation says to run it: no Node options.
      const wasm = await run('node', [nodeProgram, mode, file]);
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
const LIMIT_MINUTES = 15;
setTimeout(() => {
  check(`the web tests end within ${LIMIT_MINUTES} minutes`, false);
  process.exit(summary());
}, LIMIT_MINUTES * 60000).unref();

const groups = process.argv.slice(2);
const wanted = (name) => groups.length === 0 || groups.includes(name);
for (const needed of [native, join(site, 'index.html'), nodeProgram]) {
  if (!existsSync(needed)) {
    console.error(`missing ${needed}: build the native program and the web build first (web/test/run does both)`);
    process.exit(2);
  }
}
try {
  if (wanted('site')) {
    await siteSize();
    await fontTable();
  }
  if (wanted('engine')) await engine();
  if (wanted('page') || wanted('visitor') || wanted('failures')) {
    const server = await serve(site);
    const browser = await launchBrowser();
    try {
      if (wanted('page')) await equivalence(browser.context, server.url);
      if (wanted('visitor')) await visitorTests(browser, server.url, { native, site });
      if (wanted('failures')) await failures(browser.context, site);
    } finally {
      await browser.close();
      await server.close();
    }
  }
} catch (error) {
  check('the web tests ran to the end', false, error.stack);
}
process.exit(summary());
