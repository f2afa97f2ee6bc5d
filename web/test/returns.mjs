// Generates a CSV of varied 1993 returns for the batch commands: every typed
// column, amounts from cents to past the 32-bit range, decimal forms that
// land on or next to a half dollar, and rows the checks refuse.
const items = [
  '008', '009', '010', '011', '012', '013', '014', '015', '016', '017', '018', '020', '021', '022', '023',
  '024', '025', '026', '027', '028', '030', '031', '032', '033', '034', '035', '036', '037', '038', '039',
  '040', '041', '042', '043', '045', '046', '095', '119', '120',
];
export const header = ['id', 'status', 'exemptions', 'age_blind', 'wages_h', 'wages_w', 'se_h', 'se_w',
  'ira_h', 'ira_w', 'pension', ...items.map((code) => `item${code}`)];

// A small deterministic generator (mulberry32), so a failure can be rerun.
function random(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function* returnRows(count, seed = 1993) {
  const next = random(seed);
  const pick = (list) => list[Math.floor(next() * list.length)];
  const dollars = () => Math.floor(Math.exp(next() * Math.log(3e8)));
  // Half dollars and their near neighbours decide ties; long tails of 9s
  // round differently with fewer than 64 bits of mantissa.
  const amount = () => {
    const whole = dollars();
    return pick([
      () => `${whole}`, () => `${whole}`, () => `${whole}`,
      () => `${whole}.5`, () => `${whole}.49999999999999999999`, () => `${whole}.50000000000000000001`,
      () => `${whole}.${Math.floor(next() * 100)}`, () => `${(whole / 1000).toFixed(3)}E3`,
      () => `${whole}.4999999999999999999999999999999999999`, () => `0`, () => nearMiddle(Math.max(whole, 1)),
    ])();
  };
  // A half dollar plus or minus a hair, next to the middle of two values of a
  // 64-bit mantissa: only a reader rounding once to 64 bits gets these right.
  const nearMiddle = (whole) => {
    const bits = whole.toString(2).length;
    const n = 65 - bits;
    const fraction = 5n * 10n ** BigInt(n - 1) + 5n ** BigInt(n);
    const hair = pick([-1n, 0n, 1n]);
    const digits = (fraction * 10n ** 30n + hair).toString().padStart(n + 30, '0');
    return `${whole}.${digits}`;
  };
  const bad = () => pick(['12abc', '30,000', '$5', '1E12', '9E9', '-', '.', '1e', ' 7', 'x']);
  for (let n = 1; n <= count; ++n) {
    const status = next() < 0.01 ? '4' : pick(['1', '2', '3', 'single', 'hoh', 'joint', 'JOINT']);
    const joint = status === '3' || status.toLowerCase() === 'joint';
    const row = {
      id: `r${n}`,
      status,
      exemptions: `${Math.floor(next() * 5) + (joint ? 2 : 1) - (next() < 0.01 ? 2 : 0)}`,
      age_blind: `${Math.floor(next() * (joint ? 5 : 3)) + (next() < 0.02 ? 3 : 0)}`,
    };
    const sparse = next();
    for (const column of header.slice(4)) {
      if (column === 'pension') {
        row.pension = pick(['Y', 'N', '', 'y']);
      } else if (column.startsWith('ira_')) {
        row[column] = next() < 0.4 ? `${Math.floor(next() * 2400)}` : '0';
      } else if (next() < sparse * 0.6) {
        // item015 takes only a loss; anything else negative is refused.
        const sign = (column === 'item015') !== (next() < 0.002) ? '-' : '';
        row[column] = next() < 0.002 ? bad() : sign + amount();
      } else {
        row[column] = '';
      }
    }
    // Private activity interest within the tax-exempt interest, mostly.
    if (row.item043 && next() < 0.95) row.item043 = row.item046 ? '0' : '';
    if (!joint && next() < 0.9) {
      for (const wife of ['wages_w', 'se_w', 'ira_w']) row[wife] = '';
    }
    yield header.map((column) => row[column] ?? '').join(',');
  }
}

// node returns.mjs COUNT [SEED] > returns.csv
if (process.argv[1] && import.meta.url.endsWith(process.argv[1].split('/').pop())) {
  const count = Number(process.argv[2] ?? 1000);
  const lines = [header.join(','), ...returnRows(count, Number(process.argv[3] ?? 1993))];
  process.stdout.write(lines.join('\n') + '\n');
}
