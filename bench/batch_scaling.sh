#!/usr/bin/env bash
# The batch calculator as a whole process on one file: rows a second, MB a
# second in and out and peak memory for each --jobs value, each measured with
# /usr/bin/time. A second binary (today's or an older build) may be timed on
# the same file in turn, run by run, for a side-by-side figure.
#
#   bench/batch_scaling.sh BUILD [ROWS] [RUNS] [OTHER_TAXES]
#
# BUILD is a build folder (its src/taxes and bench/make_returns are used).
# Prints one line per --jobs value with the median of RUNS runs.
set -euo pipefail

build=$1 rows=${2:-1000000} runs=${3:-5} other=${4:-}
taxes=$build/src/taxes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/returns.csv
"$build/bench/make_returns" "$rows" > "$input"
in_bytes=$(stat -c %s "$input")
out_bytes=$("$taxes" compute "$input" | wc -c)
cores=$(nproc)

# Prints "seconds peak_kb" of one run of the command given.
timed() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" > /dev/null
  cat "$work/time"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# Times the command RUNS times into the files named NAME.
measure() {
  local name=$1; shift
  read -r seconds peak < <(timed "$@")
  echo "$seconds" >> "$work/$name.seconds"; echo "$peak" >> "$work/$name.peaks"
}

print() {
  local label=$1 name=$2 seconds peak
  seconds=$(median < "$work/$name.seconds"); peak=$(median < "$work/$name.peaks")
  awk -v l="$label" -v s="$seconds" -v p="$peak" -v r="$rows" -v i="$in_bytes" -v o="$out_bytes" \
    'BEGIN { printf "%-22s %8.2f s %12.0f rows/s %8.1f MB/s in %8.1f MB/s out %8.1f MB peak\n",
             l, s, r / s, i / s / 1e6, o / s / 1e6, p / 1024 }'
}

echo "$(date -u +%Y-%m-%d) $cores cores, $rows rows, $in_bytes bytes in, $out_bytes bytes out, median of $runs runs"
# The jobs values in turn, run by run, so that a change in the machine's
# load touches them all alike.
jobs_list=(1 2 4 8 "$cores")
for ((run = 0; run < runs; run++)); do
  if [[ -n $other ]]; then measure other "$other" compute "$input"; fi
  for jobs in "${jobs_list[@]}"; do measure "jobs$jobs" "$taxes" compute --jobs "$jobs" "$input"; done
done
if [[ -n $other ]]; then print "other binary" other; fi
for jobs in "${jobs_list[@]}"; do print "--jobs $jobs" "jobs$jobs"; done
