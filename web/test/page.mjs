// Driving the page: key scripts in the headless mode's notation typed into
// the canvas, and the page's screen, tones and ending read back.
import { screenDump } from './support.mjs';

const KEY_NAMES = {
  enter: 'Enter', esc: 'Escape', backspace: 'Backspace', tab: 'Tab', space: 'Space', lt: '<',
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', pgup: 'PageUp', pgdn: 'PageDown',
  home: 'Home', end: 'End', ins: 'Insert', del: 'Delete',
  ...Object.fromEntries(Array.from({ length: 10 }, (_, i) => [`f${i + 1}`, `F${i + 1}`])),
};

// Steps of a key script: { key } for a key to press, { screen: true } for a dump.
export function scriptSteps(script) {
  const steps = [];
  for (const [, name, character] of script.matchAll(/<([^>]*)>|([^<])/g)) {
    if (character !== undefined) steps.push({ key: character });
    else if (name.toLowerCase() === 'screen') steps.push({ screen: true });
    else if (name.toLowerCase() in KEY_NAMES) steps.push({ key: KEY_NAMES[name.toLowerCase()] });
    else throw new Error(`unknown key <${name}>`);
  }
  return steps;
}

export function settingsOf(style) {
  return { state: style.state, code: style.code, shaded: style.shaded, colour: style.colour };
}

// A page with the style's settings and no kept return (a reload keeps what
// the page kept since), once the program waits for its first key.
export async function openPage(context, url, style) {
  const page = await context.newPage();
  await page.addInitScript((settings) => {
    localStorage.setItem('taxes.settings', JSON.stringify(settings));
    if (sessionStorage.getItem('taxes.test.opened')) return;
    sessionStorage.setItem('taxes.test.opened', 'yes');
    localStorage.removeItem('taxes.return');
  }, settingsOf(style));
  await page.goto(url);
  await waitForProgram(page);
  await page.focus('#screen');
  return page;
}

// Until the program has ended or waits for a key with none queued.
export async function waitForProgram(page, timeout = 30000) {
  await page.waitForFunction(() => {
    const run = window.taxesPage?.run;
    return run && (run.ended || run.idle());
  }, null, { timeout, polling: 10 });
}

const pageState = (page) => page.evaluate(() => ({
  cells: Array.from(window.taxesPage.screen.cells),
  events: window.taxesPage.run.events,
  ended: window.taxesPage.run.ended,
}));

// What the canvas shows, as RGBA bytes.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
    return btoa(text);
  });
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

// Types a script and returns what the headless mode would print for it.
// One key at a time, each after the program has settled; typing ahead
// presses every key of a stretch without waiting. pictures, when given,
// receives the canvas at each screen of the transcript.
export async function typeScript(page, script, { ahead = false, pictures = null } = {}) {
  let transcript = '';
  let seen = 0;
  const record = async () => {
    await waitForProgram(page);
    const state = await pageState(page);
    transcript += state.events.slice(seen).map((event) => `${event}\n`).join('');
    seen = state.events.length;
    transcript += screenDump(state.cells);
    if (pictures) pictures.push(await canvasPixels(page));
    return state;
  };
  for (const step of scriptSteps(script)) {
    if (step.screen) {
      await record();
    } else {
      if (!ahead) await waitForProgram(page);
      await page.keyboard.press(step.key);
    }
  }
  const end = await record();
  return transcript + `exit ${end.ended ?? 'keys'}\n`;
}
