#!/usr/bin/env bash
# Two commands timed in turn, A B A B ..., each run a whole process timed
# with /usr/bin/time: the median wall seconds and peak memory of each, and
# the median of the pairwise ratios A/B, which stays meaningful when the
# machine's speed drifts during the call (read it, not the single pairs).
#
#   bench/side_by_side.sh RUNS 'COMMAND A' 'COMMAND B'
#
# Each command is run by sh -c, so it may redirect: 'build/src/taxes compute
# /tmp/returns-1m.csv > /dev/null'. One unmeasured run of each comes first.
set -euo pipefail

runs=$1 a=$2 b=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "seconds peak_kb" of one run.
timed() {
  /usr/bin/time -f '%e %M' -o "$work/time" sh -c "$1"
  cat "$work/time"
}

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

timed "$a" > /dev/null && timed "$b" > /dev/null
for ((run = 1; run <= runs; run++)); do
  read -r sa pa < <(timed "$a")
  read -r sb pb < <(timed "$b")
  echo "$sa" >> "$work/a.s"; echo "$pa" >> "$work/a.kb"
  echo "$sb" >> "$work/b.s"; echo "$pb" >> "$work/b.kb"
  awk -v x="$sa" -v y="$sb" 'BEGIN {printf "%.4f\n", (y > 0 ? x / y : 0)}' >> "$work/ratio"
done
printf 'A: %s s, peak %s KB (median of %d)\n' "$(median < "$work/a.s")" "$(median < "$work/a.kb")" "$runs"
printf 'B: %s s, peak %s KB\n' "$(median < "$work/b.s")" "$(median < "$work/b.kb")"
ratio=$(median < "$work/ratio")
awk -v r="$ratio" 'BEGIN {printf "A/B: %s (median of the pairs), B/A: %.2f\n", r, (r > 0 ? 1 / r : 0)}'
