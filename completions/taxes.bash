# bash completion for taxes: its modes, each mode's options, and the values
# of the options that take one (files where a file is taken).

_taxes_options() {
  case $1 in
    '') echo "-h --help --version --drive --keys --attrs --colour --color --mono --shaded --plain --bell --return --row --law" ;;
    compute) echo "-h --help --jobs --header --marginal --law" ;;
    compare) echo "-h --help --jobs --marginal --table --csv" ;;
    report) echo "-h --help --jobs --law" ;;
    columns) echo "-h --help" ;;
    corporate) echo "-h --help --personal-service --law" ;;
    estate) echo "-h --help --year --law" ;;
    estate-plan) echo "-h --help --spouse1 --spouse2 --first-death --second-death --growth --law" ;;
  esac
}

# The options that take a value, in every mode.
_taxes_takes_value() {
  case $1 in
    --drive | --keys | --bell | --return | --row | --law | --jobs | --header | --marginal | --year | --spouse1 | --spouse2 | \
      --first-death | --second-death | --growth) return 0 ;;
  esac
  return 1
}

# Completes the value of option $1 from the typed text $2.
_taxes_value() {
  case $1 in
    --law) COMPREPLY=($(compgen -W "early-1993 enacted" -- "$2")) ;;
    --header) COMPREPLY=($(compgen -W "codes labels" -- "$2")) ;;
    --bell) COMPREPLY=($(compgen -W "audible visual off" -- "$2")) ;;
    --jobs) COMPREPLY=($(compgen -W "0 $(seq 1 "$(nproc 2>/dev/null || echo 1)")" -- "$2")) ;;
    --keys | --return)
      local IFS=$'\n'
      COMPREPLY=($(compgen -f -- "$2"))
      [ "$1" != --keys ] || COMPREPLY+=($(compgen -W "-" -- "$2"))
      compopt -o filenames 2>/dev/null ;;
    --first-death | --second-death) COMPREPLY=($(compgen -W "$(seq 1993 2015)" -- "$2")) ;;
    --drive)
      # X=DIR: a drive letter, then a directory.
      if [[ $2 == ?=* ]]; then
        local IFS=$'\n'
        COMPREPLY=($(compgen -d -- "${2#?=}"))
        COMPREPLY=("${COMPREPLY[@]/#/${2:0:2}}")
        compopt -o filenames 2>/dev/null
      else
        COMPREPLY=($(compgen -W "A= B= C= D= E= F= G= H= I= J= K= L= M= N= O= P= Q= R= S= T= U= V= W= X= Y= Z=" -- "${2^^}"))
      fi
      compopt -o nospace 2>/dev/null ;;
    *) COMPREPLY=() ;;
  esac
}

_taxes() {
  COMPREPLY=()
  # The words as typed, "=" kept inside a word (bash splits at it).
  local -a words=()
  local i word cword=0 line=${COMP_LINE:0:COMP_POINT}
  read -r -a words <<<"$line"
  [[ $line == *[[:space:]] ]] && words+=("")
  cword=$((${#words[@]} - 1))
  local cur=${words[cword]}
  # The text bash replaces: the part of the word after its last "=".
  local replaced=${COMP_WORDS[COMP_CWORD]}
  [[ $replaced == "=" ]] && replaced=""

  local mode="" value_of=""
  for ((i = 1; i < cword; i++)); do
    word=${words[i]}
    if [ -n "$value_of" ]; then value_of=""; continue; fi
    case $word in
      compute | compare | report | columns | corporate | estate | estate-plan) [ -z "$mode" ] && mode=$word ;;
      --*=*) ;;
      -*) _taxes_takes_value "$word" && value_of=$word ;;
    esac
  done

  local option=$value_of typed=$cur
  if [[ -z $option && $cur == --*=* ]]; then
    option=${cur%%=*} typed=${cur#*=}
  fi
  if [ -n "$option" ]; then
    _taxes_value "$option" "$typed"
    # bash replaces only the text after the last "="; drop what lies before it.
    local before=${typed%"$replaced"}
    [ -z "$before" ] || COMPREPLY=("${COMPREPLY[@]#"$before"}")
    return
  fi
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(_taxes_options "$mode")" -- "$cur"))
    # --he means --header more often than --help: help goes out of the way of
    # another option that fits the typed text, once there is more than "--".
    if [[ $cur != - && $cur != -- && ${#COMPREPLY[@]} -gt 1 ]]; then
      COMPREPLY=($(compgen -W "$(_taxes_options "$mode" | sed 's/-h --help //')" -- "$cur"))
    fi
  elif [ -z "$mode" ]; then
    COMPREPLY=($(compgen -W "compute compare report columns corporate estate estate-plan" -- "$cur"))
  elif [ "$mode" = compute ] || [ "$mode" = compare ] || [ "$mode" = report ]; then
    local IFS=$'\n'
    COMPREPLY=($(compgen -f -- "$cur") $(compgen -W "-" -- "$cur"))
    compopt -o filenames 2>/dev/null
  fi
}

complete -F _taxes taxes
