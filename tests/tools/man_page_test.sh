#!/usr/bin/env bash
# The manual page renders without a warning, has every section a user looks
# for, and documents every mode, every option of every mode's --help, every
# key name and every exit status the help lists; --version names every law.
set -euo pipefail
taxes=$1 page=$2
. "$(dirname "$0")/help_options.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man could not render $page"
[ -z "$warnings" ] || fail "man --warnings: $warnings"

text=$(MANWIDTH=200 man -E ascii -l "$page" 2>/dev/null | col -b)
# The text of one section: from its heading to the next heading.
section() { awk -v name="$1" '/^[A-Z]/ { in_it = ($0 == name); next } in_it' <<<"$text"; }
mentions() { grep -qE -- "(^|[^[:alnum:]-])$2([^[:alnum:]-]|$)" <<<"$1"; }

for name in NAME SYNOPSIS DESCRIPTION OPTIONS 'KEY SCRIPTS' FILES ENVIRONMENT 'EXIT STATUS' EXAMPLES; do
  [ -n "$(section "$name")" ] || fail "no section $name"
done

options=$(section OPTIONS)
synopsis=$(section SYNOPSIS)
modes=$(help_modes "$taxes")
[ -n "$modes" ] || fail "taxes --help lists no modes"
for mode in "" $modes; do
  usage=$("$taxes" $mode --help | grep '^Usage:') || fail "taxes $mode --help shows no usage"
  [ "${usage#Usage: taxes $mode}" != "$usage" ] || fail "taxes $mode --help is not the mode's own: $usage"
  [ -z "$mode" ] || mentions "$synopsis" "taxes $mode" || fail "the SYNOPSIS lacks 'taxes $mode'"
  for option in $(help_options "$taxes" $mode); do
    mentions "$options" "$option" || fail "OPTIONS lacks $option (taxes $mode --help lists it)"
  done
done

# The key names the help gives are the ones the key script reads.
keys=$("$taxes" --help | grep -oE '<[A-Za-z0-9]+>' | sort -u)
[ -n "$keys" ] || fail "taxes --help names no key"
for key in $keys; do
  mentions "$(section 'KEY SCRIPTS')" "$key" || fail "KEY SCRIPTS lacks $key"
  printf '%s' "$key" | "$taxes" --keys - >/dev/null || fail "the key script refuses $key"
done

# --version names every law that --law takes.
laws=$("$taxes" --help | sed -nE 's/^  --law LAW:([^ ]*).*/\1/p' | tr '|' ' ')
[ -n "$laws" ] || fail "taxes --help names no law"
version=$("$taxes" --version)
for law in $laws; do grep -qE "^  $law +the " <<<"$version" || fail "taxes --version does not name the law $law"; done

statuses=$("$taxes" --help | awk '/^Exit status:$/ { on = 1; next } /^$/ { on = 0 } on && /^  [0-9]/ { print $1 }')
[ -n "$statuses" ] || fail "taxes --help lists no exit status"
# The terms of the section: "0", "1", "2", "128 + N" as "128+N".
documented=$(section 'EXIT STATUS' | awk '/^       [0-9]/ { if (NF == 3 && $2 == "+") print $1 "+" $3; else print $1 }')
for status in $statuses; do
  grep -qxF -- "$status" <<<"$documented" || fail "EXIT STATUS lacks $status"
done

if ((failures)); then
  echo "The manual page is built from man/taxes.1.md and docs/command-line.md: add what is missing there."
  exit 1
fi
echo "the manual page documents $(wc -w <<<"$modes") modes and every option, key and status of their help"
