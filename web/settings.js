// The start-up settings, kept in the browser: what the suite's environment
// file and the presence of its main program would say.
const KEY = 'taxes.settings';
export const DEFAULTS = { state: 'YOUR STATE', code: 'YS', shaded: true, colour: true };

// Printable ASCII only, without quotes: what the environment file can hold.
const clean = (text, length) => String(text ?? '').replace(/[^ !#-~]/g, '').slice(0, length);

export function loadSettings() {
  try {
    const saved = JSON.parse(localStorage.getItem(KEY) ?? '{}');
    return {
      state: clean(saved.state ?? DEFAULTS.state, 27),
      code: clean(saved.code ?? DEFAULTS.code, 2),
      shaded: saved.shaded ?? DEFAULTS.shaded,
      colour: saved.colour ?? DEFAULTS.colour,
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
  return [clean(settings.state, 27), clean(settings.code, 2), settings.shaded ? 'Y' : 'N', settings.colour ? 'Y' : 'N'];
}

export function bindForm(form, settings, onChange) {
  form.state.value = settings.state;
  form.code.value = settings.code;
  form.shaded.checked = settings.shaded;
  form.colour.value = settings.colour ? 'Y' : 'N';
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const next = {
      state: clean(form.state.value, 27),
      code: clean(form.code.value, 2),
      shaded: form.shaded.checked,
      colour: form.colour.value === 'Y',
    };
    saveSettings(next);
    onChange(next);
  });
}
