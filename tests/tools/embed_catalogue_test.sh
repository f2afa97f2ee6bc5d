#!/usr/bin/env bash
# The catalogue's anchors are checked when the text is built in: the real
# text passes, a missing, unknown or repeated anchor fails with its name, and
# a line added to the text moves the anchors after it with it.
set -euo pipefail
embed=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$data/catalogue.txt" "$data/general_help.txt" "$work/"

run() { "$embed" "$work/out.cpp" "$work/catalogue.txt" "$work/general_help.txt"; }
anchor_lines() { grep -o 'kAnchorLines = {[^}]*}' "$work/out.cpp"; }

run || { echo "the real catalogue was refused"; exit 1; }
before=$(anchor_lines)

expect_refused() {  # sed script applied to catalogue.txt, text the message must hold
  local edit=$1 message=$2 out
  cp "$data/catalogue.txt" "$work/catalogue.txt"
  sed -i "$edit" "$work/catalogue.txt"
  if out=$(run 2>&1); then echo "not refused: $edit"; exit 1; fi
  grep -qF "$message" <<< "$out" || { echo "unexpected message for $edit: $out"; exit 1; }
}
expect_refused '/^@anchor report$/d' "no line for anchor 'report'"
expect_refused 's/^@anchor report$/@anchor reports/' "unknown anchor 'reports'"
expect_refused 's/^@anchor itax-help$/@anchor entr-help/' "anchor 'entr-help' given twice"

cp "$data/catalogue.txt" "$work/catalogue.txt"
sed -i '1i added line' "$work/catalogue.txt"
run || { echo "a catalogue with one more line was refused"; exit 1; }
after=$(anchor_lines)
shifted=$(sed 's/[0-9]\+/$((&+1))/g' <<< "$before")
[ "$after" = "$(eval "echo \"$shifted\"")" ] || { echo "anchors did not move with the text: $before -> $after"; exit 1; }
echo "embed_catalogue checks every anchor"
