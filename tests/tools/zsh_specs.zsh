# Runs the zsh completion with _arguments and _describe replaced by
# printers: the specifications it gives for the mode $2 (none: the program
# itself), one a line, as zsh expands them, and for the program the modes it
# offers as "mode NAME". $1: the folder of _taxes.
emulate -L zsh
fpath=($1 $fpath)
autoload -Uz _taxes
_arguments() {
  if [[ $1 == -C ]]; then
    shift
    if [[ -n $MODE ]]; then state=arguments; line=($MODE); return 1; fi
    print -rl -- "$@"
    state=mode
    return 1
  fi
  print -rl -- "$@"
}
_describe() { print -rl -- "mode "${^${(P)4}%%:*} }
MODE=$2
_taxes
