#!/usr/bin/env bash
# Two commands timed in turn, A B A B ..., each run a whole process timed
# with /usr/bin/time: the median wall seconds, CPU seconds and peak memory of
# each, and the medians of the pairwise ratios A/B of wall and CPU time,
# which stay meaningful when the machine's speed drifts during the call
# (read them, not the single pairs).
#
#   bench/side_by_side.sh RUNS 'COMMAND A' 'COMMAND B'
#
# Each command is run by sh -c, so it may redirect: 'build/src/taxes compute
# /tmp/returns-1m.csv > /dev/null'. One unmeasured run of each comes first.
set -euo pipefail

runs=$1 a=$2 b=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "seconds peak_kb cpu_seconds" of one run.
timed() {
  /usr/bin/time -f '%e %M %U %S' -o "$work/time" sh -c "$1"
  awk '{printf "%s %s %.3f\n", $1, $2, $3 + $4}' "$work/time"
}

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

timed "$a" > /dev/null && timed "$b" > /dev/null
for ((run = 1; run <= runs; run++)); do
  read -r sa pa ca < <(timed "$a")
  read -r sb pb cb < <(timed "$b")
  echo "$sa" >> "$work/a.s"; echo "$pa" >> "$work/a.kb"; echo "$ca" >> "$work/a.cpu"
  echo "$sb" >> "$work/b.s"; echo "$pb" >> "$work/b.kb"; echo "$cb" >> "$work/b.cpu"
  awk -v x="$sa" -v y="$sb" 'BEGIN {printf "%.4f\n", (y > 0 ? x / y : 0)}' >> "$work/ratio"
  awk -v x="$ca" -v y="$cb" 'BEGIN {printf "%.4f\n", (y > 0 ? x / y : 0)}' >> "$work/cpu.ratio"
done
printf 'A: %s s wall, %s s CPU, peak %s KB (medians of %d)\n' "$(median < "$work/a.s")" "$(median < "$work/a.cpu")" \
  "$(median < "$work/a.kb")" "$runs"
printf 'B: %s s wall, %s s CPU, peak %s KB\n' "$(median < "$work/b.s")" "$(median < "$work/b.cpu")" "$(median < "$work/b.kb")"
for kind in ratio cpu.ratio; do
  r=$(median < "$work/$kind")
  awk -v r="$r" -v k="${kind%.ratio}" 'BEGIN {printf "A/B %s: %s (median of the pairs), B/A: %.2f\n", (k == "ratio" ? "wall" : "CPU"), r, (r > 0 ? 1 / r : 0)}'
done
