#!/usr/bin/env bash
# The shell completions offer the modes, exactly the options each mode's
# --help lists, the values of the options that take a few, and file names
# where a file is taken: bash by running its completion, fish by asking fish,
# zsh by reading each mode's list of options.
set -euo pipefail
taxes=$1 completions=$2
. "$(dirname "$0")/help_options.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

modes=$(help_modes "$taxes")
[ -n "$modes" ] || fail "taxes --help lists no modes"

# What bash offers for LINE: bash's own split of it (at blanks, "=" a word of
# its own), then the completion function.
. "$completions/taxes.bash"
bash_offers() {
  COMP_LINE=$1 COMP_POINT=${#1}
  read -r -a COMP_WORDS <<<"${1//=/ = }"
  [[ $1 == *[[:space:]] || $1 == *= ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _taxes 2>/dev/null || true
  ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort -u | paste -sd' '
}
expect_bash() {
  local got
  got=$(bash_offers "$1")
  [ "$got" = "$2" ] || fail "bash: '$1' offers '$got', not '$2'"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/kvd drive"
touch "$work/returns.csv" "$work/keys.txt"
cd "$work"
cases=(
  "taxes comp|compute"
  "taxes compute --he|--header"
  "taxes --law |early-1993 enacted"
  "taxes --law=en|enacted"
  "taxes compute --law e|early-1993 enacted"
  "taxes --law enacted est|estate estate-plan"
  "taxes --bell |audible off visual"
  "taxes compute --header |codes labels"
  "taxes estate-plan --first-death 201|2010 2011 2012 2013 2014 2015"
  "taxes --keys ke|keys.txt"
  "taxes --keys returns.csv --return ret|returns.csv"
  "taxes compute re|returns.csv"
  "taxes report --jobs 2 re|returns.csv"
  "taxes --drive c|C="
  "taxes --drive C=kv|kvd drive"
  "taxes corporate 1000 --p|--personal-service"
)
for case in "${cases[@]}"; do expect_bash "${case%%|*}" "${case#*|}"; done
jobs=$(bash_offers "taxes compute --jobs ")
[[ " $jobs " == *" 0 "* && " $jobs " == *" 1 "* ]] || fail "bash: --jobs offers '$jobs'"

have_fish=0
command -v fish >/dev/null && have_fish=1
zsh_file=$completions/_taxes
for mode in "" $modes; do
  wanted=$(help_options "$taxes" $mode | paste -sd' ')
  expect_bash "taxes $mode${mode:+ }-" "$wanted"
  if ((have_fish)); then
    got=$(fish --no-config -c "source '$completions/taxes.fish'; complete -C 'taxes $mode${mode:+ }-'" | cut -f1 | sort -u | paste -sd' ')
    [ "$got" = "$wanted" ] || fail "fish: 'taxes $mode -' offers '$got', not '$wanted'"
  fi
  # zsh: the options of the program before its "case", a mode's in its arm.
  if [ -z "$mode" ]; then
    spec=$(sed '/^case /q' "$zsh_file")
  else
    spec=$(awk -v arm="($mode)" '$1 == arm { on = 1; next } on && /;;/ { exit } on' "$zsh_file")$'\n'$(grep -E '^local' "$zsh_file")
  fi
  for option in $wanted; do
    grep -qE -- "(^|[^[:alnum:]-])${option}([^[:alnum:]-]|$)" <<<"$spec" || fail "zsh: taxes $mode lacks $option"
  done
done
if ((have_fish)); then
  got=$(fish --no-config -c "source '$completions/taxes.fish'; complete -C 'taxes --law '" | cut -f1 | paste -sd' ')
  [ "$got" = "early-1993 enacted" ] || fail "fish: --law offers '$got'"
  got=$(fish --no-config -c "source '$completions/taxes.fish'; complete -C 'taxes compute ret'" | cut -f1 | paste -sd' ')
  [ "$got" = "returns.csv" ] || fail "fish: compute FILE offers '$got'"
fi
if command -v zsh >/dev/null; then zsh -n "$zsh_file" || fail "zsh cannot read $zsh_file"; fi

((failures == 0)) || exit 1
echo "bash$( ((have_fish)) && echo ', fish'), zsh: the completions offer $(wc -w <<<"$modes") modes and every option of their help"
