// What the test groups share: the screen styles, the native program's
// transcript of a key script, and the tally of checks.
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { run, styleDrive } from './support.mjs';

export const STYLES = {
  'colour shaded': { state: 'NEW STATE', code: 'NS', shaded: true, colour: true },
  'colour plain': { state: 'NEW STATE', code: 'NS', shaded: false, colour: true },
  'monochrome shaded': { state: 'NEW STATE', code: 'NS', shaded: true, colour: false },
  'monochrome plain': { state: 'NEW STATE', code: 'NS', shaded: false, colour: false },
};

let passed = 0, failed = 0;
export function check(name, ok, detail = '') {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${ok || !detail ? '' : `\n     ${detail}`}`);
}

// Prints the tally; the exit status.
export function summary() {
  console.log(`${passed} passed, ${failed} failed`);
  return failed ? 1 : 0;
}

// Where two transcripts first part, with the line of each.
export function firstDifference(expected, actual) {
  const a = expected.split('\n'), b = actual.split('\n');
  const i = a.findIndex((line, n) => line !== b[n]);
  const at = i < 0 ? a.length : i;
  return `line ${at + 1}:\n     native: ${a[at] ?? '(end)'}\n     page:   ${b[at] ?? '(end)'}`;
}

// The native headless transcript of keys in a style, the return kept in
// returnFile (the page always keeps one; by default a new one).
export async function nativeTranscript(native, style, keys, returnFile = null) {
  const drive = await styleDrive(style);
  const dir = await mkdtemp(join(tmpdir(), 'taxes-kept-'));
  try {
    const result = await run(native, ['--drive', `C=${drive}`, '--keys', '-', '--attrs', '--return',
      returnFile ?? join(dir, 'RETURN.CSV')], keys);
    if (result.status !== 0) throw new Error(`native --keys: ${result.stderr}`);
    return result.stdout.toString('utf8');
  } finally {
    await rm(drive, { recursive: true, force: true });
    await rm(dir, { recursive: true, force: true });
  }
}
