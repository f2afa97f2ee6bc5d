// The page's settings, kept in the browser: what the suite's environment
// file and the presence of its main program would say, and the mute switch.
import { cp437Code } from './cp437.js';

const KEY = 'taxes.settings';
export const DEFAULTS = { state: 'YOUR STATE', code: 'YS', shaded: true, colour: true, muted: false };
const LENGTHS = { state: 27, code: 2 };

// Why a character cannot be kept in a name, or undefined when it can: the
// environment file holds code page 437 and its fields are quoted.
function refusal(character) {
  if (character === '"') return 'a quote would end the field in the start-up file';
  const code = cp437Code(character);
  if (code === undefined || code < 32) return 'code page 437 cannot show it';
  return undefined;
}

// The name as the program can hold it, and what was left out and why.
export function keptName(text, length) {
  const kept = [], left = [];
  for (const character of String(text ?? '')) {
    const why = refusal(character);
    if (why) left.push(`"${character}" (${why})`);
    else kept.push(character);
  }
  return { text: kept.slice(0, length).join(''), left };
}

const clean = (text, length) => keptName(text, length).text;

export function loadSettings() {
  try {
    const saved = JSON.parse(localStorage.getItem(KEY) ?? '{}');
    return {
      state: clean(saved.state ?? DEFAULTS.state, LENGTHS.state),
      code: clean(saved.code ?? DEFAULTS.code, LENGTHS.code),
      shaded: saved.shaded ?? DEFAULTS.shaded,
      colour: saved.colour ?? DEFAULTS.colour,
      muted: saved.muted ?? DEFAULTS.muted,
    };
  } catch {
    return { ...DEFAULTS };
  }
}

// A browser that keeps nothing (storage turned off) still runs the program
// with the settings of the form.
export function saveSettings(settings) {
  try {
    localStorage.setItem(KEY, JSON.stringify(settings));
  } catch {
    // nothing kept: the next visit starts from the defaults
  }
}

// The program's arguments: state name, state code, shaded and colour as Y/N.
export function programArguments(settings) {
  return [clean(settings.state, LENGTHS.state), clean(settings.code, LENGTHS.code), settings.shaded ? 'Y' : 'N',
    settings.colour ? 'Y' : 'N'];
}

// The form starts the program again with its settings; note says what of
// the names could not be kept.
export function bindForm(form, settings, note, onChange) {
  form.state.value = settings.state;
  form.code.value = settings.code;
  form.shaded.checked = settings.shaded;
  form.colour.value = settings.colour ? 'Y' : 'N';
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const state = keptName(form.state.value, LENGTHS.state), code = keptName(form.code.value, LENGTHS.code);
    form.state.value = state.text;
    form.code.value = code.text;
    const left = [...state.left.map((what) => `state name: ${what}`), ...code.left.map((what) => `code: ${what}`)];
    note(left.length ? `Left out of the ${left.join('; ')}.` : '');
    const next = { ...loadSettings(), state: state.text, code: code.text, shaded: form.shaded.checked,
      colour: form.colour.value === 'Y' };
    saveSettings(next);
    onChange(next);
  });
}
