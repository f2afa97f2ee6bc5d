// What every visitor needs of the page, each held against the native
// program where it can be: the screen fitted to any window, the key bar of
// touch screens, the keyboard and the screen reader, the mute switch, the
// kept return, restarts and offline, the item list's dropped keys, the
// ended screen, the settings' characters, blinking, tones, and a broken
// site that says so.
import { readFile, writeFile, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { serve, run, styleDrive } from './support.mjs';
import { openPage, typeScript, waitForProgram, canvasPixels, settingsOf } from './page.mjs';
import { transcriptScreens, blinkPhase, differingPixels } from './render.mjs';
import { STYLES, nativeTranscript, firstDifference, check } from './common.mjs';
import { CP437 } from '../cp437.js';

const STYLE = STYLES['colour shaded'];
const ENTER_RETURN = '<Enter><PgDn><Enter><Space><Down><Down><Down><Down><Enter>1<Enter>'
  + '<Down><Down><Down><Down><Down><Down><Down><Enter>45000<Enter>';
const ITAX = 'I<Enter>N<Enter>N<Enter>';

// One named check around a body that may throw.
async function trying(name, body) {
  try {
    await body();
  } catch (error) {
    check(name, false, error.stack);
  }
}

async function withPage(context, url, style, body) {
  const page = await openPage(context, url, style);
  try {
    await body(page);
  } finally {
    await page.close();
  }
}

// The last screen of a transcript.
const lastScreen = (transcript) => transcriptScreens(transcript).at(-1);

// The page's screen (cells and canvas) against the native program's for
// the same keys from the start.
async function sameAsNative(page, native, keys, name, style = STYLE, returnFile = null) {
  const expected = lastScreen(await nativeTranscript(native, style, keys, returnFile));
  const shown = await typeScript(page, '');
  const cells = lastScreen(shown);
  const pixels = differingPixels(expected, await canvasPixels(page));
  const same = JSON.stringify(cells) === JSON.stringify(expected) && pixels === 0;
  check(name, same, `${pixels} pixels differ; ${firstDifference(JSON.stringify(expected.rows.map((r) => r.map((c) => CP437[c]).join(''))),
    JSON.stringify(cells.rows.map((r) => r.map((c) => CP437[c]).join(''))))}`);
}

// Item 1: the whole screen in every window, crisp where whole multiples
// fill it, smoothly scaled otherwise, never cut and never zoomed out.
async function windows(context, url) {
  const SIZES = [
    { width: 360, height: 640, ratio: 3, mobile: true },
    { width: 390, height: 844, ratio: 3, mobile: true },
    { width: 844, height: 390, ratio: 3, mobile: true },
    { width: 360, height: 640, ratio: 1, mobile: false },
    { width: 700, height: 480, ratio: 1, mobile: false },
    { width: 1280, height: 720, ratio: 1.5, mobile: false },
    { width: 1400, height: 1000, ratio: 1, mobile: false },
    { width: 1400, height: 1000, ratio: 2, mobile: false },
  ];
  for (const size of SIZES) {
    const name = `the screen fits ${size.width}x${size.height} at ratio ${size.ratio}${size.mobile ? ' (phone)' : ''}`;
    const page = await context.newPage();
    await trying(name, async () => {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Emulation.setDeviceMetricsOverride',
        { width: size.width, height: size.height, deviceScaleFactor: size.ratio, mobile: size.mobile });
      if (size.mobile) await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
      await page.addInitScript((settings) => localStorage.setItem('taxes.settings', JSON.stringify(settings)), settingsOf(STYLE));
      await page.goto(url);
      await waitForProgram(page);
      const seen = await page.evaluate(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        const canvas = document.getElementById('screen');
        return {
          left: box.left, right: box.right, top: box.top, bottom: box.bottom, width: box.width,
          innerWidth: window.innerWidth, innerHeight: window.innerHeight, zoom: window.visualViewport.scale,
          scrollWidth: document.documentElement.scrollWidth, ratio: window.devicePixelRatio,
          rendering: getComputedStyle(canvas).imageRendering,
          bars: document.getElementById('keybar').offsetHeight + document.getElementById('status').offsetHeight + 48,
        };
      });
      const scale = (seen.width * seen.ratio) / 640;
      const inside = seen.left >= 0 && seen.top >= 0 && seen.right <= seen.innerWidth + 0.5 && seen.bottom <= seen.innerHeight + 0.5;
      // Layout rounds CSS sizes to 1/64 px.
      const crisp = Math.abs(scale - Math.round(scale)) < 0.01 && seen.rendering === 'pixelated';
      const smooth = seen.rendering === 'auto';
      // Legible: at least three quarters of what the window's width and
      // the height left by the page's bars allow.
      const room = Math.min((seen.innerWidth - 16) * seen.ratio / 640, (seen.innerHeight - seen.bars) * seen.ratio / 400);
      check(name, inside && seen.zoom === 1 && seen.scrollWidth <= seen.innerWidth && (crisp || smooth)
        && scale >= room * 0.75 - 1e-6, JSON.stringify({ ...seen, scale, room }));
    });
    await page.close();
  }
}

// Item 2: the key bar of touch screens sends the keys a keyboard would, and
// its keyboard key brings up the device's own keyboard for characters.
async function touch(context, url, native) {
  const name = 'a touch screen has a key bar that types as a keyboard does';
  const page = await context.newPage();
  await trying(name, async () => {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.addInitScript((settings) => localStorage.setItem('taxes.settings', JSON.stringify(settings)), settingsOf(STYLE));
    await page.goto(url);
    await waitForProgram(page);
    check('the key bar shows on a touch screen', await page.isVisible('#keybar'));
    for (const key of [336, 336, 315, 27]) {
      await page.click(`#keybar button[data-key="${key}"]`);
      await waitForProgram(page);
    }
    await waitForProgram(page);
    await page.click('#keyboard');
    const focused = await page.evaluate(() => document.activeElement?.id);
    check('the keyboard key focuses a text field (the soft keyboard comes up)', focused === 'typing', `focus: ${focused}`);
    await page.keyboard.type('c');
    await waitForProgram(page);
    await sameAsNative(page, native, '<Down><Down><F1><Esc>c', name);
  });
  await page.close();
  await withPage(context, url, STYLE, async (page) => {
    check('no key bar without a touch screen', !(await page.isVisible('#keybar')));
  });
}

// Item 3: Tab and Shift+Tab move between the screen and the controls, the
// focus is plain to see, F1, F3 and F5 stay with the program, and the
// screen's text is there for a screen reader, with what changed announced.
async function keyboardAndReader(context, url, native) {
  await withPage(context, url, STYLE, async (page) => {
    await trying('keyboard focus', async () => {
      await page.evaluate(() => {
        window.keysSeen = [];
        window.addEventListener('keydown', (event) => window.keysSeen.push(`${event.key}:${event.defaultPrevented}`));
      });
      for (const key of ['F1', 'Escape', 'F3', 'F5']) await page.keyboard.press(key);
      await waitForProgram(page);
      const held = await page.evaluate(() => window.keysSeen.join(' '));
      check('F1, F3 and F5 stay with the program', held === 'F1:true Escape:true F3:true F5:true', held);
      const ring = await page.evaluate(() => {
        const style = getComputedStyle(document.getElementById('screen'));
        return { style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
      });
      check('the screen shows a clear focus ring', ring.style !== 'none' && ring.width >= 2, JSON.stringify(ring));
      await page.keyboard.press('Tab');
      const after = await page.evaluate(() => document.activeElement?.id);
      await page.keyboard.press('Shift+Tab');
      const back = await page.evaluate(() => document.activeElement?.id);
      check('Tab leaves the screen for the controls and Shift+Tab comes back', after === 'mute' && back === 'screen',
        `after Tab: ${after}, after Shift+Tab: ${back}`);
    });
  });
  await withPage(context, url, STYLE, async (page) => {
    await trying('the screen as text', async () => {
      await page.waitForTimeout(300);
      await typeScript(page, 'H<Enter>');
      await page.waitForTimeout(400);
      const [before, after] = transcriptScreens(await nativeTranscript(native, STYLE, '<Screen>H<Enter>'));
      const words = (codes) => codes.map((code) => CP437[code]).join('').match(/[A-Za-z0-9][A-Za-z0-9$%,.:'()/-]*/g) ?? [];
      const rowWords = (screen) => screen.rows.map(words);
      const text = await page.evaluate(() => ({
        copy: document.getElementById('screen-text').textContent,
        news: document.getElementById('screen-news').textContent,
        live: document.getElementById('screen-news').getAttribute('aria-live'),
      }));
      const copyWords = text.copy.split('\n').map((row) => row.match(/[A-Za-z0-9][A-Za-z0-9$%,.:'()/-]*/g) ?? []);
      check('the text copy holds the words of each of the 25 rows', JSON.stringify(copyWords) === JSON.stringify(rowWords(after)),
        firstDifference(rowWords(after).map((w) => w.join(' ')).join('\n'), copyWords.map((w) => w.join(' ')).join('\n')));
      const changed = rowWords(after).filter((row, i) => row.join(' ') !== rowWords(before)[i].join(' ') && row.length);
      const newsWords = text.news.split('\n').map((row) => row.match(/[A-Za-z0-9][A-Za-z0-9$%,.:'()/-]*/g) ?? []).filter((w) => w.length);
      check('a polite live region says the rows that changed', text.live === 'polite' && changed.length > 0
        && JSON.stringify(newsWords) === JSON.stringify(changed), `${JSON.stringify(changed).slice(0, 200)} vs ${text.news.slice(0, 200)}`);
    });
  });
}

// Item 9: AltGr characters are characters; Ctrl shortcuts stay the browser's.
async function altGraph(context, url, native) {
  await withPage(context, url, STYLE, async (page) => {
    await trying('AltGr', async () => {
      await typeScript(page, 'C<Enter>');
      await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        for (const init of [{ key: '@', ctrlKey: true, altKey: true }, { key: 'a', ctrlKey: true }, { key: '5' }]) {
          canvas.dispatchEvent(new KeyboardEvent('keydown', { ...init, bubbles: true, cancelable: true }));
        }
      });
      await sameAsNative(page, native, 'C<Enter>@5', 'a character typed with AltGr reaches the program, Ctrl+A does not');
    });
  });
}

// Tones: pitch, square wave and length as the native program asks; the
// mute switch silences them, gives the keys back and is remembered.
async function tones(context, url, native) {
  const page = await context.newPage();
  await trying('tones', async () => {
    await page.addInitScript((settings) => {
      if (!sessionStorage.getItem('taxes.test.tones')) localStorage.setItem('taxes.settings', JSON.stringify(settings));
      sessionStorage.setItem('taxes.test.tones', 'yes');
      window.tonesPlayed = [];
      const start = OscillatorNode.prototype.start, stop = OscillatorNode.prototype.stop;
      OscillatorNode.prototype.start = function (when) {
        this.startedAt = when;
        return start.call(this, when);
      };
      OscillatorNode.prototype.stop = function (when) {
        window.tonesPlayed.push({ hz: this.frequency.value, type: this.type, ms: (when - this.startedAt) * 1000 });
        return stop.call(this, when);
      };
    }, settingsOf(STYLE));
    await page.goto(url);
    await waitForProgram(page);
    await page.focus('#screen');
    const transcript = await typeScript(page, 'I<Enter>');
    const told = transcript.split('\n').filter((line) => line.startsWith('tone '));
    const native_ = (await nativeTranscript(native, STYLE, 'I<Enter>')).split('\n').filter((line) => line.startsWith('tone '));
    const played = await page.evaluate(() => window.tonesPlayed);
    const expected = native_.map((line) => {
      const [, hz, ticks] = line.split(' ').map(Number);
      return { hz, ms: (ticks * 1000) / 18.2 };
    });
    const same = played.length === expected.length && played.length > 0
      && played.every((tone, i) => tone.type === 'square' && tone.hz === expected[i].hz && Math.abs(tone.ms - expected[i].ms) < 1);
    check('the tones play as square waves at the native pitch and length', same && told.join() === native_.join(),
      JSON.stringify({ played, expected }));
    await page.click('#mute');
    const focus = await page.evaluate(() => document.activeElement?.id);
    await typeScript(page, '<Esc>I<Enter>');
    const muted = await page.evaluate(() => window.tonesPlayed.length);
    check('the mute switch silences the tones and gives the keys back to the screen',
      muted === played.length && focus === 'screen', `played ${muted - played.length} more, focus ${focus}`);
    await page.reload();
    await waitForProgram(page);
    check('the mute switch is remembered', await page.isChecked('#mute'));
    await page.click('#mute');
  });
  await page.close();
}

// Blinking text shows and hides in turns of about 457 ms, each phase the
// picture of the native screen. The canvas is sampled in the page every few
// milliseconds; each different picture is brought out once.
async function blinking(context, url, native) {
  await withPage(context, url, STYLE, async (page) => {
    await trying('blinking', async () => {
      await typeScript(page, 'C<Enter>');
      const screen = lastScreen(await nativeTranscript(native, STYLE, 'C<Enter>'));
      const { samples, pictures } = await page.evaluate(() => new Promise((resolve) => {
        const canvas = document.getElementById('screen');
        const context2d = canvas.getContext('2d');
        const samples = [], pictures = {};
        const begin = performance.now();
        const sample = () => {
          const data = context2d.getImageData(0, 0, canvas.width, canvas.height).data;
          let hash = 0;
          for (let i = 0; i < data.length; ++i) hash = (Math.imul(hash, 31) + data[i]) | 0;
          if (!(hash in pictures)) {
            let text = '';
            for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
            pictures[hash] = btoa(text);
          }
          samples.push({ at: performance.now() - begin, hash });
          if (performance.now() - begin < 1600) setTimeout(sample, 5);
          else resolve({ samples, pictures });
        };
        sample();
      }));
      const phaseOf = Object.fromEntries(Object.entries(pictures)
        .map(([hash, base64]) => [hash, blinkPhase(screen, new Uint8Array(Buffer.from(base64, 'base64')))]));
      const phases = samples.map((one) => phaseOf[one.hash]);
      const changes = samples.filter((one, i) => i > 0 && phases[i] !== phases[i - 1]).map((one) => Math.round(one.at));
      const lengths = changes.slice(1).map((at, i) => at - changes[i]);
      check('blinking text is drawn in both phases, each the native picture',
        phases.every((phase) => phase === 'shown' || phase === 'hidden') && phases.includes('shown') && phases.includes('hidden'),
        [...new Set(phases)].join(' '));
      // A timer that fires late shortens the phase after it: the mean is held
      // close, each phase loosely.
      const mean = lengths.reduce((sum, ms) => sum + ms, 0) / lengths.length;
      check('each blink phase lasts about 457 ms', lengths.length > 0 && mean > 400 && mean < 520
        && lengths.every((ms) => ms > 250 && ms < 700),
        `changes at ${changes.join(', ')} ms of ${samples.length} samples`);
    });
  });
}

// Item 8: keys that arrive while the item list moves are dropped, as in a
// terminal: thirty Downs at once move the pointer once.
async function heldKeys(context, url, native) {
  await withPage(context, url, STYLE, async (page) => {
    await trying('held keys', async () => {
      await typeScript(page, '<Enter>');
      await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        for (let i = 0; i < 30; ++i) canvas.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowDown', bubbles: true, cancelable: true }));
      });
      await sameAsNative(page, native, '<Enter><Down>', 'thirty Downs at once in the item list move it once');
    });
  });
}

// Item 9: after MAIN the last screen is dimmed, and the page says so.
async function ended(context, url, native) {
  await withPage(context, url, STYLE, async (page) => {
    await trying('after MAIN', async () => {
      await typeScript(page, 'M<Enter>');
      const pixels = await canvasPixels(page);
      let brightest = 0;
      for (let i = 0; i < pixels.length; i += 4) brightest = Math.max(brightest, pixels[i], pixels[i + 1], pixels[i + 2]);
      const screen = lastScreen(await nativeTranscript(native, STYLE, 'M<Enter>'));
      const differing = differingPixels(screen, pixels, true);
      check('after MAIN the last screen is dimmed and the page says the program has ended',
        brightest > 0 && brightest <= 0x55 && differing === 0 && /has ended/.test(await page.textContent('#status')),
        `brightest ${brightest}, ${differing} pixels differ from the dimmed native screen`);
    });
  });
}

// Item 9: the settings keep what code page 437 can show and say what they
// left out.
async function settingsText(context, url, native) {
  await withPage(context, url, STYLE, async (page) => {
    await trying('settings text', async () => {
      await page.fill('input[name=state]', 'Québec "x" €');
      await page.click('#settings button[type=submit]');
      await waitForProgram(page);
      const said = await page.textContent('#note');
      check('the settings say what they left out', /quote/.test(said) && /€/.test(said) && !/é/.test(said), said);
      const drive = await styleDrive(STYLE);
      const name = Buffer.from([...'Québec x '].map((character) => CP437.indexOf(character, 32)));
      await writeFile(join(drive, 'KVD', 'TAXDATA.KVD'), Buffer.concat([Buffer.from('"'), name, Buffer.from('","NS","Y"\r\n')]));
      const result = await run(process.env.TAXES_NATIVE ?? 'build/src/taxes', ['--drive', `C=${drive}`, '--keys', '-', '--attrs',
        '--return', join(drive, 'R.CSV')], 'W<Enter>Y<Enter>');
      await rm(drive, { recursive: true, force: true });
      const expected = lastScreen(result.stdout.toString('utf8'));
      await typeScript(page, 'W<Enter>Y<Enter>');
      const shown = lastScreen(await typeScript(page, ''));
      const text = (screen) => screen.rows.map((row) => row.map((code) => CP437[code]).join('')).join('\n');
      check('a state name with é is kept in code page 437', text(expected).includes('Québec x') && text(shown) === text(expected),
        firstDifference(text(expected), text(shown)));
    });
  });
}

// Item 5: the return is kept in the browser as the --return file is kept,
// opened on the next visit as --return opens it, downloaded and opened as a
// file, and cleared on request.
async function keptReturns(context, url, native) {
  const dir = await mkdtemp(join(tmpdir(), 'taxes-page-return-'));
  try {
    const file = join(dir, 'kept.csv');
    await nativeTranscript(native, STYLE, `${ENTER_RETURN}<Esc>M<Enter>`, file);
    const page = await openPage(context, url, STYLE);
    await trying('a kept return', async () => {
      await typeScript(page, `${ENTER_RETURN}<Esc>`);
      const kept = await page.evaluate(() => localStorage.getItem('taxes.return'));
      check('the return is kept after each change, as the --return file would be written',
        kept === (await readFile(file, 'latin1')), `${kept}\n     vs ${await readFile(file, 'latin1')}`);
      await page.reload();
      await waitForProgram(page);
      await page.focus('#screen');
      await typeScript(page, ITAX);
      await sameAsNative(page, native, ITAX, 'the next visit opens the kept return as --return does', STYLE, file);

      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
      const downloaded = join(dir, 'downloaded.csv');
      await download.saveAs(downloaded);
      const computed = await run(native, ['compute', downloaded]);
      const same = (await readFile(downloaded, 'latin1')) === await page.evaluate(() => localStorage.getItem('taxes.return'));
      check('"Download return" gives the kept return, a CSV that taxes compute reads',
        same && computed.status === 0 && computed.stdout.toString().split('\n').length === 3,
        `same ${same}; exit ${computed.status}: ${computed.stderr}`);

      const other = join(dir, 'other.csv');
      await nativeTranscript(native, STYLE, `${ENTER_RETURN.replace('45000', '72000')}<Esc>M<Enter>`, other);
      await page.setInputFiles('#open-file', other);
      await page.waitForFunction(() => /Opened/.test(document.getElementById('note').textContent));
      await page.focus('#screen');
      await typeScript(page, ITAX);
      await sameAsNative(page, native, ITAX, '"Open return..." opens a CSV as --return does', STYLE, other);
      const opened = await page.evaluate(() => localStorage.getItem('taxes.return'));

      const bad = join(dir, 'bad.csv');
      await writeFile(bad, 'status,exemptions,wages_h\n7,1,abc\n');
      const refusal = await run(native, ['compute', bad]);
      await page.setInputFiles('#open-file', bad);
      await page.waitForFunction(() => /not opened/.test(document.getElementById('note').textContent));
      const note = await page.textContent('#note');
      await page.focus('#screen');
      await typeScript(page, '<Esc><Esc>');
      check('a CSV the batch reader refuses is refused visibly, the return before kept',
        refusal.status !== 0 && note.includes('bad.csv') && opened === await page.evaluate(() => localStorage.getItem('taxes.return')),
        `${note} / compute said: ${refusal.stderr}`);

      page.once('dialog', (dialog) => dialog.dismiss());
      await page.click('#new');
      await page.waitForTimeout(200);
      const kept2 = await page.evaluate(() => localStorage.getItem('taxes.return'));
      page.once('dialog', (dialog) => dialog.accept());
      await page.click('#new');
      await page.waitForFunction(() => /new, empty/.test(document.getElementById('note').textContent));
      await page.focus('#screen');
      await typeScript(page, ITAX);
      await sameAsNative(page, native, ITAX, '"New return" clears the return only once confirmed', STYLE);
      check('"New return" keeps the return when not confirmed', kept2 === opened);
    });
    await page.close();
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

// Item 6: the program is downloaded and compiled once, a failed restart
// keeps the run before, and the settings form and "Start again" restart.
async function restarts(context, url, native) {
  await withPage(context, url, STYLE, async (page) => {
    await trying('restarts', async () => {
      let downloads = 0;
      page.on('request', (request) => { if (request.url().endsWith('/taxes.wasm')) ++downloads; });
      await page.reload();
      await waitForProgram(page);
      await typeScript(page, 'M<Enter>');
      await page.click('#status button');
      await waitForProgram(page);
      const again = await typeScript(page, '');
      const fresh = await nativeTranscript(native, STYLE, '');
      check('"Start again" starts the program anew', again === fresh, firstDifference(fresh, again));
      const plain = await nativeTranscript(native, STYLES['monochrome plain'], '');
      await page.check('input[name=colour][value=N]');
      await page.uncheck('input[name=shaded]');
      await page.click('#settings button[type=submit]');
      await waitForProgram(page);
      const restyled = await typeScript(page, '');
      check('the settings form starts the program in its style', restyled === plain, firstDifference(plain, restyled));
      check('the program is downloaded once for all its runs', downloads === 1, `${downloads} downloads`);
      await page.evaluate(() => { WebAssembly.instantiate = () => Promise.reject(new Error('no memory')); });
      await page.click('#settings button[type=submit]');
      await page.waitForFunction(() => /could not start again/.test(document.getElementById('note').textContent));
      await page.focus('#screen');
      await typeScript(page, 'H<Enter>');
      await sameAsNative(page, native, 'H<Enter>', 'a failed restart keeps the run before, which still takes keys',
        STYLES['monochrome plain']);
    });
  });
  await withPage(context, url, STYLES['colour plain'], async (page) => {
    const visit = await context.newPage();
    await visit.goto(url);
    await waitForProgram(visit);
    const kept = await typeScript(visit, '');
    const plain = await nativeTranscript(native, STYLES['colour plain'], '');
    check('the browser keeps the settings for the next visit', kept === plain, firstDifference(plain, kept));
    await visit.close();
  });
}

// Item 6: once visited, the page loads and runs with the site gone; a
// changed site replaces what was kept.
async function offline(context, site, native) {
  let server = await serve(site);
  const port = Number(new URL(server.url).port);
  const page = await context.newPage();
  await trying('offline', async () => {
    await page.addInitScript((settings) => localStorage.setItem('taxes.settings', JSON.stringify(settings)), settingsOf(STYLE));
    await page.goto(server.url);
    await waitForProgram(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await server.close();
    await page.reload();
    await waitForProgram(page);
    await page.focus('#screen');
    const shown = await typeScript(page, 'M<Enter>');
    await page.click('#status button');
    await waitForProgram(page);
    const again = await typeScript(page, '');
    const expected = await nativeTranscript(native, STYLE, 'M<Enter>'), fresh = await nativeTranscript(native, STYLE, '');
    check('once visited, the page runs and starts again with the site gone', shown === expected && again === fresh,
      firstDifference(expected, shown));
    const index = (await readFile(join(site, 'index.html'), 'utf8')).replace('<main>', '<main><p id="changed">changed</p>');
    const worker = (await readFile(join(site, 'sw.js'), 'utf8')).replace(/const VERSION = '[^']*'/, "const VERSION = 'taxes-changed'");
    server = await serve(site, { port, overrides: { '/index.html': index, '/sw.js': worker } });
    await page.reload();
    await page.evaluate(() => {
      navigator.serviceWorker.addEventListener('controllerchange', () => { window.taxesNewWorker = true; });
      return navigator.serviceWorker.ready.then((ready) => ready.update());
    });
    await page.waitForFunction(async () => window.taxesNewWorker && (await caches.keys()).join() === 'taxes-changed', null,
      { timeout: 10000 });
    // The worker in charge changes over within a reload or two.
    let changed = {};
    for (let reloads = 0; reloads < 5 && !changed.changed; ++reloads) {
      await page.waitForTimeout(500);
      await page.reload();
      await waitForProgram(page);
      changed = await page.evaluate(async () => ({ changed: !!document.getElementById('changed'), keys: await caches.keys() }));
    }
    check('a changed site replaces the kept one', changed.changed, JSON.stringify(changed));
  });
  await page.close();
  await server.close();
}

// TAXES_WEB_ONLY=name,name runs only those (the function names above).
export async function visitorTests(browser, url, { native, site }) {
  const { context } = browser;
  const only = process.env.TAXES_WEB_ONLY?.split(',');
  const tests = { windows, touch, keyboardAndReader, altGraph, tones, blinking, heldKeys, ended, settingsText, keptReturns,
    restarts };
  for (const [name, test] of Object.entries(tests)) if (!only || only.includes(name)) await test(context, url, native);
  if (!only || only.includes('offline')) await offline(context, site, native);
}

// Item 7: a broken copy of the site, or the page opened as a file, says
// within seconds what is missing and what to do.
export async function failures(context, site) {
  const broken = [
    { name: 'the wasm file is missing', overrides: { '/taxes.wasm': null }, text: /taxes\.wasm/ },
    { name: 'taxes.js is missing', overrides: { '/taxes.js': null }, text: /lacks taxes\.js/ },
    { name: 'taxes.js fails', overrides: { '/taxes.js': 'throw new Error("broken build");' }, text: /broken build/ },
    { name: 'taxes-page.js is missing', overrides: { '/taxes-page.js': null }, text: /lacks taxes-page\.js/ },
    { name: 'screen.js is missing', overrides: { '/screen.js': null }, text: /lacks screen\.js/ },
    { name: 'the font is missing', overrides: { '/font/cp437-8x16.js': null }, text: /lacks font\/cp437-8x16\.js/ },
  ];
  const plainly = (shown) => /HTTP|online/.test(shown) && !/ASSERTIONS|Aborted/.test(shown);
  for (const b of broken) {
    const server = await serve(site, { overrides: b.overrides });
    const page = await context.newPage();
    try {
      await page.goto(server.url);
      await page.waitForFunction(() => document.getElementById('status').className === 'error', null, { timeout: 10000 });
      const shown = await page.textContent('#status');
      check(`said on the page within seconds: ${b.name}`, b.text.test(shown) && (b.name === 'taxes.js fails' || plainly(shown)),
        `status: ${shown}`);
    } catch (error) {
      check(`said on the page within seconds: ${b.name}`, false, error.message);
    } finally {
      await page.close();
      await server.close();
    }
  }
  const page = await context.newPage();
  try {
    await page.goto(pathToFileURL(resolve(site, 'index.html')).href);
    await page.waitForFunction(() => document.getElementById('status').className === 'error', null, { timeout: 10000 });
    const shown = await page.textContent('#status');
    check('said on the page: opened as a file', /file/.test(shown) && /HTTP/.test(shown), shown);
  } catch (error) {
    check('said on the page: opened as a file', false, error.message);
  } finally {
    await page.close();
  }
}
