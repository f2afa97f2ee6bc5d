// The page around the program: starts the WebAssembly build, feeds it the
// keys typed into the page, shows its screen, plays its tones and keeps its
// return in the browser.
import { TextScreen } from './screen.js';
import { ScreenText } from './screen-text.js';
import { dosKey } from './keys.js';
import { bindKeyBar } from './keybar.js';
import { Speaker } from './sound.js';
import { bindForm, loadSettings, saveSettings, programArguments } from './settings.js';
import { keptReturn, keepReturn, forgetReturn } from './kept-return.js';
import { startProgram, SiteError } from './program.js';

const $ = (id) => document.getElementById(id);
const canvas = $('screen');
const status = $('status');
const screen = new TextScreen(canvas);
const screenText = new ScreenText($('screen-text'), $('screen-news'));
const speaker = new Speaker();

const report = (message) => window.taxesFailure(message);
const note = (message, error = false) => {
  $('note').textContent = message;
  $('note').className = error ? 'error' : '';
};
window.addEventListener('unhandledrejection', (event) => report(`The program could not run: ${event.reason}`));

// The run the keys go to, and the one being started (shown only once it
// runs, so that a failed start leaves the old one as it was).
let run = null;

// One run of the program and what it says to the page (Module.page).
class Run {
  constructor(settings, kept) {
    this.settings = settings;
    this.kept = kept;
    this.keys = [];
    this.wake = null;
    this.events = [];
    this.cells = null;
    this.ended = null;
    this.refusal = null;
    this.announceTimer = null;
    this.retired = false;
  }

  get live() {
    return run === this;
  }

  show(cells) {
    this.cells = Uint8Array.from(cells);
    if (this.live) paint(this);
  }

  takeKey() {
    return this.live && this.keys.length ? this.keys.shift() : -1;
  }

  discardKeys() {
    this.keys.length = 0;
  }

  waitForKey(ms) {
    // A run replaced by another waits for ever, without waking.
    if (this.retired) return new Promise(() => {});
    if (this.live && this.keys.length === 0) {
      clearTimeout(this.announceTimer);
      this.announceTimer = setTimeout(() => this.live && screenText.announce(), 150);
    }
    return new Promise((resolve) => {
      const timer = setTimeout(() => this.release(), ms);
      this.wake = () => {
        clearTimeout(timer);
        resolve();
      };
    });
  }

  release() {
    const wake = this.wake;
    this.wake = null;
    if (wake) wake();
  }

  type(code) {
    this.keys.push(code);
    this.release();
  }

  // Waiting for a key with none queued: the screen is what the program shows.
  idle() {
    return this.wake !== null && this.keys.length === 0;
  }

  tone(hz, ticks, ms) {
    this.events.push(`tone ${hz} ${ticks}`);
    if (this.live) speaker.tone(hz, ms);
  }

  delay(seconds) {
    this.events.push(`delay ${seconds}`);
  }

  keptReturn() {
    return this.kept;
  }

  keepReturn(bytes) {
    this.kept = bytes;
    if (this.live && !keepReturn(bytes)) note('The browser keeps no return here (its storage is off or full): use "Download return".', true);
  }

  refused(message) {
    this.refusal = message;
    if (this.live) note(message, true);
  }

  end(kind, errorNumber) {
    this.ended = ['main', 'error', 'keys'][kind] + (kind === 1 ? ` ${errorNumber}` : '');
    if (!this.live) return;
    screen.dim();
    status.className = '';
    status.textContent = 'The program has ended. ';
    const again = document.createElement('button');
    again.textContent = 'Start again';
    again.addEventListener('click', () => start(this.settings));
    status.append(again);
    again.focus();
  }
}

function paint(current) {
  if (!current.cells) return;
  screen.show(current.cells);
  screenText.show(current.cells);
}

// Starts a new run with the settings and the return (kept: the CSV's bytes,
// or null for an empty return); the old run goes on until the new one runs.
// Resolves to an empty text once the new run has the keys, or to what went
// wrong.
async function start(settings, kept = keptReturn()) {
  if (window.taxesBroken) return 'the site is broken';
  const next = new Run(settings, kept);
  const page = {
    show: (cells) => next.show(cells),
    takeKey: () => next.takeKey(),
    discardKeys: () => next.discardKeys(),
    waitForKey: (ms) => next.waitForKey(ms),
    tone: (hz, ticks, ms) => next.tone(hz, ticks, ms),
    delay: (seconds) => next.delay(seconds),
    ended: (kind, errorNumber) => next.end(kind, errorNumber),
    keptReturn: () => next.keptReturn(),
    keepReturn: (bytes) => next.keepReturn(bytes),
    refused: (message) => next.refused(message),
  };
  if (!run) status.textContent = 'Loading...';
  try {
    await startProgram(programArguments(settings), page);
  } catch (error) {
    const message = error instanceof SiteError ? error.message : `The program could not be loaded: ${error.message ?? error}`;
    if (!run) report(message);
    else note(`The program could not start again (${message}); the run before goes on.`, true);
    return message;
  }
  if (next.refusal !== null) {
    if (!run) report(`The kept return could not be opened: ${next.refusal}`);
    return next.refusal;
  }
  if (run) run.retired = true;
  run = next;
  // What the program opened is what the browser keeps from now on.
  if (run.kept) keepReturn(run.kept);
  else forgetReturn();
  window.taxesPage = { run, screen, screenText };
  status.className = '';
  status.textContent = '';
  paint(run);
  if (!run.ended) canvas.focus();
  return '';
}

// Keys typed on the screen (or on no control at all) go to the program, with
// the browser's own use of them (help, search, reload) held back; the
// page's controls keep theirs.
window.addEventListener('keydown', (event) => {
  const target = event.target;
  if (target !== canvas && target !== document.body && target !== $('typing')) return;
  const code = dosKey(event);
  if (code === undefined) return;
  // On the typing field, characters come through its input events.
  if (target === $('typing') && code < 256 && code !== 13 && code !== 27 && code !== 8) return;
  event.preventDefault();
  speaker.wake();
  if (run && !run.ended) run.type(code);
});

bindKeyBar($('keybar'), $('typing'), (code) => {
  speaker.wake();
  if (run && !run.ended) run.type(code);
});

// After a control is clicked the keys go back to the screen; a control used
// from the keyboard keeps the focus, so that Tab goes on from there.
const backToScreen = (event) => {
  if (event?.detail !== 0) canvas.focus();
};

const mute = $('mute');
mute.checked = speaker.muted = loadSettings().muted;
mute.addEventListener('change', () => {
  speaker.muted = mute.checked;
  saveSettings({ ...loadSettings(), muted: mute.checked });
});
mute.addEventListener('click', backToScreen);

$('download').addEventListener('click', (event) => {
  const bytes = run?.kept;
  backToScreen(event);
  if (!bytes) {
    note('There is no return to download yet.', true);
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/csv' }));
  link.download = 'taxes-return.csv';
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

$('open').addEventListener('click', () => $('open-file').click());
$('open-file').addEventListener('change', async () => {
  const file = $('open-file').files[0];
  $('open-file').value = '';
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  const refused = await start(run?.settings ?? loadSettings(), bytes);
  if (!refused) note(`Opened ${file.name}.`);
  else if (run) note(`${file.name} was not opened: ${refused}. The return before is kept.`, true);
});

$('new').addEventListener('click', async (event) => {
  backToScreen(event);
  if (!window.confirm('Clear the return kept in this browser and start with an empty one?')) return;
  if (!(await start(run?.settings ?? loadSettings(), null))) note('A new, empty return.');
});

const fit = () => {
  const bar = $('keybar');
  const barHeight = bar.hidden ? 0 : bar.offsetHeight + 8;
  screen.fit(document.documentElement.clientWidth - 16, window.innerHeight - barHeight - status.offsetHeight - 32);
};
window.addEventListener('resize', fit);
fit();

bindForm($('settings'), loadSettings(), (message) => note(message, message !== ''), start);
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // without it the page still runs, only not offline
  });
}
start(loadSettings());
