// The page around the program: loads the WebAssembly build, feeds it the
// keys typed into the page, shows its screen and plays its tones.
import { TextScreen } from './screen.js';
import { dosKey } from './keys.js';
import { Speaker } from './sound.js';
import { bindForm, loadSettings, programArguments } from './settings.js';

const canvas = document.getElementById('screen');
const status = document.getElementById('status');
const screen = new TextScreen(canvas);
const speaker = new Speaker();

const report = (message) => window.taxesFailure(message);
window.addEventListener('unhandledrejection', (event) => report(`The program could not run: ${event.reason}`));

// One run of the program and what it says to the page (Module.page). A run
// left behind by "start again" gets no more keys and draws no more.
class Run {
  constructor(settings) {
    this.settings = settings;
    this.keys = [];
    this.wake = null;
    this.events = [];
    this.ended = null;
    this.live = true;
  }

  show(cells) {
    if (this.live) screen.show(cells);
  }

  takeKey() {
    return this.live && this.keys.length ? this.keys.shift() : -1;
  }

  waitForKey(ms) {
    if (!this.live) return new Promise(() => {});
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

  end(kind, errorNumber) {
    this.ended = ['main', 'error', 'keys'][kind] + (kind === 1 ? ` ${errorNumber}` : '');
    status.className = '';
    status.textContent = 'The program has ended. ';
    const again = document.createElement('button');
    again.textContent = 'Start again';
    again.addEventListener('click', () => start(this.settings));
    status.append(again);
    again.focus();
  }
}

let run = null;

function start(settings) {
  if (typeof window.createTaxes !== 'function') {
    // A failure already shown (taxes.js missing or broken) says more.
    if (status.className !== 'error') report('The program could not be loaded (taxes.js is missing).');
    return;
  }
  if (run) run.live = false;
  const current = new Run(settings);
  run = current;
  window.taxesPage = { run: current, screen };
  status.className = '';
  status.textContent = 'Loading...';
  window.createTaxes({
    arguments: programArguments(settings),
    page: {
      show: (cells) => current.show(cells),
      takeKey: () => current.takeKey(),
      waitForKey: (ms) => current.waitForKey(ms),
      tone: (hz, ticks, ms) => current.tone(hz, ticks, ms),
      delay: (seconds) => current.delay(seconds),
      ended: (kind, errorNumber) => current.end(kind, errorNumber),
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => report(`The program stopped: ${what}`),
  }).then(() => {
    if (current === run && !current.ended) {
      status.textContent = '';
      canvas.focus();
    }
  }, (error) => report(`The program could not be loaded: ${error}`));
}

// Keys typed anywhere but in the settings form go to the program, with the
// browser's own use of them (help, search, reload, focus moves) held back.
window.addEventListener('keydown', (event) => {
  if (event.target.closest?.('#controls, #status')) return;
  const code = dosKey(event);
  if (code === undefined) return;
  event.preventDefault();
  speaker.wake();
  if (run && !run.ended) run.type(code);
});

const mute = document.getElementById('mute');
mute.addEventListener('change', () => { speaker.muted = mute.checked; });

const fit = () => screen.fit(window.innerWidth - 16, window.innerHeight - document.getElementById('controls').offsetHeight - 24);
window.addEventListener('resize', fit);
fit();

bindForm(document.getElementById('settings'), loadSettings(), start);
start(loadSettings());
