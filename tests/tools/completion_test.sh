#!/usr/bin/env bash
# The shell completions offer the modes, exactly the options each mode's
# --help lists, the values of the options that take a few, and file names
# where a file is taken: bash by running its completion, fish by asking fish,
# zsh by running its completion with zsh's option parser replaced by a printer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
taxes=$(realpath "$1") completions=$(realpath "$2")
. "$here/help_options.sh"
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
  "taxes comp|compare compute"
  "taxes comput|compute"
  "taxes compa|compare"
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
all_modes=$(sort <<<"$modes" | paste -sd' ')
expect_bash "taxes " "$all_modes"
expect_bash "taxes --mono " "$all_modes"
jobs=$(bash_offers "taxes compute --jobs ")
[[ " $jobs " == *" 0 "* && " $jobs " == *" 1 "* ]] || fail "bash: --jobs offers '$jobs'"

have_fish=0 have_zsh=0
command -v fish >/dev/null && have_fish=1
command -v zsh >/dev/null && have_zsh=1
for mode in "" $modes; do
  wanted=$(help_options "$taxes" $mode | paste -sd' ')
  expect_bash "taxes $mode${mode:+ }-" "$wanted"
  if ((have_fish)); then
    got=$(fish --no-config -c "source '$completions/taxes.fish'; complete -C 'taxes $mode${mode:+ }-'" | cut -f1 | sort -u | paste -sd' ')
    [ "$got" = "$wanted" ] || fail "fish: 'taxes $mode -' offers '$got', not '$wanted'"
  fi
  ((have_zsh)) || continue
  # zsh: the option names of the specifications the completion gives.
  specs=$(zsh -f "$here/zsh_specs.zsh" "$completions" "$mode")
  got=$(sed -nE 's/^(\([^)]*\))?\*?(-[-[:alnum:]]+).*/\2/p' <<<"$specs" | sort -u | paste -sd' ')
  [ "$got" = "$wanted" ] || fail "zsh: 'taxes $mode' offers '$got', not '$wanted'"
  case $mode in
    '') grep -qF -- '--keys=[' <<<"$specs" && grep -q -- '^--keys=.*:_files$' <<<"$specs" || fail "zsh: --keys takes no file" ;;
    compute | report) grep -q -- '^1:.*:_files$' <<<"$specs" || fail "zsh: taxes $mode takes no file" ;;
  esac
done
if ((have_fish)); then
  got=$(fish --no-config -c "source '$completions/taxes.fish'; complete -C 'taxes '" | cut -f1 | sort | paste -sd' ')
  [ "$got" = "$all_modes" ] || fail "fish: 'taxes ' offers '$got', not '$all_modes'"
  got=$(fish --no-config -c "source '$completions/taxes.fish'; complete -C 'taxes --law '" | cut -f1 | paste -sd' ')
  [ "$got" = "early-1993 enacted" ] || fail "fish: --law offers '$got'"
  got=$(fish --no-config -c "source '$completions/taxes.fish'; complete -C 'taxes compute ret'" | cut -f1 | paste -sd' ')
  [ "$got" = "returns.csv" ] || fail "fish: compute FILE offers '$got'"
fi
if ((have_zsh)); then
  zsh_specs=$(zsh -f "$here/zsh_specs.zsh" "$completions")
  [ "$(sed -n 's/^mode //p' <<<"$zsh_specs" | sort | paste -sd' ')" = "$all_modes" ] || fail "zsh: the modes are not $all_modes"
  for value in 'early-1993\:' 'enacted\:' '(audible visual off)'; do
    grep -qF -- "$value" <<<"$zsh_specs" || fail "zsh: no value $value"
  done
  compute_specs=$(zsh -f "$here/zsh_specs.zsh" "$completions" compute)
  grep -qF -- ':(codes labels)' <<<"$compute_specs" || fail "zsh: --header offers no value"
  grep -qE -- '^--jobs=.*:\(0 1( |\))' <<<"$compute_specs" || fail "zsh: --jobs offers no value"
fi

if ((failures)); then
  echo "Add what is missing to each of completions/taxes.bash, completions/_taxes and completions/taxes.fish."
  exit 1
fi
echo "bash$( ((have_fish)) && echo ', fish')$( ((have_zsh)) && echo ', zsh'): the completions offer $(wc -w <<<"$modes") modes and every option of their help"
